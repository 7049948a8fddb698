#pragma once
// The glyph data options dialog (placeholder). It holds the values the main
// window takes from it: the options record and the look of the panel, at
// their first-start values until the dialog gets its controls.

#include <QDialog>

#include "options/glyph_options.h"
#include "view/panel_geometry.h"

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    const zorvane::GlyphDataOptions& GlyphOptions() const { return options_; }
    const zorvane::LcdLook& Look() const { return look_; }
    void SetGlyphOptions(const zorvane::GlyphDataOptions& options) { options_ = options; }
    void SetLook(const zorvane::LcdLook& look) { look_ = look; }

private:
    void BuildUi();

    zorvane::GlyphDataOptions options_;
    zorvane::LcdLook look_{0xEFE09C, 0x285049, 8};
};
