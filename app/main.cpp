#include <QApplication>
#include <QDir>

#include "app/hlvt_edit_app.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    StartOptions options;
    options.arguments = QApplication::arguments().mid(1);
    options.startingFolder = QDir::currentPath();
    CHLVT_EditApp app;
    if (!app.InitInstance(options)) return 1;
    return QApplication::exec();
}
