#include "library/library_text.h"

#include "base/save.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <new>

#include "base/gbk.h"

namespace zorvane {

std::string JoinTextLines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

namespace {

bool IsValidUtf8(std::string_view bytes)
{
    // Preflighting counts UTF-16 units and stops at the first ill-formed
    // sequence; nothing is converted.
    UErrorCode err = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    return err == U_BUFFER_OVERFLOW_ERROR || err == U_STRING_NOT_TERMINATED_WARNING ||
           U_SUCCESS(err);
}

}  // namespace

Result<std::string> TextFileToGbk(std::string_view bytes)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const bool bom = bytes.substr(0, kBom.size()) == kBom;
    if (bom)
        bytes.remove_prefix(kBom.size());
    // ICU takes an int32_t length; longer texts are checked in pieces cut
    // before a lead byte, so no sequence is split.
    bool utf8 = true;
    for (std::size_t at = 0; utf8 && at < bytes.size();) {
        std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
        while (at + n < bytes.size() && n > 0 &&
               (static_cast<unsigned char>(bytes[at + n]) & 0xC0) == 0x80)
            --n;
        utf8 = n > 0 && IsValidUtf8(bytes.substr(at, n));
        at += n;
    }
    if (utf8)
        return Utf8ToGbk(bytes);
    if (bom)
        return Status::Fail("starts with a UTF-8 byte-order mark but is not valid UTF-8");
    return std::string(bytes);
}

Result<std::string> ReadTextFileAsGbk(const std::string& path)
{
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        return bytes;
    try {
        auto gbk = TextFileToGbk(*bytes);
        if (!gbk)
            return Status::Fail(path + ": " + gbk.message());
        return std::move(*gbk);
    } catch (const std::bad_alloc&) {
        return Status::Fail(path + ": is too large to read into memory");
    }
}

Result<std::string> ReadLibraryTextFile(const std::string& path)
{
    auto text = ReadTextFileAsGbk(path);
    if (!text)
        return text;
    // JoinTextLines in place, so the text is not held twice.
    std::string& t = *text;
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '\r' || c == '\n'; }), t.end());
    return text;
}

}  // namespace zorvane
