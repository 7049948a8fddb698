/*
 * Builds a fixed-size modal dialog in code, with no form file. The constructor hands over to
 * BuildUi, which creates the labels and the button as children of the dialog, turns the library
 * table into rich text and then nests the layouts. The size is fixed last, once the contents are
 * in place.
 */
#include "app/About.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Icons.h"

namespace {

// Both strings are UTF-8, as one licence is named in Chinese, and must be converted with fromUtf8.
struct Library {
    const char* name;
    const char* licence;
};
// What the program links and ships; test and benchmark frameworks are not shipped.
constexpr Library kLibraries[] = {
    {"Qt 6", "GNU LGPL v3"},
    {"FreeType", "FreeType License (FTL) / GNU GPL v2"},
    {"Fontconfig", "MIT 风格许可证"},
    {"SimpleIni", "MIT License"},
    {"ICU", "Unicode License"},
    {"libpng", "libpng License"},
};

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent)
{
    setObjectName("TForm4");
    BuildUi();
}

void TForm4::BuildUi()
{
    setWindowTitle(QStringLiteral("关于 Zorvane"));
    setModal(true);

    auto* icon = new QLabel(this);
    // MakeIcon draws a 48 pixel version, so the picture is not scaled.
    icon->setPixmap(MakeIcon(IconKind::AppIcon).pixmap(48, 48));

    ProductName = new QLabel(QStringLiteral("Zorvane"), this);
    ProductName->setObjectName("ProductName");
    QFont big = ProductName->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    ProductName->setFont(big);

    // ZORVANE_VERSION has to be a string literal, since QStringLiteral works only on literals.
    Version = new QLabel(QStringLiteral("版本 %1").arg(QStringLiteral(ZORVANE_VERSION)), this);
    Version->setObjectName("Version");

    QString rows;
    // The entries go into the markup as they stand, so a "<" or "&" in one would have to be
    // written as an entity.
    for (const Library& lib : kLibraries)
        rows += QStringLiteral("<tr><td>%1</td><td style='padding-left:16px'>%2</td></tr>")
                    .arg(QString::fromUtf8(lib.name), QString::fromUtf8(lib.licence));
    Libraries = new QLabel(QStringLiteral("<p>使用的程序库及其许可证:</p><table>%1</table>").arg(rows),
                           this);
    Libraries->setObjectName("Libraries");
    Libraries->setTextFormat(Qt::RichText);

    OKButton = new QPushButton(QStringLiteral("确定"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* title = new QVBoxLayout;
    title->addWidget(ProductName);
    title->addWidget(Version);
    auto* head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    head->addSpacing(8);
    head->addLayout(title, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addLayout(head);
    layout->addSpacing(10);
    layout->addWidget(Libraries);
    layout->addStretch();
    layout->addLayout(buttons);
    // The size hint counts only what the layout already holds, so this stays last. The width is at
    // least 340; the 0 leaves the height to the contents.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}
