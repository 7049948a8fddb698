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

const char* TableFileName(CharsetTable table)
{
    return table == CharsetTable::Gb2312 ? "GB2312.ZRV" : "ASC.ZRV";
}

namespace {

constexpr int kFirstHanziRow = 16;
constexpr int kLastHanziRow = 87;
constexpr std::size_t kGb2312HanziCount = 6763;

// Code point of one EUC-CN (GB2312) character, or -1 when it has none.
long DecodeGb2312(iconv_t cd, const char bytes[2])
{
    char in[2] = {bytes[0], bytes[1]};
    char out[8];
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 2;
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        sizeof out - outLeft != 4)
        return -1;
    const auto b = [&](int i) { return static_cast<unsigned long>(static_cast<unsigned char>(out[i])); };
    return static_cast<long>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
}

std::string Utf8Of(long cp)
{
    std::string s;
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
    for (int row = kFirstHanziRow; row <= kLastHanziRow && status; ++row) {
        for (int col = 1; col <= 94; ++col) {
            const char code[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + col)};
            const long cp = DecodeGb2312(cd, code);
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
    if (count != kGb2312HanziCount)
        return Status::Fail("the GB2312 converter gives " + std::to_string(count) +
                            " hanzi instead of " + std::to_string(kGb2312HanziCount));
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
        if ((c & 0x0F) == 0x0F || c == 0x7E)
            file += "\r\n";
    }
    return file;
}

bool Readable(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec) && std::ifstream(p, std::ios::binary).good();
}

}  // namespace

Result<std::string> BuildTableFile(CharsetTable table)
{
    return table == CharsetTable::Gb2312 ? BuildGb2312() : BuildAscii();
}

std::vector<fs::path> TableSearchFolders()
{
    std::vector<fs::path> folders;
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    folders.push_back(ec ? fs::path(".") : cwd);
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        folders.push_back(exe.parent_path());
        // An installed tree moved elsewhere as a whole: <prefix>/bin -> <prefix>/share.
        folders.push_back((exe.parent_path().parent_path() / "share" / "zorvane").lexically_normal());
    }
    if (std::find(folders.begin(), folders.end(), fs::path(ZORVANE_DATADIR)) == folders.end())
        folders.emplace_back(ZORVANE_DATADIR);
    return folders;
}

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
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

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
