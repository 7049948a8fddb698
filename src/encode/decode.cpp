#include "encode/decode.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "encode/layout.h"
#include "encode/scan.h"
#include "base/gbk.h"
#include "render/font_spec.h"

namespace zorvane {

std::pair<int, int> DecodeSizes::For(std::size_t charBytes) const
{
    if (charBytes == 2)
        return {width, height};
    return half ? *half : std::pair{SingleByteWidth(width), height};
}

Bitmap UnscanGlyph(const std::uint8_t* bytes, std::size_t count, int width, int height,
                   const ScanOptions& scan)
{
    Bitmap g(width, height);
    if (count < ScanByteCount(width, height, scan.changeorder))
        return g;
    ForEachDotGroup(width, height, scan.changeorder, [&](std::size_t b, const DotGroup& group) {
        for (int j = 0; j < group.dots; ++j) {
            const bool bit = (bytes[b] & BitWeight(j, scan.orderdot)) != 0;
            // 阴码: a set bit is a lit dot; 阳码: a clear bit is.
            if (bit != (scan.mirrordot == 1))
                g.Set(group.x0 + j * group.dx, group.y0 + j * group.dy, kBlack);
        }
    });
    return g;
}

namespace {

bool Eat(std::string_view& s, std::string_view prefix)
{
    if (s.substr(0, prefix.size()) != prefix)
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

// One value at the front of s in the number base; hexadecimal is always two
// digits, decimal one to three.
bool EatValue(std::string_view& s, int hexdecdot, std::uint8_t& value)
{
    unsigned v = 0;
    if (hexdecdot == 0) {
        if (s.size() < 2)
            return false;
        auto r = std::from_chars(s.data(), s.data() + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + 2)
            return false;
        s.remove_prefix(2);
    } else {
        std::size_t n = 0;
        while (n < s.size() && n < 3 && s[n] >= '0' && s[n] <= '9')
            ++n;
        if (n == 0)
            return false;
        std::from_chars(s.data(), s.data() + n, v, 10);
        if (v > 255)
            return false;
        s.remove_prefix(n);
    }
    value = static_cast<std::uint8_t>(v);
    return true;
}

struct DataLine {
    std::vector<std::uint8_t> values;
    bool hasComment = false;
    std::string text;
    long number = -1;
};

// Where a comment would end: the postfix and the digits before it are the
// same whichever value the line's values stop at, so they are found once
// per line, not once per value (a long line would take quadratic time).
struct CommentEnd {
    bool postfix = false;         // the line ends with the postfix
    std::size_t postfixAt = 0;    // where it starts
    std::size_t digitsAt = 0;     // start of the run of digits before it
};

CommentEnd FindCommentEnd(std::string_view line, const Affixes& a)
{
    CommentEnd e;
    if (line.size() < a.postfix.size() || line.substr(line.size() - a.postfix.size()) != a.postfix)
        return e;
    e.postfix = true;
    e.postfixAt = line.size() - a.postfix.size();
    e.digitsAt = e.postfixAt;
    while (e.digitsAt > 0 && line[e.digitsAt - 1] >= '0' && line[e.digitsAt - 1] <= '9')
        --e.digitsAt;
    return e;
}

// statprefix + text + statpostfix + number + postfix, from offset `at` of
// the line to its end.
bool ParseComment(std::string_view lineText, std::size_t at, const CommentEnd& end, const Affixes& a,
                  DataLine& line)
{
    std::string_view s = lineText.substr(at);
    if (!Eat(s, a.statprefix) || !end.postfix)
        return false;
    const std::size_t textAt = lineText.size() - s.size();
    if (end.postfixAt < textAt)
        return false;
    // The digits of the number, within what follows the comment prefix.
    const std::size_t digitsAt = std::max(end.digitsAt, textAt);
    if (digitsAt == end.postfixAt || digitsAt - textAt < a.statpostfix.size() ||
        lineText.substr(digitsAt - a.statpostfix.size(), a.statpostfix.size()) != a.statpostfix)
        return false;
    std::from_chars(lineText.data() + digitsAt, lineText.data() + end.postfixAt, line.number);
    line.text = std::string(lineText.substr(textAt, digitsAt - a.statpostfix.size() - textAt));
    line.hasComment = true;
    return true;
}

bool ParseDataLine(std::string_view s, const GlyphDataOptions& o, DataLine& line)
{
    const Affixes& a = o.affixes;
    const std::string_view lineText = s;
    const CommentEnd end = FindCommentEnd(lineText, a);
    const std::string_view trimmed =
        std::string_view(a.numpostfix).substr(0, a.numpostfix.size() - LastGbkCharLength(a.numpostfix));
    if (!Eat(s, a.lineprefix))
        return false;
    while (true) {
        std::uint8_t v;
        if (!Eat(s, a.numprefix) || !EatValue(s, o.hexdecdot, v))
            return false;
        line.values.push_back(v);
        // The last value of a line carries the suffix less its last character.
        std::string_view rest = s;
        if (Eat(rest, trimmed) && Eat(rest, a.linepostfix) &&
            (rest.empty() || ParseComment(lineText, lineText.size() - rest.size(), end, a, line)))
            return true;
        // Values follow one another through the suffix, or directly without one.
        if (!a.numpostfix.empty() && !Eat(s, a.numpostfix))
            return false;
    }
}

// "/* (W X H" at the start of a header line, after the preset's prefix.
bool ParseHeader(std::string_view s, std::string_view prefix, int& w, int& h)
{
    if (!Eat(s, prefix) || !Eat(s, "/* ("))
        return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), w);
    if (r.ec != std::errc())
        return false;
    s.remove_prefix(static_cast<std::size_t>(r.ptr - s.data()));
    if (!Eat(s, " X "))
        return false;
    r = std::from_chars(s.data(), s.data() + s.size(), h);
    return r.ec == std::errc() && w >= 0 && h >= 0;
}

std::string Describe(const DecodedGlyph& g, std::size_t k)
{
    return "glyph " + std::to_string(k) + " (\"" + GbkToUtf8(g.text) + "\")";
}

}  // namespace

