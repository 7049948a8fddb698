/*
 * Turns iconv's converters into the table files and, at run time, finds such a file, reads it and
 * gives its characters numbered slots. A builder walks a range of codes, keeps those that decode
 * and checks the codes or their number before handing back the bytes. Reading goes from
 * TableSearchFolders through FindTableFile and ReadTableLines to LoadTableText, whose joined text
 * is the form PlaceInSlots takes. TableSlotLayout ties both sides together: BuildGbk takes its
 * code ranges from it, PlaceInSlots its positions. Nothing is kept between calls, and failures
 * travel up as a Status.
 */
#include "library/charset_table.h"

#include "base/save.h"

#include <algorithm>

#include <iconv.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "base/gbk.h"

namespace zorvane {

namespace fs = std::filesystem;

namespace {

struct TableInfo {
    CharsetTable table;
    const char* file;
    const char* key;
};
// A new CharsetTable value needs a row here as well as a case in BuildTableFile and
// TableSlotLayout.
constexpr TableInfo kTables[] = {
    {CharsetTable::Gb2312, "GB2312.ZRV", "gb2312"},
    {CharsetTable::Ascii, "ASC.ZRV", "ascii"},
    {CharsetTable::Gb2312All, "GB2312ALL.ZRV", "gb2312-all"},
    {CharsetTable::Gbk, "GBK.ZRV", "gbk"},
};

const TableInfo& Info(CharsetTable table)
{
    for (const TableInfo& t : kTables)
        if (t.table == table)
            return t;
    // A value without a row gets GB2312's entry, so callers always receive a valid reference.
    return kTables[0];
}

}  // namespace

// The pointer refers to a string literal in kTables and stays valid for the whole run.
const char* TableFileName(CharsetTable table) { return Info(table).file; }

const char* TableKey(CharsetTable table) { return Info(table).key; }

// The match is exact, case included; an unknown key gives nullopt rather than the GB2312 fallback
// of Info.
std::optional<CharsetTable> TableFromKey(std::string_view key)
{
    for (const TableInfo& t : kTables)
        if (key == t.key)
            return t.table;
    return std::nullopt;
}

namespace {

// Rows are GB2312's own numbering; adding 0xA0 gives the lead byte, so 16 is 0xB0 and 87 is 0xF7.
constexpr int kFirstHanziRow = 16;
constexpr int kLastHanziRow = 87;
constexpr std::size_t kGb2312HanziCount = 6763;
constexpr std::size_t kGb2312Count = 7445;  // 682 symbols and the hanzi

// Code point of one double-byte character, or -1 when the converter has none.
long DecodeDoubleByte(iconv_t cd, const char bytes[2])
{
    char in[2] = {bytes[0], bytes[1]};
    // Room for two code points, so a code that decodes to more than one shows up as a length other
    // than 4 below.
    char out[8];
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 2;
    std::size_t outLeft = sizeof out;
    // Puts the shared converter back into its initial state, so a code that failed before cannot
    // affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        sizeof out - outLeft != 4)
        return -1;
    // The step through unsigned char stops bytes from 0x80 up being sign-extended. Joining them by
    // shifts reads UTF-32LE alike on any host: B0 A1 gives 4A 55 00 00, hence 0x554A.
    const auto b = [&](int i) { return static_cast<unsigned long>(static_cast<unsigned char>(out[i])); };
    return static_cast<long>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
}

std::string Utf8Of(long cp)
{
    std::string s;
    // The cast selects the constructor that takes one code point. Callers must have ruled out the
    // -1 of DecodeDoubleByte first.
    icu::UnicodeString(static_cast<UChar32>(cp)).toUTF8String(s);
    return s;
}

Result<std::string> BuildGb2312()
{
    // The set is what the code page says it is: every assigned code of the
    // hanzi rows that decodes to a CJK ideograph, checked against CP936, the
    // code page the program reads its texts in.
    iconv_t cd = iconv_open("UTF-32LE", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Status::Fail("the system's iconv has no GB2312 converter");
    std::string file;
    std::size_t count = 0;
    Status status;
    // The break in the column loop leaves only that loop; testing status here ends the rows too,
    // so control still reaches iconv_close.
    for (int row = kFirstHanziRow; row <= kLastHanziRow && status; ++row) {
        for (int col = 1; col <= 94; ++col) {
            // Row 55, column 89 gives D7 F9, the last hanzi of that row; columns 90 to 94 do not
            // decode and are skipped, which makes its line shorter.
            const char code[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + col)};
            const long cp = DecodeDoubleByte(cd, code);
            if (cp < 0 || !u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_UNIFIED_IDEOGRAPH))
                continue;
            if (GbkToUtf8(std::string_view(code, 2)) != Utf8Of(cp)) {
                status = Status::Fail("CP936 and GB2312 disagree on the code " +
                                      std::to_string(row) + "-" + std::to_string(col));
                break;
            }
            file.append(code, 2);
            ++count;
        }
        file += "\r\n";
    }
    iconv_close(cd);
    if (!status)
        return status;
    // Catches a converter with gaps or extras that the comparison code by code lets through. The
    // finished file has 6,763 x 2 bytes plus 72 line ends of 2, which is 13,670.
    if (count != kGb2312HanziCount)
        return Status::Fail("the GB2312 converter gives " + std::to_string(count) +
                            " hanzi instead of " + std::to_string(kGb2312HanziCount));
    return file;
}

// Every GB2312 character of rows 1 to 87. The hanzi are checked against
// CP936 as above; of the symbols CP936 reads two differently (A1A4 as U+00B7,
// A1AA as U+2014), which is how the program draws them, so they stay.
Result<std::string> BuildGb2312All()
{
    iconv_t cd = iconv_open("UTF-32LE", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Status::Fail("the system's iconv has no GB2312 converter");
    std::string file;
    std::size_t count = 0;
    Status status;
    for (int row = 1; row <= kLastHanziRow && status; ++row) {
        for (int col = 1; col <= 94; ++col) {
            const char code[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + col)};
            const long cp = DecodeDoubleByte(cd, code);
            if (cp < 0)
                continue;
            const std::string utf8 = GbkToUtf8(std::string_view(code, 2));
            const bool hanzi = u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_UNIFIED_IDEOGRAPH);
            // The literal is U+FFFD in UTF-8, the sign that CP936 could not decode the code. That
            // fails for symbols too, while a mere difference in mapping fails only for hanzi.
            if (utf8 == "\xEF\xBF\xBD" || (hanzi && utf8 != Utf8Of(cp))) {
                status = Status::Fail("CP936 and GB2312 disagree on the code " +
                                      std::to_string(row) + "-" + std::to_string(col));
                break;
            }
            file.append(code, 2);
            ++count;
        }
        file += "\r\n";
    }
    iconv_close(cd);
    if (!status)
        return status;
    if (count != kGb2312Count)
        return Status::Fail("the GB2312 converter gives " + std::to_string(count) +
                            " characters instead of " + std::to_string(kGb2312Count));
    return file;
}

