// zorvane-cli glyphs and fonts.
#include <ostream>

#include "cli/commands.h"
#include "encode/layout.h"
#include "base/save.h"
#include "render/font_rasterizer.h"
#include "base/gbk.h"
#include "render/glyph_table.h"

namespace zorvane::cli {

// Renders a text argument into glyph data, lists the face names, and holds steps that subcommands
// share. GlyphsCommand builds a session from the parsed options, has RenderTextArgument fill it,
// then encodes it and passes the result to Emit. The helpers print their own failures, so a caller
// only returns the status and must not report again.
bool TextToGbk(const std::string& utf8, std::string& gbk, Io io, const char* what)
{
    auto r = Utf8ToGbk(utf8);
    if (!r) {
        Fail(io, std::string(what) + ": " + r.message());
        return false;
    }
    gbk = std::move(*r);
    return true;
}

// lockedSize is assigned only when a lock was given; otherwise the session keeps its own default.
std::unique_ptr<Session> SessionFor(const Parsed& p)
{
    auto session = std::make_unique<Session>();
    session->font = p.render.font;
    session->SetBoxWidth(p.render.boxWidth);
    session->margins = p.render.margins;
    session->locked = p.render.lock.has_value();
    if (p.render.lock)
        session->lockedSize = *p.render.lock;
    session->SetOffsets(p.render.xOffset, p.render.yOffset);
    session->options = p.format;
    return session;
}

bool CheckFace(const Session& session, FontRasterizer& rasterizer, Io io)
{
    if (Status s = rasterizer.CheckFace(session.font); !s) {
        Fail(io, s.message());
        return false;
    }
    return true;
}

// An empty result means the caller may go on. The length check needs the GBK text, so conversion
// comes first, and the face is checked before rendering starts.
std::optional<int> RenderTextArgument(const std::string& utf8, Session& session, FontRasterizer& rasterizer, Io io)
{
    std::string text;
    if (!TextToGbk(utf8, text, io, "TEXT"))
        return kExitFailure;
    if (!FitsInputBox(text))
        return Fail(io, kTooLongMessageUtf8);
    if (!CheckFace(session, rasterizer, io))
        return kExitFailure;
    if (Status s = session.Render(text, rasterizer); !s)
        return Fail(io, s.message());
    return std::nullopt;
}

// Writes the data (and index) to their files, or the data to standard output.
int Emit(const Parsed& p, const std::string& data, const std::string* index, Io io)
{
    std::vector<FileToSave> files;
    if (!p.output.empty())
        files.push_back({p.output, data});
    // A null index means none was asked for; an empty one is still saved, as an empty file.
    if (index)
        files.push_back({p.index, *index});
    if (!files.empty())
        if (Status s = SaveFiles(files); !s)
            return Fail(io, s.message());
    if (p.output.empty()) {
        io.out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Buffered output may fail only when flushed, so the stream is tested afterwards.
        io.out.flush();
        if (!io.out)
            return Fail(io, "standard output: write failed");
    }
    return kExitOk;
}

int GlyphsCommand(Parsed& p, Io io)
{
    if (p.positional.size() != 1)
        return Usage(io, p.command, p.positional.empty() ? "TEXT is missing" : "only one TEXT is taken");

    FontRasterizer rasterizer;
    const std::unique_ptr<Session> session = SessionFor(p);
    if (auto status = RenderTextArgument(p.positional[0], *session, rasterizer, io))
        return *status;
    // The index is built only for --index, and after rendering, since it is taken from the filled
    // session.
    const std::string index = p.index.empty() ? std::string() : session->IndexText();
    return Emit(p, session->EncodeText(), p.index.empty() ? nullptr : &index, io);
}

int FontsCommand(Parsed& p, Io io)
{
    if (!p.positional.empty())
        return Usage(io, p.command, "fonts takes no arguments");
    // The shell completions read this output line by line as face names, so nothing else may be
    // printed here.
    for (const std::string& name : ListFaceNames())
        io.out << name << "\n";
    io.out.flush();
    return io.out ? kExitOk : Fail(io, "standard output: write failed");
}

}  // namespace zorvane::cli
