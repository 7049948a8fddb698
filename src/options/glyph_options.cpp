/*
 * Turns a choice of output format and number base into the texts written around glyph data, and
 * makes names and comment texts fit for that output. ApplyPreset is the usual way in: it fills the
 * affixes, with the number base applied last, and the frame, both from one name. The name can come
 * from DataName, which falls back on the data file's name. Nothing here keeps state between calls;
 * results depend on the arguments and the constant tables.
 */
#include "options/glyph_options.h"

#include <algorithm>
#include <array>

namespace zorvane {

namespace {

struct PresetInfo {
    const char* key;
    const char* caption;
};
// Indexed by the enum's value, and PresetFromKey casts the index back, so the rows must stay in
// the order of Preset.
constexpr std::array<PresetInfo, kPresetCount> kPresets{{
    {"a51", "A51格式"},
    {"c51", "C51格式"},
    {"as31", "as31格式"},
    {"c99", "C99格式"},
    {"sdas8051", "sdas8051格式"},
}};

const PresetInfo& Info(Preset preset)
{
    // A negative value becomes a huge unsigned one, so a single comparison sends everything out of
    // range to the first row.
    const auto i = static_cast<std::size_t>(preset);
    return kPresets[i < kPresets.size() ? i : 0];
}

// Keywords of C (up to C23, so a later compiler still takes the name) and
// the macros <stdbool.h> defines. SDCC's own keywords all begin with "__".
constexpr std::string_view kCKeywords[] = {
    "alignas",  "alignof",  "auto",     "bool",          "break",         "case",
    "char",     "const",    "constexpr", "continue",     "default",       "do",
    "double",   "else",     "enum",     "extern",        "false",         "float",
    "for",      "goto",     "if",       "inline",        "int",           "long",
    "nullptr",  "register", "restrict", "return",        "short",         "signed",
    "sizeof",   "static",   "static_assert", "struct",   "switch",        "thread_local",
    "true",     "typedef",  "typeof",   "typeof_unqual", "union",         "unsigned",
    "void",     "volatile", "while",    "_Alignas",      "_Alignof",      "_Atomic",
    "_Bool",    "_Complex", "_Generic", "_Imaginary",    "_Noreturn",     "_Static_assert",
    "_Thread_local",
};

bool IdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// Starts from the defaults of Affixes, which are the A51 hexadecimal texts, and overrides what
// differs. A preset whose values end in a plain comma must therefore set numpostfix itself, or the
// default "H," would remain.
Affixes PresetAffixes(Preset preset, int hexdecdot, std::string_view name)
{
    const std::string n(name);
    Affixes a;
    a.paraprefix.clear();
    a.parapostfix.clear();
    a.statpostfix = "\",";
    switch (preset) {
    case Preset::A51:
        a.statprefix = "\"";
        a.lineprefix = "DB ";
        a.linepostfix = ";";
        break;
    case Preset::C51:
        a.statprefix = "/*\"";
        a.numpostfix = ",";
        a.lineprefix = "{";
        a.linepostfix = "},";
        a.postfix = "*/";
        break;
    case Preset::As31:
        a.statprefix = " ;\"";
        a.lineprefix = "    .db ";
        a.linepostfix.clear();
        a.indexprefix = ";";
        break;
    case Preset::C99:
        // Flat values: every line keeps its last comma, which C allows
        // after the last initializer too.
        a.paraprefix = "const unsigned char " + n + "[] = {";
        a.parapostfix = "};";
        a.statprefix = " /*\"";
        a.numpostfix = ",";
        a.lineprefix = "    ";
        a.linepostfix = ",";
        a.postfix = "*/";
        a.indexprefix = "/*";
        a.indexpostfix = " */";
        break;
    case Preset::Sdas8051:
        a.paraprefix = "_" + n + ":";
        a.statprefix = " ;\"";
        a.numpostfix = ",";
        a.lineprefix = "    .db ";
        a.linepostfix.clear();
        a.indexprefix = ";";
        break;
    }
    // Runs after the switch because it overwrites the number affixes that depend on the base.
    ApplyNumberBase(a, preset, hexdecdot);
    return a;
}

PresetFrame PresetFrameOf(Preset preset, std::string_view name)
{
    PresetFrame f;
    switch (preset) {
    case Preset::A51:
        f.guard = CommentGuard::Line;
        break;
    case Preset::C51:
        f.guard = CommentGuard::Block;
        break;
    case Preset::As31:
        f.guard = CommentGuard::Line;
        f.headerprefix = ";";
        f.frameLibrary = true;
        break;
    case Preset::C99:
        f.guard = CommentGuard::Block;
        f.frameLibrary = true;
        f.emptyFill = "    0 /* no glyph has data */";
        break;
    case Preset::Sdas8051:
        // The data belongs in code memory, where MOVC reads it; a label
        // alone would leave it in whatever area came before.
        f.guard = CommentGuard::Line;
        f.headerprefix = ";";
        // The exported symbol has to match the label in paraprefix: for the name "font" both are
        // "_font". The line ends are part of the text.
        f.prologue = "    .area CONST (CODE)\r\n    .globl _" + std::string(name) + "\r\n";
        f.frameLibrary = true;
        break;
    }
    return f;
}

// Reads options.hexdecdot, so set the number base first. Counts, scan options and switches are
// left as they are.
void ApplyPreset(GlyphDataOptions& options, Preset preset, std::string_view name)
{
    options.affixes = PresetAffixes(preset, options.hexdecdot, name);
    options.frame = PresetFrameOf(preset, name);
}

// Can be run alone on existing affixes when only the base changes. It writes both the hexadecimal
// and the decimal form, so switching back and forth leaves no remains. With FF as the digits, as31
// gives "0FFH," and C99 gives "0xFF" followed by the comma already in numpostfix.
void ApplyNumberBase(Affixes& affixes, Preset preset, int hexdecdot)
{
    const bool hex = hexdecdot == 0;
    switch (preset) {
    case Preset::A51:
        affixes.numpostfix = hex ? "H," : ",";
        break;
    case Preset::As31:
        // as31 reads a number starting with a letter as a symbol: 0FFH.
        affixes.numprefix = hex ? "0" : "";
        affixes.numpostfix = hex ? "H," : ",";
        break;
    case Preset::C51:
    case Preset::C99:
    case Preset::Sdas8051:
        affixes.numprefix = hex ? "0x" : "";
        break;
    }
}

bool PresetUsesName(Preset preset) { return preset == Preset::C99 || preset == Preset::Sdas8051; }

const char* PresetKey(Preset preset) { return Info(preset).key; }

// The match is exact and case-sensitive: "c99" is found, "C99" is not.
std::optional<Preset> PresetFromKey(std::string_view key)
{
    for (std::size_t i = 0; i < kPresets.size(); ++i)
        if (key == kPresets[i].key)
            return static_cast<Preset>(i);
    return std::nullopt;
}

const char* PresetCaption(Preset preset) { return Info(preset).caption; }

bool IsCIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > kMaxDataNameLength || (name[0] >= '0' && name[0] <= '9'))
        return false;
    if (!std::all_of(name.begin(), name.end(), IdentChar))
        return false;
    // Refuses the whole "__" range, which covers SDCC's keywords without listing them. A single
    // leading '_' passes unless the word is in the table.
    if (name.substr(0, 2) == "__")
        return false;
    return std::find(std::begin(kCKeywords), std::end(kCKeywords), name) == std::end(kCKeywords);
}

