/*
 * Builds the dialog by hand at fixed positions and turns the two typed sides into an outcome with
 * an optional size. The OK button and Enter in either box end in okbuttonClick, while the cancel
 * button and Esc end in cancelbuttonClick. Both set outcome_ and accepted_ before calling done, so
 * a caller can read them once the dialog has closed.
 */
#include "view/Dialog_new.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "view/picture_doc.h"

TForm3::TForm3(QWidget* parent) : QDialog(parent)
{
    setObjectName("TForm3");
    setWindowTitle(QStringLiteral("新建图像"));
    // A title bar without system menu or close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    showMessage = [this](const QString& text) {
        QMessageBox::information(this, QStringLiteral("Zorvane"), text);
    };
    BuildUi();
}

// The boxes are children that the QWidget base deletes later, so FormDestroy can still reach them
// here.
TForm3::~TForm3() { FormDestroy(); }

void TForm3::BuildUi()
{
    GroupBox1 = new QGroupBox(QStringLiteral("请输入图像尺寸 :"), this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(8, 6, 226, 84);
    // Takes the pointer members by reference and fills them in; the label sits 3 pixels below the
    // top of its box.
    const auto row = [this](QLabel*& label, const char* labelName, const QString& text,
                            QLineEdit*& box, const char* boxName, int y) {
        label = new QLabel(text, GroupBox1);
        label->setObjectName(labelName);
        label->setGeometry(12, y + 3, 110, 17);
        box = new QLineEdit(GroupBox1);
        box->setObjectName(boxName);
        box->setGeometry(124, y, 88, 23);
    };
    row(Label1, "Label1", QStringLiteral("图片宽度(像素)  :"), newwidth, "newwidth", 22);
    row(Label2, "Label2", QStringLiteral("图片高度(像素)  :"), newheight, "newheight", 52);

    const auto button = [this](QPushButton*& b, const char* name, const QString& text, int x) {
        b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(x, 100, 75, 25);
        // Enter belongs to the boxes: no button is the dialog's default.
        b->setAutoDefault(false);
        b->setDefault(false);
    };
    button(okbutton, "okbutton", QStringLiteral("确定"), 38);
    button(cancelbutton, "cancelbutton", QStringLiteral("取消"), 128);
    setFixedSize(242, 136);

    connect(okbutton, &QPushButton::clicked, this, &TForm3::okbuttonClick);
    connect(cancelbutton, &QPushButton::clicked, this, &TForm3::cancelbuttonClick);
    connect(newwidth, &QLineEdit::returnPressed, this, [this] { newwidthKeyPress('\r'); });
    connect(newheight, &QLineEdit::returnPressed, this, [this] { newheightKeyPress('\r'); });
}

void TForm3::okbuttonClick()
{
    // Both sides are parsed first, since one bad box is enough to refuse the pair.
    const std::optional<int> w = zorvane::ParsePictureSide(newwidth->text().toStdString());
    const std::optional<int> h = zorvane::ParsePictureSide(newheight->text().toStdString());
    if (w && h) {
        outcome_ = Outcome::Accepted;
        accepted_ = std::pair{*w, *h};
    } else {
        // Settled before the message, so the state is already right while the message box is open.
        outcome_ = Outcome::Refused;
        accepted_.reset();
        showMessage(QStringLiteral("数据输入有误,请重试~~"));
    }
    // Closed in every case; the texts stay as typed.
    done(outcome_ == Outcome::Accepted ? QDialog::Accepted : QDialog::Rejected);
}

void TForm3::cancelbuttonClick()
{
    // Unlike an accepted or refused size, cancelling empties the boxes, so the next showing starts
    // blank.
    newwidth->clear();
    newheight->clear();
    outcome_ = Outcome::Cancelled;
    accepted_.reset();
    done(QDialog::Rejected);
}

void TForm3::newwidthKeyPress(int key)
{
    if (key == '\r')
        okbuttonClick();
}

void TForm3::newheightKeyPress(int key)
{
    if (key == '\r')
        okbuttonClick();
}

void TForm3::FormDestroy()
{
    newwidth->clear();
    newheight->clear();
}

void TForm3::showEvent(QShowEvent* event)
{
    // Closing it by any other means than the buttons and Enter counts as cancel.
    outcome_ = Outcome::Cancelled;
    // Without this a size accepted in an earlier showing would still be there.
    accepted_.reset();
    QDialog::showEvent(event);
}

// Does not recurse, as cancelbuttonClick closes through done and not through reject.
void TForm3::reject() { cancelbuttonClick(); }
