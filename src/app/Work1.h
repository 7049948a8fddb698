#pragma once
// The main window. Built in code; every control carries its fixed name as
// objectName so tests can find it.

#include <QMainWindow>

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

private:
    void BuildUi();
};
