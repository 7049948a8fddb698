// The dot inspector of the main window's panel.
#include "app/Work1.h"
#include "options/Dialog_opt.h"
#include "view/LcdPanel.h"
#include "view/dot_inspector.h"

QString TForm1::DescribeDot(int x, int y) const
{
    // The scan options as "生成字模" would take them now.
    const zorvane::GlyphDataOptions dialog = Form2 ? Form2->OptionsForGenerate() : zorvane::GlyphDataOptions{};
    const zorvane::ScanOptions scan = dialog.scan();
    const auto report = zorvane::InspectDot(glyphTable, Image1->panel(), x, y, scan);
    if (!report)
        return {};
    return QString::fromStdString(zorvane::DotReportText(*report, scan));
}