std::string IdentifierFromFileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // A dot in first place is not taken as the start of an extension, so ".bin" yields "bin"
    // rather than nothing. Only the last extension goes: "a.b.bin" yields "a_b".
    if (const std::size_t dot = base.rfind('.'); dot != std::string_view::npos && dot > 0)
        base = base.substr(0, dot);
    std::string id;
    // Bytes of non-ASCII text fail IdentChar and count as separators. A separator is written only
    // after a kept character, so the result never starts with '_' and never holds two in a row:
    // "12--16" becomes "12_16".
    for (char c : base) {
        if (IdentChar(c) && c != '_')
            id += c;
        else if (!id.empty() && id.back() != '_')
            id += '_';
    }
    while (!id.empty() && id.back() == '_')
        id.pop_back();
    if (id.empty())
        return kDefaultDataName;
    // Tests only the part that will survive the cut, so that length alone does not bring in the
    // prefix. "12_16" becomes "font_12_16", and "int" becomes "font_int".
    if (!IsCIdentifier(id.substr(0, kMaxDataNameLength)))
        id = std::string(kDefaultDataName) + "_" + id;
    id.resize(std::min(id.size(), kMaxDataNameLength));
    // The cut may have left a '_' at the end. The loop cannot empty the string, since its first
    // character is a letter by now.
    while (id.back() == '_')
        id.pop_back();
    return id;
}

// A given name is returned unchanged; only a name taken from the file is shaped into an
// identifier.
std::string DataName(std::string_view name, std::string_view dataFile)
{
    return name.empty() ? IdentifierFromFileName(dataFile) : std::string(name);
}

std::string GuardCommentText(std::string_view text, CommentGuard guard)
{
    std::string out;
    out.reserve(text.size());
    // GBK trail bytes are 0x40 and above, so none of the bytes looked at
    // here can be half of a double-byte character.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The last character gets '\0' as its neighbour, so it never counts as the start of a
        // pair.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (guard != CommentGuard::None && (c == '\r' || c == '\n')) {
            out += c == '\r' ? "\\r" : "\\n";
            continue;
        }
        out += c;
        if (guard == CommentGuard::Block && ((c == '*' && next == '/') || (c == '/' && next == '*')))
            out += '\\';
    }
    return out;
}

// Both 0 and -3 give 16, while 1 stays 1; there is no upper limit here.
int SaneCount(int count) { return count < 1 ? 16 : count; }

}  // namespace zorvane
