#include <QApplication>

#include "app/Work1.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("zorvane");
    QApplication::setApplicationVersion(ZORVANE_VERSION);
    TForm1 form;
    form.show();
    return QApplication::exec();
}
