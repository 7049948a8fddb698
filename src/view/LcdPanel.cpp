#include "view/LcdPanel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    fills_.clear();
    resize(geometry_.width(), geometry_.height());
    update();
}

void LcdPanel::UpdateDot(int glyph, int column, int row)
{
    const zorvane::PanelRect r = geometry_.DotRect(glyph, column, row);
    // The guide frame and diagonals lie over the square; repaint them too.
    update(QRect(r.x, r.y, r.width, r.height));
}

void LcdPanel::FillCellInterior(const zorvane::PanelRect& interior, bool lit)
{
    if (interior.empty())
        return;
    fills_[Key(interior.x, interior.y)] = Fill{interior, lit};
    update(QRect(interior.x, interior.y, interior.width, interior.height));
}

QRect LcdPanel::PreviewRect(const zorvane::ToolDrag& drag) const
{
    const zorvane::DotRect d = zorvane::DragBounds(drag);
    const long long p = std::max(geometry_.pix(), 1);
    const QRect r(static_cast<int>(std::clamp<long long>(d.x * p, -1, width())),
                  static_cast<int>(std::clamp<long long>(d.y * p, -1, height())),
                  static_cast<int>(std::clamp<long long>(d.width * p, 0, width() + 1)),
                  static_cast<int>(std::clamp<long long>(d.height * p, 0, height() + 1)));
    return r & rect();
}

void LcdPanel::SetPreview(const std::optional<zorvane::ToolDrag>& preview)
{
    if (preview == preview_)
        return;
    QRect dirty;
    if (preview_)
        dirty |= PreviewRect(*preview_);
    if (preview)
        dirty |= PreviewRect(*preview);
    preview_ = preview;
    if (!dirty.isEmpty())
        update(dirty);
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
                            tile_.bytesPerLine() / 4, preview_ ? &*preview_ : nullptr);
            painter.drawImage(QPoint(x, y), tile_, QRect(0, 0, w, h));
        }
    }
    if (fills_.empty())
        return;
    const zorvane::LcdLook& look = geometry_.look();
    const QColor lit = QColor::fromRgb(zorvane::ColorRefToRgb(look.litcolor));
    const QColor dark = QColor::fromRgb(zorvane::ColorRefToRgb(look.darkcolor));
    // Few cells are exposed at a time: look each up rather than walk every fill.
    const int pix = std::max(geometry_.pix(), 1);
    for (int r = exposed.top() / pix; r <= exposed.bottom() / pix; ++r)
        for (int c = exposed.left() / pix; c <= exposed.right() / pix; ++c) {
            // Cells under 3 pixels are filled whole; a preview shows over fills.
            const int inset = pix < 3 ? 0 : 1;
            const auto it = fills_.find(Key(c * pix + inset, r * pix + inset));
            if (it == fills_.end() || (preview_ && zorvane::DragCovers(*preview_, c, r)))
                continue;
            const zorvane::PanelRect& f = it->second.rect;
            painter.fillRect(QRect(f.x, f.y, f.width, f.height) & exposed,
                             it->second.lit ? lit : dark);
        }
}

namespace {
// The pixel a pointer position lies in, also left of or above the panel.
QPoint PanelPixel(const QMouseEvent* event)
{
    return {static_cast<int>(std::floor(event->position().x())),
            static_cast<int>(std::floor(event->position().y()))};
}
}  // namespace

void LcdPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = PanelPixel(event);
    Q_EMIT mousePressed(event->button(), p.x(), p.y());
}

void LcdPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = PanelPixel(event);
    Q_EMIT mouseMoved(p.x(), p.y());
}

void LcdPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = PanelPixel(event);
    Q_EMIT mouseReleased(event->button(), p.x(), p.y());
}
