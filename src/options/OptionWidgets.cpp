/*
 * Gives the options dialog its radio groups, colour swatches and scan-order picture. The radio
 * group and the swatch hold their own state, in a button group and a BGR number, and report a new
 * choice or a click through a signal. The picture keeps a private copy of the caller's grid:
 * SetGrid refreshes all of it, ShowCell a single cell, and painting reads nothing but that copy.
 */
#include "options/OptionWidgets.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorvane {

// Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the low 24 are
// ignored.
QColor ColourFromBgr(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Alpha is dropped, so the top byte of the result stays 0.
std::uint32_t BgrFromColour(const QColor& c)
{
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

// ---- OptionRadioGroup ----

OptionRadioGroup::OptionRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 4, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_->addButton(button, i);
        layout->addWidget(button);
    }
    // A new choice toggles two buttons, the old one off and the new one on; passing on only the
    // checked one gives one signal per change. Clearing the selection emits nothing.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Q_EMIT itemIndexChanged(id);
    });
}

int OptionRadioGroup::itemIndex() const { return buttons_->checkedId(); }

int OptionRadioGroup::count() const { return static_cast<int>(buttons_->buttons().size()); }

void OptionRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group will not uncheck its last button.
    if (QAbstractButton* checked = buttons_->checkedButton()) {
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
}

// ---- OptionSwatch ----

OptionSwatch::OptionSwatch(QWidget* parent) : QWidget(parent)
{
    setFixedSize(17, 17);
    setCursor(Qt::PointingHandCursor);
}

void OptionSwatch::setColour(std::uint32_t bgr)
{
    // The mask keeps the stored value in the 0x00BBGGRR form that colour() hands out.
    colour_ = bgr & 0xFFFFFFu;
    update();
}

void OptionSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColourFromBgr(colour_));
}

void OptionSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

// ---- ScanDemoView ----

ScanDemoView::ScanDemoView(QWidget* parent)
    : QWidget(parent), image_(kDemoPixels, kDemoPixels, QImage::Format_RGB32)
{
    setFixedSize(kDemoPixels, kDemoPixels);
    // Qt then skips clearing the background, so paintEvent has to cover every exposed pixel; the
    // image, being as large as the widget, does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A new QImage holds undefined pixels, which would show until the first SetGrid.
    image_.fill(Qt::black);
}

void ScanDemoView::SetGrid(const Bitmap& grid)
{
    for (int y = 0; y < kDemoPixels && y < grid.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < kDemoPixels && x < grid.width(); ++x)
            line[x] = 0xFF000000u | grid.Get(x, y);
    }
    update();
}

void ScanDemoView::ShowCell(const Bitmap& grid, DemoCell cell)
{
    // QRect's bottom() and right() are the last pixels inside, hence the <= in both loops.
    const QRect r(cell.column * kDemoCellPixels, cell.row * kDemoCellPixels, kDemoCellPixels,
                  kDemoCellPixels);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        if (y < 0 || y >= kDemoPixels || y >= grid.height())
            continue;
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if (x >= 0 && x < kDemoPixels && x < grid.width())
                line[x] = 0xFF000000u | grid.Get(x, y);
    }
    update(r);
}

void ScanDemoView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

}  // namespace zorvane
