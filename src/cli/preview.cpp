// zorvane-cli preview: a PNG of the simulated LCD panel.
#include "cli/commands.h"
#include "base/save.h"
#include "render/font_rasterizer.h"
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
    const std::unique_ptr<Session> session = SessionFor(p);
    if (picture) {
        // Only the dots are shown, so any file name will do.
        Result<Picture> read = ReadBmpFile(p.picture);
        if (!read)
            return Fail(io, read.message());
        session->TakePicture({std::move(*read), p.picture, "picture"});
    } else {
        FontRasterizer rasterizer;
        if (auto status = RenderTextArgument(p.positional[0], *session, rasterizer, io))
            return *status;
    }
    auto png = PanelPng(session->table, look, picture);
    if (!png)
        return Fail(io, p.output + ": " + png.message());
    if (Status s = SaveFile(p.output, *png); !s)
        return Fail(io, s.message());
    return kExitOk;
}

}  // namespace zorvane::cli

