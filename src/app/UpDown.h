#pragma once
// A spinner tied to an edit box, as classic desktop forms pair them: the
// position lives in the spinner, the box shows it and may be typed into. A
// typed whole number within the range becomes the position when the position
// is next read; any other text leaves the position where it was.

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);

    // The position, after taking a valid number typed into the box.
    int position();
    // Moves to value (clamped, no wrap-around) and writes it into the box
    // when the position changes.
    void setPosition(int value);
    void stepBy(int steps);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    int position_ = 0;
};
