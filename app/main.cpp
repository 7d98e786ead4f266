#include <QApplication>
#include <QDir>
#include <algorithm>

#include "app/hlvt_edit_app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    StartOptions options;
    options.arguments = QApplication::arguments().mid(1);
    // argv without the options Qt took for itself; names as the system gave them.
    options.rawArguments.assign(argv + std::min(argc, 1), argv + argc);
    options.startingFolder = QDir::currentPath();
    CHLVT_EditApp app;
    if (!app.InitInstance(options)) return 1;
    return QApplication::exec();
}