// Every double-byte code CP936 decodes, one line per lead byte.
Result<std::string> BuildGbk()
{
    iconv_t cd = iconv_open("UTF-32LE", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Status::Fail("the system's iconv has no CP936 converter");
    // Taking the ranges from the slot layout guarantees that each code written has a slot when
    // PlaceInSlots reads the table back. The two trail ranges leave out 0x7F.
    const SlotLayout layout = TableSlotLayout(CharsetTable::Gbk);
    std::string file;
    std::size_t count = 0;
    for (unsigned lead = layout.firstLead; lead <= layout.lastLead; ++lead) {
        for (const auto& [lo, hi] : layout.trails)
            for (unsigned trail = lo; trail <= hi; ++trail) {
                const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                if (DecodeDoubleByte(cd, code) >= 0) {
                    file.append(code, 2);
                    ++count;
                }
            }
        file += "\r\n";
    }
    iconv_close(cd);
    // GB2312's characters at the least; a converter with fewer is not CP936.
    if (count < kGb2312Count)
        return Status::Fail("the CP936 converter decodes only " + std::to_string(count) +
                            " double-byte codes");
    return file;
}

Result<std::string> BuildAscii()
{
    std::string file;
    for (int c = 0x20; c <= 0x7E; ++c) {
        const std::string ch(1, static_cast<char>(c));
        if (GbkToUtf8(ch) != ch)
            return Status::Fail("CP936 does not map the byte " + std::to_string(c) + " to ASCII");
        file += ch;
        // Lines end after 0x2F, 0x3F and so on to 0x6F. The last one stops at 0x7E with 15
        // characters, so it needs its own test.
        if ((c & 0x0F) == 0x0F || c == 0x7E)
            file += "\r\n";
    }
    return file;
}

// Opening the file tests the permission to read, which the type check does not; the error_code
// overload keeps a missing path from throwing.
bool Readable(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec) && std::ifstream(p, std::ios::binary).good();
}

}  // namespace

Result<std::string> BuildTableFile(CharsetTable table)
{
    switch (table) {
    case CharsetTable::Gb2312: return BuildGb2312();
    case CharsetTable::Ascii: return BuildAscii();
    case CharsetTable::Gb2312All: return BuildGb2312All();
    case CharsetTable::Gbk: return BuildGbk();
    }
    // Reached only by a value outside the enumeration, since each named table returns above.
    return Status::Fail("unknown character-set table");
}

// For GBK, 40..7E gives 63 and 80..FE gives 127, together 190.
std::size_t SlotLayout::RowSize() const
{
    std::size_t n = 0;
    for (const auto& [lo, hi] : trails)
        n += hi - lo + 1;
    return n;
}

std::size_t SlotLayout::Count() const
{
    const std::size_t rows = firstLead == 0 ? 1 : lastLead - firstLead + 1;
    return rows * RowSize();
}

