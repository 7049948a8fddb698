#pragma once
// The simulated LCD panel widget (Image1). It keeps no picture of its own:
// every paint event asks the core painter for the exposed pixels only, so
// memory stays flat however wide the panel grows.

#include "view/panel_geometry.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <unordered_map>

class LcdPanel : public QWidget {
    Q_OBJECT
public:
    explicit LcdPanel(const zorvane::GlyphTable& table, QWidget* parent = nullptr);

    // Takes the new layout, resizes to it and repaints what is visible.
    void SetPanel(const zorvane::PanelGeometry& geometry);
    const zorvane::PanelGeometry& panel() const { return geometry_; }
    // Repaints the square of one dot after its bitmap changed.
    void UpdateDot(int glyph, int column, int row);
    // A mouse edit: fills the interior of one cell with the lit or the dark
    // colour, over any guide line crossing it, and repaints only that
    // rectangle. The fill lasts until the next SetPanel.
    void FillCellInterior(const zorvane::PanelRect& interior, bool lit);
    // The shape a drawing tool is being dragged into, painted over the
    // picture (which it does not change); nullopt removes it. Repaints only
    // the dots the old and the new shape cover.
    void SetPreview(const std::optional<zorvane::ToolDrag>& preview);
    const std::optional<zorvane::ToolDrag>& preview() const { return preview_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Pointer positions in panel pixels; while a button is held they keep
    // coming from outside the panel too (the press grabs the mouse).
    void mousePressed(Qt::MouseButton button, int x, int y);
    void mouseMoved(int x, int y);
    void mouseReleased(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Nothing shows the focus: taking it repaints nothing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    struct Fill {
        zorvane::PanelRect rect;
        bool lit = false;
    };
    static std::uint64_t Key(int x, int y)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(y);
    }

    const zorvane::GlyphTable& table_;
    zorvane::PanelGeometry geometry_;
    QImage tile_;  // reused between paints; never larger than one tile
    // Cells filled by mouse edits since the last layout, by interior origin.
    std::unordered_map<std::uint64_t, Fill> fills_;
    std::optional<zorvane::ToolDrag> preview_;
    QRect PreviewRect(const zorvane::ToolDrag& drag) const;
};
