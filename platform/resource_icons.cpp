// SPDX-License-Identifier: GPL-3.0-or-later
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

QIcon themedIcon(const char* path) {
    const std::string_view theme = icons::themeNameOf(path);
    if (theme.empty()) return resourceIcon(path);
    return QIcon::fromTheme(QString::fromUtf8(theme.data(), static_cast<qsizetype>(theme.size())),
                            resourceIcon(path));
}

QIcon programIcon() { return resourceIcon(icons::kProgram); }

}  // namespace platform
