// zorvane-cli picture: the glyph data of one BMP picture, as graphics mode
// produces it.
#include <memory>
#include <ostream>

#include "cli/commands.h"

namespace zorvane::cli {

int PictureCommand(Parsed& p, Io io)
{
    if (p.positional.size() != 1)
        return Usage(io, p.command, p.positional.empty() ? "BMPFILE is missing" : "only one BMPFILE is taken");

    const std::unique_ptr<Session> session = SessionFor(p);
    if (Status s = session->OpenBmpPicture(p.positional[0]); !s)
        return Fail(io, s.message());
    const std::string index = p.index.empty() ? std::string() : session->IndexText();
    return Emit(p, session->EncodeText(), p.index.empty() ? nullptr : &index, io);
}

}  // namespace zorvane::cli
