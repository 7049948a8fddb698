#pragma once
// The new-image dialog (placeholder until graphics mode gets its picture
// actions): created at start-up like the other dialogs, not shown yet.

#include <QDialog>

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr) : QDialog(parent)
    {
        setObjectName("TForm3");
        setWindowTitle(QStringLiteral("新建图像"));
    }
};
