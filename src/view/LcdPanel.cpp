#include "view/LcdPanel.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Exposed areas are painted in pieces of at most this size, which bounds the
// buffer even when the whole widget is rendered at once.
constexpr int kTileWidth = 1024;
constexpr int kTileHeight = 256;
}  // namespace

LcdPanel::LcdPanel(const zorvane::GlyphTable& table, QWidget* parent)
    : QWidget(parent), table_(table)
{
    // Every pixel is painted, and what did not change need not be repainted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    resize(0, 0);
}

void LcdPanel::SetPanel(const zorvane::PanelGeometry& geometry)
{
    geometry_ = geometry;
    resize(geometry_.width(), geometry_.height());
    update();
}

void LcdPanel::UpdateDot(int glyph, int column, int row)
{
    const zorvane::PanelRect r = geometry_.DotRect(glyph, column, row);
    // The guide frame and diagonals lie over the square; repaint them too.
    update(QRect(r.x, r.y, r.width, r.height));
}

QSize LcdPanel::sizeHint() const { return {geometry_.width(), geometry_.height()}; }

void LcdPanel::paintEvent(QPaintEvent* event)
{
    const QRect exposed = event->rect() & rect();
    if (exposed.isEmpty())
        return;
    if (tile_.isNull())
        tile_ = QImage(kTileWidth, kTileHeight, QImage::Format_RGB32);
    QPainter painter(this);
    for (int y = exposed.top(); y <= exposed.bottom(); y += kTileHeight) {
        const int h = std::min(kTileHeight, exposed.bottom() + 1 - y);
        for (int x = exposed.left(); x <= exposed.right(); x += kTileWidth) {
            const int w = std::min(kTileWidth, exposed.right() + 1 - x);
            geometry_.Paint(table_, x, y, w, h, reinterpret_cast<std::uint32_t*>(tile_.bits()),
                            tile_.bytesPerLine() / 4);
            painter.drawImage(QPoint(x, y), tile_, QRect(0, 0, w, h));
        }
    }
}
