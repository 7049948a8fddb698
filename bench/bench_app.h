#pragma once
// The one QApplication of the benchmark process, started headless unless
// QT_QPA_PLATFORM says otherwise.

#include <QApplication>

inline QApplication& BenchApp()
{
    static int argc = 1;
    static char name[] = "zorvane_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}
