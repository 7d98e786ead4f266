// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/hlvt_edit_app.h"
#include "platform/resource_icons.h"
#include "res/build_config.h"
#include "res/program_texts.h"
#include "res/settings_keys.h"

int main(int argc, char** argv) {
    const CommandLine line =
        parseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    switch (line.action) {
        case CommandLine::Action::Version:
            std::printf("%s %s\n", program_texts::kProgram, build_config::kVersion);
            return 0;
        case CommandLine::Action::Help:
            std::fputs(program_texts::kUsage, stdout);
            return 0;
        case CommandLine::Action::Usage:
            std::fprintf(stderr, "%s: %s\n%s", program_texts::kProgram, line.error.c_str(),
                         program_texts::kUsage);
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    // Qt sees only its own options, so it never takes a save's name for one.
    std::vector<char*> toolkitArgv{argv[0]};
    std::vector<std::string> toolkitArgs = line.toolkitArgs;
    for (std::string& arg : toolkitArgs) toolkitArgv.push_back(arg.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArgv.size()) - 1;
    QApplication qt(toolkitArgc, toolkitArgv.data());
    // The names give the user's configuration folder; the desktop file name lets
    // the desktop match the window to its menu entry and icon.
    QCoreApplication::setOrganizationName(QString::fromUtf8(settings::kCompanyKey));
    QCoreApplication::setApplicationName(QString::fromUtf8(settings::kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(build_config::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(build_config::kAppId));
    QApplication::setWindowIcon(platform::windowIcon());
    StartOptions options;
    if (!line.file.empty()) {
        // The name as the system gave it, so one that is no valid text still opens.
        options.rawArguments.push_back(line.file);
        options.arguments.push_back(QFile::decodeName(QByteArray::fromStdString(line.file)));
    }
    options.startingFolder = QDir::currentPath();
    CHLVT_EditApp app;
    if (!app.InitInstance(options)) return 1;
    return QApplication::exec();
}
