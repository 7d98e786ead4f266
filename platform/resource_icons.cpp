#include "platform/resource_icons.h"

#include <QString>

#include "res/icons.h"

// The pictures live in a static library; nothing else would make the linker keep
// their registration.
static void registerIcons() { Q_INIT_RESOURCE(icons); }

namespace platform {

QIcon resourceIcon(const char* path) {
    static const bool registered = (registerIcons(), true);
    (void)registered;
    return QIcon(QString::fromUtf8(path));
}

QIcon programIcon() { return resourceIcon(icons::kProgram); }

}  // namespace platform
