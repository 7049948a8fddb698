#pragma once
// The options dialog's reusable widgets: a radio group with an item index, a
// colour swatch and the scan demonstration's grid.

#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <cstdint>

#include "options/scan_demo.h"

class QButtonGroup;

namespace zorvane {

// Colours are stored as 0x00BBGGRR, as the settings file keeps them.
QColor ColourFromBgr(std::uint32_t bgr);
std::uint32_t BgrFromColour(const QColor& c);

// A captioned group of radio buttons with an item index, -1 when none is set.
// itemIndexChanged fires whenever the selection changes, by the user or by
// setItemIndex.
class OptionRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    OptionRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int itemIndex() const;
    // An index outside the items clears the selection.
    void setItemIndex(int index);
    int count() const;

Q_SIGNALS:
    void itemIndexChanged(int index);

private:
    QButtonGroup* buttons_;
};

// A 17 x 17 colour swatch; the colour is 0x00BBGGRR. Emits clicked on a
// left-button release inside it.
class OptionSwatch : public QWidget {
    Q_OBJECT
public:
    explicit OptionSwatch(QWidget* parent = nullptr);
    std::uint32_t colour() const { return colour_; }
    void setColour(std::uint32_t bgr);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::uint32_t colour_ = 0;
};

// The 128 x 128 demonstration grid, shown pixel for pixel.
class ScanDemoView : public QWidget {
    Q_OBJECT
public:
    explicit ScanDemoView(QWidget* parent = nullptr);
    void SetGrid(const Bitmap& grid);
    // Copies one cell from the grid and repaints only that cell.
    void ShowCell(const Bitmap& grid, DemoCell cell);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace zorvane

