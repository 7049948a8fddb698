#include "encode/decode.h"

#include <algorithm>
#include <charconv>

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

Result<std::vector<DecodedGlyph>> DecodeGlyphText(std::string_view text,
                                                  const GlyphDataOptions& options,
                                                  const DecodeSizes& sizes)
{
    if (Status s = CheckScanMode(options.changeorder); !s)
        return s;
    const std::vector<std::string> lines = SplitCrLfLines(text);
    std::vector<DecodedGlyph> glyphs;
    std::vector<bool> sized;
    DecodedGlyph pending;
    bool anyPending = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r')  // tolerate a lone CR
            line.pop_back();
        int w = 0;
        int h = 0;
        if (ParseHeader(line, options.frame.headerprefix, w, h)) {
            if (anyPending)
                return Status::Fail("line " + std::to_string(i + 1) +
                                    ": a header line inside a glyph's data lines");
            // The header follows the glyph it describes; with no data lines
            // before it the glyph had no bytes.
            if (glyphs.empty() || sized.back()) {
                glyphs.emplace_back();
                sized.push_back(false);
            }
            // No glyph or picture is larger; the dots are only allocated
            // once the bytes are there to fill them.
            if (w > kMaxPictureSide || h > kMaxPictureSide)
                return Status::Fail("line " + std::to_string(i + 1) + ": a header line of " +
                                    std::to_string(w) + " X " + std::to_string(h) +
                                    " dots; glyphs are at most " + std::to_string(kMaxPictureSide) +
                                    " X " + std::to_string(kMaxPictureSide));
            const std::size_t want = ScanByteCount(w, h, options.changeorder);
            if (glyphs.back().bytes.size() != want)
                return Status::Fail("line " + std::to_string(i + 1) + ": " +
                                    Describe(glyphs.back(), glyphs.size() - 1) + " has " +
                                    std::to_string(glyphs.back().bytes.size()) +
                                    " bytes, its header says " + std::to_string(w) + " X " +
                                    std::to_string(h) + " (" + std::to_string(want) + " bytes)");
            glyphs.back().glyph = Bitmap(w, h);
            sized.back() = true;
            continue;
        }
        DataLine data;
        if (!ParseDataLine(line, options, data)) {
            // With a line prefix a broken data line can be told from the
            // index and paragraph lines, which are skipped.
            const std::string& lp = options.affixes.lineprefix;
            if (!lp.empty() && line.compare(0, lp.size(), lp) == 0)
                return Status::Fail("line " + std::to_string(i + 1) +
                                    " starts like a data line but cannot be read: " +
                                    GbkToUtf8(line.substr(0, 60)));
            continue;
        }
        pending.bytes.insert(pending.bytes.end(), data.values.begin(), data.values.end());
        anyPending = true;
        if (data.hasComment) {
            pending.text = data.text;
            pending.number = data.number;
            glyphs.push_back(std::move(pending));
            sized.push_back(false);
            pending = {};
            anyPending = false;
        }
    }
    if (anyPending)
        return Status::Fail("the last glyph's data lines end without a comment");
    // Glyphs without a header take the assumed size of their kind.
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        DecodedGlyph& g = glyphs[k];
        if (!sized[k]) {
            const auto [w, h] = sizes.For(g.text.size());
            if (ScanByteCount(w, h, options.changeorder) != g.bytes.size())
                return Status::Fail(Describe(g, k) + " has " + std::to_string(g.bytes.size()) +
                                    " bytes, which is not " + std::to_string(w) + " X " +
                                    std::to_string(h) + " in this scan mode (give its size)");
            g.glyph = Bitmap(w, h);
        }
        g.glyph = UnscanGlyph(g.bytes.data(), g.bytes.size(), g.glyph.width(), g.glyph.height(),
                              options.scan());
    }
    return glyphs;
}

Result<std::vector<DecodedGlyph>> DecodeBinaryLibrary(std::string_view data,
                                                      const std::string* indexLine,
                                                      const ScanOptions& scan,
                                                      const DecodeSizes& sizes)
{
    if (Status s = CheckScanMode(scan.changeorder); !s)
        return s;
    if (data.size() < 2 || data.substr(data.size() - 2) != "\r\n")
        return Status::Fail("a binary library ends with CR LF, this data does not");
    data.remove_suffix(2);
    std::vector<std::string> chars;
    if (indexLine) {
        std::string_view line = *indexLine;
        if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n")
            line.remove_suffix(2);
        chars = SplitGbk(line);
    }
    std::vector<DecodedGlyph> glyphs;
    std::size_t at = 0;
    for (std::size_t k = 0; indexLine ? k < chars.size() : at < data.size(); ++k) {
        DecodedGlyph g;
        if (indexLine)
            g.text = chars[k];
        g.number = static_cast<long>(k);
        const auto [w, h] = sizes.For(indexLine ? g.text.size() : 2);
        const std::size_t r = ScanByteCount(w, h, scan.changeorder);
        if (r == 0 && !indexLine)
            return Status::Fail("the record size is 0 bytes");
        if (data.size() - at < r)
            return Status::Fail("record " + std::to_string(k) + " needs " + std::to_string(r) +
                                " bytes, " + std::to_string(data.size() - at) + " are left");
        g.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + r));
        at += r;
        g.glyph = UnscanGlyph(g.bytes.data(), r, w, h, scan);
        glyphs.push_back(std::move(g));
    }
    if (at != data.size())
        return Status::Fail(std::to_string(data.size() - at) +
                            " bytes are left after the last record: the sizes do not fit");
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

Result<std::vector<DecodedGlyph>> DecodeSlotLibrary(std::string_view data,
                                                    const std::string* indexFile,
                                                    const ScanOptions& scan,
                                                    const DecodeSizes& sizes)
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
    std::vector<DecodedGlyph> glyphs(data.size() / r);
    for (DecodedGlyph& g : glyphs)
        g.blankSlot = indexFile != nullptr;
    for (const auto& [ch, k] : entries) {
        if (k >= glyphs.size())
            return Status::Fail("the index names record " + std::to_string(k) + " of " +
                                std::to_string(glyphs.size()));
        if (ch.size() != entries.front().first.size())
            return Status::Fail("the index mixes single-byte and double-byte characters; a slot "
                                "library has one record size");
        glyphs[k].text = ch;
        glyphs[k].blankSlot = false;
    }
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        DecodedGlyph& g = glyphs[k];
        g.number = static_cast<long>(k);
        g.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(k * r),
                       data.begin() + static_cast<std::ptrdiff_t>((k + 1) * r));
        g.glyph = UnscanGlyph(g.bytes.data(), r, w, h, scan);
    }
    return glyphs;
}

std::string GlyphArt(const std::vector<DecodedGlyph>& glyphs)
{
    std::string out;
    for (const DecodedGlyph& g : glyphs) {
        out += "= " + (g.blankSlot ? std::string("(blank slot)") : GbkToUtf8(g.text)) + " (" +
               std::to_string(g.number) + ") " +
               std::to_string(g.glyph.width()) + "x" + std::to_string(g.glyph.height()) + "\n";
        for (int y = 0; y < g.glyph.height(); ++y) {
            for (int x = 0; x < g.glyph.width(); ++x)
                out += g.glyph.IsLit(x, y) ? '#' : '.';
            out += '\n';
        }
    }
    return out;
}

}  // namespace zorvane
