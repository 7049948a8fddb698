#pragma once
// The simulated LCD panel widget (Image1). It keeps no picture of its own:
// every paint event asks the core painter for the exposed pixels only, so
// memory stays flat however wide the panel grows.

#include "view/panel_geometry.h"

#include <QImage>
#include <QWidget>

class LcdPanel : public QWidget {
    Q_OBJECT
public:
    explicit LcdPanel(const zorvane::GlyphTable& table, QWidget* parent = nullptr);

    // Takes the new layout, resizes to it and repaints what is visible.
    void SetPanel(const zorvane::PanelGeometry& geometry);
    const zorvane::PanelGeometry& panel() const { return geometry_; }
    // Repaints the square of one dot after its bitmap changed.
    void UpdateDot(int glyph, int column, int row);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const zorvane::GlyphTable& table_;
    zorvane::PanelGeometry geometry_;
    QImage tile_;  // reused between paints; never larger than one tile
};
