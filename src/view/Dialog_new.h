#pragma once
// The new-image dialog: asks for the width and height of a new picture.
// It is left through okbutton, cancelbutton or Enter in either box; the
// texts stay in the boxes and are offered again next time.

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* newwidth = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* newheight = nullptr;
    QPushButton* okbutton = nullptr;
    QPushButton* cancelbutton = nullptr;

    void okbuttonClick();
    void cancelbuttonClick();
    void newwidthKeyPress(int key);
    void newheightKeyPress(int key);
    void FormDestroy();

    // How the dialog was last left: the size okbutton accepted, or nothing
    // when it was cancelled or the size was refused.
    enum class Outcome { Cancelled, Accepted, Refused };
    Outcome outcome() const { return outcome_; }
    // Width and height in dots, when the outcome is Accepted.
    std::optional<std::pair<int, int>> acceptedSize() const { return accepted_; }

    // Shows a plain message; replaceable so tests never meet a modal box.
    std::function<void(const QString& text)> showMessage;

    // Esc, the one other way out a dialog has, cancels like cancelbutton.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildUi();

    Outcome outcome_ = Outcome::Cancelled;
    std::optional<std::pair<int, int>> accepted_;
};