namespace {

// An unknown scan mode has no bytes for any size: every header line or index
// character would then pass for a glyph of any size, and allocate it.
Status CheckScanMode(int changeorder)
{
    if (changeorder < kColumnWise || changeorder > kRowColumnWise)
        return Status::Fail("scan mode " + std::to_string(changeorder) + " is not one of 0 to 3");
    return Status::Ok();
}

}  // namespace

namespace {

// The lines of CR LF text, in place; a lone CR before the CR LF is dropped.
class CrLfLines {
public:
    explicit CrLfLines(std::string_view text) : rest_(text) {}
    bool Next(std::string_view& line)
    {
        if (rest_.empty())
            return false;
        const std::size_t end = rest_.find("\r\n");
        line = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 2);
        if (!line.empty() && line.back() == '\r')  // tolerate a lone CR
            line.remove_suffix(1);
        return true;
    }

private:
    std::string_view rest_;
};

std::string LineNo(std::size_t i) { return "line " + std::to_string(i + 1); }

// One pass over glyph data text. Without a sink it only checks; with one it
// makes each glyph's dots and hands it on as soon as no header line can
// follow it any more.
Status WalkGlyphText(std::string_view text, const GlyphDataOptions& options, const DecodeSizes& sizes,
                     const GlyphSink* sink)
{
    DecodedGlyph current;  // the last glyph with its comment, which a header line may still size
    bool haveCurrent = false;
    bool sized = false;
    int width = 0;
    int height = 0;
    std::size_t index = 0;  // current's place, counting from 0
    DecodedGlyph pending;   // data lines still waiting for their comment
    bool anyPending = false;

    const auto finish = [&]() -> Status {
        if (!haveCurrent)
            return Status::Ok();
        haveCurrent = false;
        if (!sized) {
            // Glyphs without a header take the assumed size of their kind.
            std::tie(width, height) = sizes.For(current.text.size());
            if (ScanByteCount(width, height, options.changeorder) != current.bytes.size())
                return Status::Fail(Describe(current, index) + " has " + std::to_string(current.bytes.size()) +
                                    " bytes, which is not " + std::to_string(width) + " X " +
                                    std::to_string(height) + " in this scan mode (give its size)");
        }
        ++index;
        if (!sink)
            return Status::Ok();
        current.glyph =
            UnscanGlyph(current.bytes.data(), current.bytes.size(), width, height, options.scan());
        return (*sink)(current);
    };

    CrLfLines lines(text);
    std::string_view line;
    for (std::size_t i = 0; lines.Next(line); ++i) {
        int w = 0;
        int h = 0;
        if (ParseHeader(line, options.frame.headerprefix, w, h)) {
            if (anyPending)
                return Status::Fail(LineNo(i) + ": a header line inside a glyph's data lines");
            // The header follows the glyph it describes; with no data lines
            // before it the glyph had no bytes.
            if (!haveCurrent || sized) {
                if (Status s = finish(); !s)
                    return s;
                current = {};
                haveCurrent = true;
                sized = false;
            }
            // No glyph or picture is larger; the dots are only allocated
            // once the bytes are there to fill them.
            if (w > kMaxPictureSide || h > kMaxPictureSide)
                return Status::Fail(LineNo(i) + ": a header line of " + std::to_string(w) + " X " +
                                    std::to_string(h) + " dots; glyphs are at most " +
                                    std::to_string(kMaxPictureSide) + " X " + std::to_string(kMaxPictureSide));
            const std::size_t want = ScanByteCount(w, h, options.changeorder);
            if (current.bytes.size() != want)
                return Status::Fail(LineNo(i) + ": " + Describe(current, index) + " has " +
                                    std::to_string(current.bytes.size()) + " bytes, its header says " +
                                    std::to_string(w) + " X " + std::to_string(h) + " (" +
                                    std::to_string(want) + " bytes)");
            width = w;
            height = h;
            sized = true;
            continue;
        }
        DataLine data;
        if (!ParseDataLine(line, options, data)) {
            // With a line prefix a broken data line can be told from the
            // index and paragraph lines, which are skipped.
            const std::string& lp = options.affixes.lineprefix;
            if (!lp.empty() && line.substr(0, lp.size()) == lp)
                return Status::Fail(LineNo(i) + " starts like a data line but cannot be read: " +
                                    GbkToUtf8(line.substr(0, 60)));
            continue;
        }
        pending.bytes.insert(pending.bytes.end(), data.values.begin(), data.values.end());
        anyPending = true;
        if (data.hasComment) {
            // The glyph before it can no longer get a header line.
            if (Status s = finish(); !s)
                return s;
            pending.text = data.text;
            pending.number = data.number;
            current = std::move(pending);
            haveCurrent = true;
            sized = false;
            pending = {};
            anyPending = false;
        }
    }
    if (anyPending)
        return Status::Fail("the last glyph's data lines end without a comment");
    return finish();
}

