#pragma once
// Finds the texts a window shows only in part: every visible caption and
// value must fit its widget, width and height, at the size it has now.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QWidget>

namespace zorvane::test {

// The mnemonic marker is not drawn; a tab starts the shortcut column.
inline QString ShownText(QString text)
{
    text = text.left(text.indexOf(QLatin1Char('\t')) < 0 ? text.size() : text.indexOf(QLatin1Char('\t')));
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The part of w's window that w covers, clipped by its ancestors (a widget
// partly outside its parent or the window is cut as much as a short one).
inline QRect VisibleRect(const QWidget* w)
{
    QRect r = w->rect();
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r;
}

inline QString Describe(const QWidget* w, const QString& text, int need, int have, const char* what)
{
    return QStringLiteral("%1 \"%2\": %3 needs %4 px, has %5").arg(w->objectName(), text, QLatin1String(what)).arg(need).arg(have);
}

// Every cut text of window and its visible children, described.
inline QStringList CutTexts(const QWidget* window)
{
    QStringList cut;
    QList<const QWidget*> widgets{window};
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && w->window() == window)
            widgets << w;
    for (const QWidget* w : widgets) {
        const QFontMetrics fm(w->font());
        const QRect visible = w == window ? w->rect() : VisibleRect(w);
        const auto check = [&](const QString& text, int width, int height, const char* what) {
            const QString shown = ShownText(text);
            if (shown.isEmpty())
                return;
            const int need = fm.horizontalAdvance(shown);
            if (need > width)
                cut << Describe(w, shown, need, width, what);
            if (fm.height() > height)
                cut << Describe(w, shown, fm.height(), height, "height");
        };
        // What a scroll area holds is meant to be scrolled to.
        const auto* parent = w->parentWidget();
        const bool scrolled = parent && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
                              static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent;
        if (w != window && !scrolled && visible.size() != w->size() && w->width() > 0 && w->height() > 0) {
            // Covered in part by its parent's edge.
            if (visible.width() < w->width())
                cut << Describe(w, w->objectName(), w->width(), visible.width(), "width inside its parent");
            if (visible.height() < w->height())
                cut << Describe(w, w->objectName(), w->height(), visible.height(), "height inside its parent");
        }
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (!l->wordWrap() && l->textFormat() != Qt::RichText && !l->text().contains(QLatin1Char('<')))
                check(l->text(), l->contentsRect().width() - 2 * l->margin() - 2 * std::max(l->indent(), 0),
                      l->contentsRect().height(), "label");
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.editable = c->isEditable();
            opt.frame = c->hasFrame();
            const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
            // A line edit inside the field adds its own text margins.
            const int inner = c->isEditable() ? 4 : 0;
            check(c->currentText(), field.width() - inner, field.height(), "combo box");
        } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (qobject_cast<const QComboBox*>(e->parentWidget()))
                continue;  // checked with its combo box
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                                .marginsRemoved(e->textMargins());
            // A line edit draws its text 2 px in from its content edges.
            check(e->text(), r.width() - 4, r.height(), "line edit");
        } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            check(g->title(), g->width() - 8, g->height(), "group box title");
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (b->text().isEmpty())
                continue;
            const bool radio = qobject_cast<const QRadioButton*>(b);
            if (radio || qobject_cast<const QCheckBox*>(b)) {
                QStyleOptionButton opt;
                opt.initFrom(b);
                opt.text = b->text();
                const QRect text = b->style()->subElementRect(
                    radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
                check(b->text(), text.width(), b->height(), "check box");
            } else {
                check(b->text(), b->width() - 4, b->height(), "button");
            }
        }
    }
    return cut;
}

}  // namespace zorvane::test
