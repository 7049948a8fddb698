// zorvane-cli picture: the glyph data of one BMP picture, as graphics mode
// produces it.
#include <memory>
#include <ostream>

#include "cli/commands.h"
#include "encode/layout.h"
#include "base/save.h"
#include "base/gbk.h"
#include "render/glyph_table.h"
#include "view/bmp.h"

namespace zorvane::cli {

int PictureCommand(Parsed& p, Io io)
{
    if (p.positional.size() != 1)
        return Usage(io, p.command, p.positional.empty() ? "BMPFILE is missing" : "only one BMPFILE is taken");

    // The picture's name is its glyph's text in the comments and the index;
    // a character GBK lacks is written there as '?'.
    const std::string& path = p.positional[0];
    std::string name = Utf8ToGbkOrQuestionMarks(path);

    Result<Picture> picture = ReadBmpFile(path);
    if (!picture)
        return Fail(io, picture.message());

    auto table = std::make_unique<GlyphTable>();
    table->texts.push_back(std::move(name));
    table->cells[0].glyph = std::move(picture->pixels);

    HeaderInfo header;
    header.graphicsMode = true;
    const std::string data = EncodeGlyphsText(*table, p.format, header);
    std::string index;
    if (!p.index.empty())
        index = JoinLinesCrLf(BuildIndexLines(table->texts, p.format.indexcount));
    return Emit(p, data, p.index.empty() ? nullptr : &index, io);
}

}  // namespace zorvane::cli