// One pass over a binary library, checking only without a sink.
Status WalkBinaryLibrary(std::string_view data, const std::string* indexLine, const ScanOptions& scan,
                         const DecodeSizes& sizes, const GlyphSink* sink)
{
    if (data.size() < 2 || data.substr(data.size() - 2) != "\r\n")
        return Status::Fail("a binary library ends with CR LF, this data does not");
    data.remove_suffix(2);
    std::string_view chars;
    if (indexLine) {
        chars = *indexLine;
        if (chars.size() >= 2 && chars.substr(chars.size() - 2) == "\r\n")
            chars.remove_suffix(2);
    }
    std::size_t at = 0;
    std::size_t c = 0;  // the next character of the index line
    for (std::size_t k = 0; indexLine ? c < chars.size() : at < data.size(); ++k) {
        // The character rule of the whole program (ForEachGbkChar).
        std::string_view text;
        if (indexLine) {
            const bool lead = static_cast<unsigned char>(chars[c]) >= 0x80;
            text = chars.substr(c, lead && c + 1 < chars.size() ? 2 : 1);
            c += lead ? 2 : 1;
        }
        const auto [w, h] = sizes.For(indexLine ? text.size() : 2);
        const std::size_t r = ScanByteCount(w, h, scan.changeorder);
        if (r == 0 && !indexLine)
            return Status::Fail("the record size is 0 bytes");
        if (data.size() - at < r)
            return Status::Fail("record " + std::to_string(k) + " needs " + std::to_string(r) + " bytes, " +
                                std::to_string(data.size() - at) + " are left");
        if (sink) {
            DecodedGlyph g;
            g.text = std::string(text);
            g.number = static_cast<long>(k);
            g.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                           data.begin() + static_cast<std::ptrdiff_t>(at + r));
            g.glyph = UnscanGlyph(g.bytes.data(), r, w, h, scan);
            if (Status s = (*sink)(g); !s)
                return s;
        }
        at += r;
    }
    if (at != data.size())
        return Status::Fail(std::to_string(data.size() - at) +
                            " bytes are left after the last record: the sizes do not fit");
    return Status::Ok();
}

