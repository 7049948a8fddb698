#include "app/GuardedApplication.h"

#include <QMessageBox>

#include <new>

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    reportOutOfMemory = [] {
        QMessageBox::critical(activeWindow(), QStringLiteral("Zorvane"), QStringLiteral("内存不足,操作没有完成。"));
    };
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // What the handler held is released on the way here; the event is
        // taken as not handled.
        if (reportOutOfMemory)
            reportOutOfMemory();
        return false;
    }
}
