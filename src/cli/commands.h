#pragma once
// The subcommands of zorvane-cli. Each gets what the parser made of its
// arguments and returns the exit status.

#include <memory>

#include "base/status.h"
#include "cli/options.h"
#include "session/session.h"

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
// The session the RENDER and FORMAT options describe, its table empty.
std::unique_ptr<Session> SessionFor(const Parsed& parsed);
// Fails, printing why, when the session's face or font file cannot be used.
bool CheckFace(const Session& session, FontRasterizer& rasterizer, Io io);
// Renders TEXT (UTF-8) into the session, refusing what the input box
// refuses. Returns an exit status when it failed.
std::optional<int> RenderTextArgument(const std::string& utf8, Session& session, FontRasterizer& rasterizer,
                                      Io io);

}  // namespace zorvane::cli