GlyphSink Collect(std::vector<DecodedGlyph>& glyphs)
{
    return [&glyphs](DecodedGlyph& g) {
        glyphs.push_back(std::move(g));
        return Status::Ok();
    };
}

}  // namespace

Status DecodeGlyphTextEach(std::string_view text, const GlyphDataOptions& options, const DecodeSizes& sizes,
                           const GlyphSink& sink)
{
    if (Status s = CheckScanMode(options.changeorder); !s)
        return s;
    if (Status s = WalkGlyphText(text, options, sizes, nullptr); !s)
        return s;
    return WalkGlyphText(text, options, sizes, &sink);
}

Result<std::vector<DecodedGlyph>> DecodeGlyphText(std::string_view text,
                                                  const GlyphDataOptions& options,
                                                  const DecodeSizes& sizes)
{
    if (Status s = CheckScanMode(options.changeorder); !s)
        return s;
    std::vector<DecodedGlyph> glyphs;
    const GlyphSink sink = Collect(glyphs);
    if (Status s = WalkGlyphText(text, options, sizes, &sink); !s)
        return s;
    return glyphs;
}

Status DecodeBinaryLibraryEach(std::string_view data, const std::string* indexLine, const ScanOptions& scan,
                               const DecodeSizes& sizes, const GlyphSink& sink)
{
    if (Status s = CheckScanMode(scan.changeorder); !s)
        return s;
    if (Status s = WalkBinaryLibrary(data, indexLine, scan, sizes, nullptr); !s)
        return s;
    return WalkBinaryLibrary(data, indexLine, scan, sizes, &sink);
}

Result<std::vector<DecodedGlyph>> DecodeBinaryLibrary(std::string_view data,
                                                      const std::string* indexLine,
                                                      const ScanOptions& scan,
                                                      const DecodeSizes& sizes)
{
    if (Status s = CheckScanMode(scan.changeorder); !s)
        return s;
    std::vector<DecodedGlyph> glyphs;
    const GlyphSink sink = Collect(glyphs);
    if (Status s = WalkBinaryLibrary(data, indexLine, scan, sizes, &sink); !s)
        return s;
    return glyphs;
}

namespace {

// The entries " X(k)" of a slot library's index file: record k holds X.
Status ParseSlotIndex(std::string_view file, std::vector<std::pair<std::string, std::size_t>>& entries)
{
    std::string text;
    for (char c : file)
        if (c != '\r' && c != '\n')
            text += c;
    std::string_view s = text;
    while (!s.empty()) {
        const std::size_t at = text.size() - s.size();
        const auto fail = [&] {
            return Status::Fail("the index file cannot be read at byte " + std::to_string(at) +
                                ": an entry is a blank, a character, then (number)");
        };
        if (s.size() < 5 || s[0] != ' ')
            return fail();
        const std::size_t len = static_cast<unsigned char>(s[1]) >= 0x80 ? 2 : 1;
        if (s.size() < 2 + len || s[1 + len] != '(')
            return fail();
        std::string ch(s.substr(1, len));
        s.remove_prefix(2 + len);
        std::size_t k = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), k);
        if (r.ec != std::errc() || r.ptr == s.data() || r.ptr == s.data() + s.size() || *r.ptr != ')')
            return fail();
        s.remove_prefix(static_cast<std::size_t>(r.ptr - s.data()) + 1);
        entries.emplace_back(std::move(ch), k);
    }
    return Status::Ok();
}

}  // namespace

