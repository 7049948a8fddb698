// zorvane-cli preview: a PNG of the simulated LCD panel.
#include "cli/commands.h"
#include "base/save.h"
#include "render/font_rasterizer.h"
#include "base/gbk.h"
#include "view/bmp.h"
#include "view/panel_png.h"

namespace zorvane::cli {

int PreviewCommand(Parsed& p, Io io)
{
    const bool picture = !p.picture.empty();
    if (picture ? !p.positional.empty() : p.positional.size() != 1)
        return Usage(io, p.command, picture ? "TEXT and --picture exclude each other"
                                            : "TEXT (or --picture BMPFILE) is missing");
    if (p.output.empty())
        return Usage(io, p.command, "-o FILE.png is missing");

    // The look of the first start: lit 0xEFE09C, dark 0x285049 (0x00BBGGRR).
    LcdLook look;
    look.lcdpix = p.pixel;
    auto table = std::make_unique<GlyphTable>();
    if (picture) {
        if (Status s = LoadPreviewPicture(p.picture, *table); !s)
            return Fail(io, s.message());
    } else {
        FontRasterizer rasterizer;
        if (auto status = RenderTextArgument(p, p.positional[0], *table, rasterizer, io))
            return *status;
    }
    auto png = PanelPng(*table, look, picture);
    if (!png)
        return Fail(io, p.output + ": " + png.message());
    if (Status s = SaveFile(p.output, *png); !s)
        return Fail(io, s.message());
    return kExitOk;
}

}  // namespace zorvane::cli

namespace zorvane::cli {

Status LoadPreviewPicture(const std::string& path, GlyphTable& table)
{
    auto picture = ReadBmpFile(path);
    if (!picture)
        return picture.status();
    table.texts = {std::string("picture")};
    table.cells[0].glyph = std::move(picture->pixels);
    return Status::Ok();
}

}  // namespace zorvane::cli