// Slots count row by row, and within a row through the trail ranges in order, so the ranges must
// be ascending and must not overlap for slots to follow code order.
std::optional<std::size_t> SlotLayout::SlotOf(std::string_view code) const
{
    const bool single = firstLead == 0;
    // This check must come first: it rules out an empty code before code[0] and code.back() are
    // read.
    if (code.size() != (single ? 1u : 2u))
        return std::nullopt;
    std::size_t row = 0;
    if (!single) {
        const auto lead = static_cast<unsigned char>(code[0]);
        if (lead < firstLead || lead > lastLead)
            return std::nullopt;
        row = lead - firstLead;
    }
    const auto trail = static_cast<unsigned char>(code.back());
    std::size_t col = 0;
    // col holds the size of the ranges already passed. For GBK 82 80 the row is 1 and the first
    // range adds 63, so the slot is 190 + 63 + 0 = 253; 82 7F falls between the ranges and has
    // none.
    for (const auto& [lo, hi] : trails) {
        if (trail >= lo && trail <= hi)
            return row * RowSize() + col + (trail - lo);
        col += hi - lo + 1;
    }
    return std::nullopt;
}

SlotLayout TableSlotLayout(CharsetTable table)
{
    switch (table) {
    case CharsetTable::Gb2312: return {0xB0, 0xF7, {{0xA1, 0xFE}}};
    case CharsetTable::Gb2312All: return {0xA1, 0xF7, {{0xA1, 0xFE}}};
    case CharsetTable::Gbk: return {0x81, 0xFE, {{0x40, 0x7E}, {0x80, 0xFE}}};
    case CharsetTable::Ascii: break;
    }
    // A firstLead of 0 is what marks single-byte codes for Count and SlotOf.
    return {0, 0, {{0x20, 0x7E}}};
}

// Line ends must be gone from tableText, as LoadTableText leaves it, because CR and LF have no
// slot in any layout. Characters that are absent are no error: a full GB2312 table leaves 6,768 -
// 6,763 = 5 slots empty.
Result<std::vector<std::string>> PlaceInSlots(CharsetTable table, std::string_view tableText)
{
    const SlotLayout layout = TableSlotLayout(table);
    std::vector<std::string> slots(layout.Count());
    for (const std::string& c : SplitGbk(tableText)) {
        const std::optional<std::size_t> slot = layout.SlotOf(c);
        if (!slot)
            return Status::Fail("the character \"" + GbkToUtf8(c) + "\" has no slot in the " +
                                TableKey(table) + " layout");
        // An empty string means a free slot, which is how a second occurrence is noticed.
        if (!slots[*slot].empty())
            return Status::Fail("the character \"" + GbkToUtf8(c) + "\" comes twice in the table");
        slots[*slot] = c;
    }
    return slots;
}

std::vector<fs::path> TableSearchFolders()
{
    std::vector<fs::path> folders;
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    // The working directory may be unobtainable, for instance when it has been deleted; "." then
    // keeps the first place in the search order.
    folders.push_back(ec ? fs::path(".") : cwd);
    // This link exists on Linux; where it cannot be read, both folders derived from the executable
    // are left out.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        folders.push_back(exe.parent_path());
        // An installed tree moved elsewhere as a whole: <prefix>/bin -> <prefix>/share.
        folders.push_back((exe.parent_path().parent_path() / "share" / "zorvane").lexically_normal());
    }
    // Skips the installed folder when it is already listed, so it is neither searched nor named
    // twice. The comparison is textual, which is why the path above is normalised.
    if (std::find(folders.begin(), folders.end(), fs::path(ZORVANE_DATADIR)) == folders.end())
        folders.emplace_back(ZORVANE_DATADIR);
    return folders;
}

// The first match wins, so a copy in the working directory takes precedence over the installed
// one.
Result<fs::path> FindTableFile(CharsetTable table)
{
    const std::vector<fs::path> folders = TableSearchFolders();
    for (const fs::path& dir : folders)
        if (const fs::path p = dir / TableFileName(table); Readable(p))
            return p;
    // The message the program has always shown, with the folders it looked in
    // instead of the root of drive C.
    std::string where;
    for (const fs::path& dir : folders)
        where += (where.empty() ? "" : "、") + dir.string();
    return Status::Fail(std::string("打开文件") + TableFileName(table) + "错误!请检查" + where +
                        "下是否包含该文件");
}

// Searching single bytes is sound in GBK text, as trail bytes start at 0x40 and can never equal CR
// or LF. Empty lines are kept as empty strings.
Result<std::vector<std::string>> ReadTableLines(const fs::path& path)
{
    auto read = ReadFileBytes(path.string(), kMaxTableFileBytes, "a character-set table");
    if (!read)
        return read.status();
    const std::string& bytes = *read;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back(bytes.substr(start, i - start));
        // Takes CR LF as one line end; otherwise the LF would add an empty line after each one.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Keeps a last line that has no line end: "ab", CR LF, "cd" leaves start at 4 and adds "cd". A
    // file that ends with a line end gets no extra empty line.
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

// A failure to find the file and a failure to read it are passed on unchanged. An unreadable first
// match is not followed by a search of later folders.
Result<std::string> LoadTableText(CharsetTable table)
{
    auto path = FindTableFile(table);
    if (!path)
        return path.status();
    auto lines = ReadTableLines(*path);
    if (!lines)
        return lines.status();
    std::string text;
    for (const std::string& line : *lines)
        text += line;
    return text;
}

}  // namespace zorvane
