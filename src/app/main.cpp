#include "app/GuardedApplication.h"
#include "app/Language.h"
#include "app/Work1.h"

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName("zorvane");
    QApplication::setApplicationVersion(ZORVANE_VERSION);
    // Without the translation files the standard dialogs speak English;
    // nothing else depends on them.
    InstallChineseInterface(app);
    InstallInterfaceFont();
    TForm1 form;
    form.StageCharsetTables();
    form.show();
    return QApplication::exec();
}