Status DecodeSlotLibraryEach(std::string_view data, const std::string* indexFile, const ScanOptions& scan,
                             const DecodeSizes& sizes, const GlyphSink& sink)
{
    if (Status s = CheckScanMode(scan.changeorder); !s)
        return s;
    if (data.size() < 2 || data.substr(data.size() - 2) != "\r\n")
        return Status::Fail("a binary library ends with CR LF, this data does not");
    data.remove_suffix(2);
    std::vector<std::pair<std::string, std::size_t>> entries;
    if (indexFile)
        if (Status s = ParseSlotIndex(*indexFile, entries); !s)
            return s;
    const auto [w, h] = sizes.For(entries.empty() ? 2 : entries.front().first.size());
    const std::size_t r = ScanByteCount(w, h, scan.changeorder);
    if (r == 0)
        return Status::Fail("the record size is 0 bytes");
    if (data.size() % r != 0)
        return Status::Fail(std::to_string(data.size()) + " bytes are not a whole number of " +
                            std::to_string(w) + " X " + std::to_string(h) + " records (" +
                            std::to_string(r) + " bytes each)");
    const std::size_t count = data.size() / r;
    for (const auto& [ch, k] : entries) {
        if (k >= count)
            return Status::Fail("the index names record " + std::to_string(k) + " of " + std::to_string(count));
        if (ch.size() != entries.front().first.size())
            return Status::Fail("the index mixes single-byte and double-byte characters; a slot "
                                "library has one record size");
    }
    // In record order; of two entries for one record the later counts.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::size_t next = 0;
    for (std::size_t k = 0; k < count; ++k) {
        DecodedGlyph g;
        g.blankSlot = indexFile != nullptr;
        while (next < entries.size() && entries[next].second == k) {
            g.text = entries[next].first;
            g.blankSlot = false;
            ++next;
        }
        g.number = static_cast<long>(k);
        g.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(k * r),
                       data.begin() + static_cast<std::ptrdiff_t>((k + 1) * r));
        g.glyph = UnscanGlyph(g.bytes.data(), r, w, h, scan);
        if (Status s = sink(g); !s)
            return s;
    }
    return Status::Ok();
}

Result<std::vector<DecodedGlyph>> DecodeSlotLibrary(std::string_view data,
                                                    const std::string* indexFile,
                                                    const ScanOptions& scan,
                                                    const DecodeSizes& sizes)
{
    std::vector<DecodedGlyph> glyphs;
    if (Status s = DecodeSlotLibraryEach(data, indexFile, scan, sizes, Collect(glyphs)); !s)
        return s;
    return glyphs;
}

void AppendGlyphArt(std::string& out, const DecodedGlyph& g)
{
    out += "= " + (g.blankSlot ? std::string("(blank slot)") : GbkToUtf8(g.text)) + " (" +
           std::to_string(g.number) + ") " + std::to_string(g.glyph.width()) + "x" +
           std::to_string(g.glyph.height()) + "\n";
    const std::size_t w = static_cast<std::size_t>(std::max(g.glyph.width(), 0));
    const std::size_t at = out.size();
    out.resize(at + (w + 1) * static_cast<std::size_t>(std::max(g.glyph.height(), 0)));
    char* p = out.data() + at;
    for (int y = 0; y < g.glyph.height(); ++y) {
        const std::uint32_t* row = g.glyph.Row(y);
        for (std::size_t x = 0; x < w; ++x)
            *p++ = row[x] != kWhite ? '#' : '.';
        *p++ = '\n';
    }
}

std::string GlyphArt(const std::vector<DecodedGlyph>& glyphs)
{
    std::string out;
    for (const DecodedGlyph& g : glyphs)
        AppendGlyphArt(out, g);
    return out;
}

}  // namespace zorvane
