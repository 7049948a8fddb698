#pragma once
// The floor a library run is measured against: a bare FreeType loop that
// loads and renders each character in mono with the face and size the
// program chooses, packs the dots and writes the very bytes of the library
// file, nothing else. Face, glyph size and code points are found once, when
// the floor is made; the timed loop is FreeType and the packing.

#include <memory>
#include <string>
#include <vector>

#include "options/glyph_options.h"
#include "render/font_spec.h"

namespace zorvane::bench {

// The GB2312 hanzi in table order, GBK.
const std::string& Gb2312Text();

// The characters of a library run at size x size dots (double-byte glyphs
// size wide) in the default face 宋体, drawn by its stand-ins.
FontSpec SongSpec(int size);

// Options of the measured runs: "逐列式", high bit first, 阴码, hexadecimal;
// text libraries in the "C51格式" preset.
GlyphDataOptions MeasuredOptions();

class LibraryFloor {
public:
    // Fails (ok() false, error() says why) when a character has no face.
    LibraryFloor(const std::string& gbkText, const FontSpec& spec, bool binary,
                 const GlyphDataOptions& options);
    ~LibraryFloor();
    LibraryFloor(const LibraryFloor&) = delete;
    LibraryFloor& operator=(const LibraryFloor&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The library file's bytes (binary records then CR LF, or the text
    // blocks), in a new string sized exactly once: fresh memory each run, as
    // a library run has.
    std::string Run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

// The benchmark program started again to measure one run's peak memory in
// a process of its own: -1 when argv is not such a start, else the exit
// status (0 the run was done).
int MemoryChild(int argc, char** argv);

// Where two byte strings first differ, for messages; empty when equal.
std::string FirstDifference(const std::string& a, const std::string& b);

}  // namespace zorvane::bench
