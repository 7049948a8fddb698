#pragma once
// The subcommands of zorvane-cli. Each gets what the parser made of its
// arguments and returns the exit status.

#include "cli/options.h"
#include "base/status.h"

namespace zorvane::cli {

int RunCli(int argc, char** argv, Io io);

int GlyphsCommand(Parsed& p, Io io);
int FontsCommand(Parsed& p, Io io);
int PictureCommand(Parsed& p, Io io);
int LibraryCommand(Parsed& p, Io io);
int PreviewCommand(Parsed& p, Io io);
int DecodeCommand(Parsed& p, Io io);

// Shared steps: the text as GBK, refusing characters without a GBK code.
bool TextToGbk(const std::string& utf8, std::string& gbk, Io io, const char* what);
// Writes data to -o FILE (or standard output) and index to --index FILE,
// both or neither.
int Emit(const Parsed& parsed, const std::string& data, const std::string* index, Io io);
// Renders TEXT (UTF-8) with the RENDER options into table, refusing what the
// input box refuses. Returns an exit status when it failed.
std::optional<int> RenderTextArgument(Parsed& parsed, const std::string& utf8, struct GlyphTable& table,
                                      class FontRasterizer& rasterizer, Io io);
// Loads a BMP picture into slot 0 as graphics mode holds it.
Status LoadPreviewPicture(const std::string& path, struct GlyphTable& table);
// Applies the RENDER offsets to every slot and checks the face exists.
bool PrepareRender(RenderChoice& render, struct GlyphTable& table, class FontRasterizer& rasterizer, Io io);

}  // namespace zorvane::cli
