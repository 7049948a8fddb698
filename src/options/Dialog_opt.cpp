#include "options/Dialog_opt.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName("TForm2");
    BuildUi();
}

void TForm2::BuildUi()
{
    setWindowTitle(QStringLiteral("字模选项"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName("Button1");
    layout->addStretch();
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    resize(360, 240);
}
