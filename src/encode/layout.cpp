#include "encode/layout.h"

#include <charconv>

#include "render/gbk.h"

namespace zorvane {

std::vector<std::string> BuildIndexLines(const std::vector<std::string>& texts, int indexcount)
{
    const std::size_t n = static_cast<std::size_t>(SaneCount(indexcount));
    std::vector<std::string> lines;
    lines.reserve(texts.size() / n + 1);
    std::string line;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        line += ' ';
        line += texts[k];
        line += '(';
        line += std::to_string(k);
        line += ')';
        if ((k + 1) % n == 0) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    // The remainder line is written even when nothing remains.
    lines.push_back(std::move(line));
    return lines;
}

void AppendValue(std::string& out, unsigned value, int hexdecdot)
{
    if (hexdecdot == 1) {
        char buf[4];
        auto r = std::to_chars(buf, buf + sizeof buf, value & 0xFFu);
        out.append(buf, r.ptr);
    } else {
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += kHex[(value >> 4) & 0xF];
        out += kHex[value & 0xF];
    }
}

namespace {

std::string HeaderLine(int width, int height, int changeorder, const HeaderInfo& header)
{
    static const std::string kItalic = Gbk(", 倾斜");
    static const std::string kBold = Gbk(", 加粗");
    static const std::string kUnderline = Gbk(",下划线");
    std::string line = "/* (" + std::to_string(width) + " X " + std::to_string(height);
    if (!header.graphicsMode) {
        line += " , " + header.faceName;
        if (header.italic)
            line += kItalic;
        if (header.bold)
            line += kBold;
        if (header.underline)
            line += kUnderline;
    }
    line += changeorder == kColumnWise ? " ) */" : " )*/";
    return line;
}

}  // namespace

void AppendGlyphBlock(std::vector<std::string>& lines, const std::string& charText, int index,
                      const std::uint8_t* bytes, std::size_t count, int width, int height,
                      const GlyphDataOptions& options, const HeaderInfo& header)
{
    const Affixes& a = options.affixes;
    const std::size_t perLine = static_cast<std::size_t>(SaneCount(options.digicount));
    const std::string comment =
        a.statprefix + charText + a.statpostfix + std::to_string(index) + a.postfix;
    // Closing a line drops the separator after its last value. Removing a
    // whole trailing character keeps a double-byte suffix from being split.
    const std::size_t trim = LastGbkCharLength(a.numpostfix);

    std::string line = a.lineprefix;
    std::size_t inLine = 0;
    for (std::size_t i = 0; i < count; ++i) {
        line += a.numprefix;
        AppendValue(line, bytes[i], options.hexdecdot);
        line += a.numpostfix;
        if (++inLine == perLine || i + 1 == count) {
            line.resize(line.size() - std::min(trim, line.size()));
            line += a.linepostfix;
            if (i + 1 == count)
                line += comment;
            lines.push_back(std::move(line));
            line = a.lineprefix;
            inLine = 0;
        }
    }
    if (!options.simpformat)
        lines.push_back(HeaderLine(width, height, options.changeorder, header));
    if (!options.shortformat)
        lines.emplace_back();
}

std::vector<std::string> EncodeGlyphs(const GlyphTable& table, const GlyphDataOptions& options,
                                      const HeaderInfo& header)
{
    // The scan mode picks the whole run; an unknown one writes nothing at all.
    if (options.changeorder < kColumnWise || options.changeorder > kRowColumnWise)
        return {};
    std::vector<std::string> lines = BuildIndexLines(table.texts, options.indexcount);
    lines.push_back(options.affixes.paraprefix);
    std::vector<std::uint8_t> bytes;
    const int n = std::min(table.count(), kSlotCount);
    for (int i = 0; i < n; ++i) {
        const Bitmap& glyph = table.slots[static_cast<std::size_t>(i)].glyph;
        bytes.clear();
        ScanGlyphInto(glyph, options.scan(), bytes);
        AppendGlyphBlock(lines, table.texts[static_cast<std::size_t>(i)], i, bytes.data(),
                         bytes.size(), glyph.width(), glyph.height(), options, header);
    }
    lines.push_back(options.affixes.parapostfix);
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const auto& l : lines)
        size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

}  // namespace zorvane
