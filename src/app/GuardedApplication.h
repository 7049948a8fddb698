#pragma once
// The GUI's application object. The handlers whose work grows with their
// input catch memory running out themselves; this is the net under every
// other one, so the program reports it and goes on instead of ending.

#include <QApplication>

#include <functional>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows that an event's handler ran out of memory; a message box on the
    // active window unless replaced (tests record it instead).
    std::function<void()> reportOutOfMemory;
};
