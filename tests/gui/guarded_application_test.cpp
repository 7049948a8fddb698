// The application's net under the handlers: memory running out in one that
// does not catch it is reported, and the program and its windows go on.
// Its own executable, since the test needs the program's application object.

#include <QPushButton>
#include <QTest>

#include <new>

#include "app/GuardedApplication.h"

class GuardedApplicationTest : public QObject {
    Q_OBJECT

public:
    explicit GuardedApplicationTest(GuardedApplication& app) : app_(app) {}

private Q_SLOTS:
    void aHandlerRunningOutOfMemoryIsReported()
    {
        int reports = 0;
        app_.reportOutOfMemory = [&] { ++reports; };
        QPushButton button("x");
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            if (clicks == 1)
                throw std::bad_alloc();
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(reports, 1);
        // The button and the event loop still work.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(reports, 1);
        QVERIFY(button.isVisible());
    }

private:
    GuardedApplication& app_;
};

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    GuardedApplicationTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "guarded_application_test.moc"
