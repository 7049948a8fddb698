#pragma once
// The library dialog (placeholder until the library run lands): created at
// start-up like the other dialogs, not shown yet.

#include <QDialog>

class TForm6 : public QDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr) : QDialog(parent)
    {
        setObjectName("TForm6");
        setWindowTitle(QStringLiteral("生成字库"));
    }
};
