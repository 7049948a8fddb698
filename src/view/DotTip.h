#pragma once
// Tooltips over the panel that tell which byte and bit a dot lands in. An
// event filter, so the panel widget itself stays unaware of it.

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

class DotTip : public QObject {
    Q_OBJECT
public:
    // describe(x, y) gives the text for panel pixel (x, y), empty for none.
    DotTip(QWidget* panel, std::function<QString(int, int)> describe);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_;
    std::function<QString(int, int)> describe_;
};
