#include <QApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/hlvt_edit_app.h"
#include "platform/resource_icons.h"
#include "res/build_config.h"
#include "res/program_texts.h"
#include "res/settings_keys.h"

namespace {

// The two answers that need no window; -1 when the command line asks for neither.
int answerWithoutWindow(int argc, char** argv) {
    if (argc != 2) return -1;
    if (std::strcmp(argv[1], program_texts::kVersionOption) == 0) {
        std::printf("%s %s\n", program_texts::kProgram, build_config::kVersion);
        return 0;
    }
    if (std::strcmp(argv[1], program_texts::kHelpOption) == 0 ||
        std::strcmp(argv[1], program_texts::kHelpShortOption) == 0) {
        std::fputs(program_texts::kUsage, stdout);
        return 0;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int answered = answerWithoutWindow(argc, argv); answered >= 0) return answered;
    QApplication qt(argc, argv);
    // The names give the user's configuration folder; the desktop file name lets
    // the desktop match the window to its menu entry and icon.
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kCompanyKey));
    QCoreApplication::setApplicationName(QString::fromUtf8(settings::kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(build_config::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(build_config::kAppId));
    QApplication::setWindowIcon(platform::programIcon());
    StartOptions options;
    options.arguments = QApplication::arguments().mid(1);
    // argv without the options Qt took for itself; names as the system gave them.
    options.rawArguments.assign(argv + std::min(argc, 1), argv + argc);
    options.startingFolder = QDir::currentPath();
    CHLVT_EditApp app;
    if (!app.InitInstance(options)) return 1;
    return QApplication::exec();
}
