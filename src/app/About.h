#pragma once
// The About window: product name, version, and the libraries the program is
// built on with their licences.

#include <QDialog>

class QLabel;
class QPushButton;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Libraries = nullptr;
    QPushButton* OKButton = nullptr;

private:
    void BuildUi();
};
