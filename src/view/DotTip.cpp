/*
 * Answers the panel's tooltip requests with the text describe_ gives for the pixel under the
 * pointer, and lets other events through.
 */
#include "view/DotTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

DotTip::DotTip(QWidget* panel, std::function<QString(int, int)> describe)
    : QObject(panel), panel_(panel), describe_(std::move(describe))
{
    setObjectName("DotTip");
    panel_->installEventFilter(this);
}

bool DotTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != panel_ || event->type() != QEvent::ToolTip)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = describe_ ? describe_(help->pos().x(), help->pos().y()) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, panel_);
    // True ends the event here, also when there was no text to show.
    return true;
}
