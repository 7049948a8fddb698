/*
 * Keeps a bounded integer in step with the text of a line edit. Buttons and arrow keys meet in
 * stepBy, which goes through setPosition. Both call position(), which first adopts a valid typed
 * number, so a step starts from what the user typed.
 */
#include "app/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), buddy_(buddy), minimum_(minimum), maximum_(maximum)
{
    // A range without 0 starts at its nearer end: 5 to 20 starts at 5. The minimum must not exceed
    // the maximum.
    position_ = std::clamp(0, minimum_, maximum_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the focus in the box, so it does not end the editing there.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(13);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    buddy_->installEventFilter(this);
    buddy_->setText(QString::number(position_));
    // Text the spinner cannot take leaves its position as it was; once the
    // user leaves the box it shows that position again.
    connect(buddy_, &QLineEdit::editingFinished, this, [this] {
        const QString inEffect = QString::number(position());
        if (buddy_->text() != inEffect)
            buddy_->setText(inEffect);
    });
}

int UpDown::position()
{
    bool ok = false;
    const int typed = buddy_->text().trimmed().toInt(&ok);
    // A failed toInt yields 0, which could lie within the range, so ok is tested too.
    if (ok && typed >= minimum_ && typed <= maximum_)
        position_ = typed;
    return position_;
}

void UpDown::setPosition(int value)
{
    value = std::clamp(value, minimum_, maximum_);
    // Equal values leave the text alone: "07" stays when value is 7.
    if (value == position())
        return;
    position_ = value;
    buddy_->setText(QString::number(value));
}

void UpDown::stepBy(int steps) { setPosition(position() + steps); }

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow keys in the box step the spinner, as they do in a spin box.
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // Consumes the key, so the line edit never handles it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
