#include "base/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace zorvane {
namespace {

// One converter per direction and thread; iconv_open is not free.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get()
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        return cd_;
    }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence starting at p (1 when malformed).
std::size_t Utf8Length(std::string_view s, std::size_t at)
{
    const auto c = static_cast<unsigned char>(s[at]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return at + n <= s.size() ? n : 1;
}

unsigned DecodeUtf8(std::string_view s)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    switch (s.size()) {
    case 2: return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    case 3: return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    case 4:
        return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) |
               (b(3) & 0x3Fu);
    default: return b(0);
    }
}

}  // namespace

Result<std::string> Utf8ToGbk(std::string_view utf8)
{
    thread_local Converter conv("CP936", "UTF-8");
    if (!conv.valid())
        return Status::Fail("the system's iconv has no CP936 converter");
    // No character takes more bytes in GBK than in UTF-8, so the text's own
    // size is room enough; a long library text is not doubled in memory.
    std::string out;
    out.resize(utf8.size() + 4);
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    iconv_t cd = conv.get();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1))
            break;
        const std::size_t at = static_cast<std::size_t>(in - utf8.data());
        if (errno == E2BIG) {  // cannot happen, but stay correct
            const std::size_t used = out.size() - dstLeft;
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = out.size() - used;
            continue;
        }
        const std::size_t len = Utf8Length(utf8, at);
        const std::string_view ch = utf8.substr(at, len);
        const unsigned cp = DecodeUtf8(ch);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", cp);
        if (errno == EINVAL || (len == 1 && static_cast<unsigned char>(ch[0]) >= 0x80))
            return Status::Fail("invalid UTF-8 at byte " + std::to_string(at));
        return Status::Fail("the character \"" + std::string(ch) + "\" (" + code +
                            ") has no GBK code");
    }
    out.resize(out.size() - dstLeft);
    return out;
}

namespace {

// Calls f(at, length, gbk) for each UTF-8 character of utf8 until f returns
// false; gbk is empty when the character has no GBK code or is invalid UTF-8
// (length 1).
template <class F>
void ForEachUtf8Char(std::string_view utf8, F&& f)
{
    thread_local Converter conv("CP936", "UTF-8");
    char buf[8];
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t len = Utf8Length(utf8, at);
        const std::string_view ch = utf8.substr(at, len);
        std::string_view gbk;
        if (static_cast<unsigned char>(ch[0]) < 0x80) {
            gbk = ch;
        } else if (conv.valid() && len > 1) {
            char* in = const_cast<char*>(ch.data());
            std::size_t inLeft = len;
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            if (iconv(conv.get(), &in, &inLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) &&
                inLeft == 0)
                gbk = std::string_view(buf, sizeof buf - dstLeft);
        }
        if (!f(at, len, gbk))
            return;
        at += len;
    }
}

// End of the ASCII stretch from at, eight bytes at a time.
std::size_t AsciiEnd(std::string_view s, std::size_t at)
{
    while (at + 8 <= s.size()) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + at, 8);
        if (word & 0x8080808080808080ull)
            break;
        at += 8;
    }
    while (at < s.size() && static_cast<unsigned char>(s[at]) < 0x80)
        ++at;
    return at;
}

void AppendOneChar(Converter& conv, std::string_view ch, std::string& out)
{
    char buf[16];
    char* in = const_cast<char*>(ch.data());
    std::size_t inLeft = ch.size();
    char* dst = buf;
    std::size_t dstLeft = sizeof buf;
    if (iconv(conv.get(), &in, &inLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0)
        out += "\xEF\xBF\xBD";
    else
        out.append(buf, sizeof buf - dstLeft);
}

// Converts a stretch of regular pairs in one iconv call; an unassigned pair
// stops it at its own lead byte and becomes U+FFFD.
void AppendRegularRun(Converter& conv, std::string_view run, std::string& out)
{
    std::size_t used = out.size();
    // Two GBK bytes are at most three UTF-8 bytes, and so is U+FFFD.
    out.resize(used + run.size() / 2 * 3 + run.size() % 2 + 4);
    char* in = const_cast<char*>(run.data());
    std::size_t inLeft = run.size();
    iconv_t cd = conv.get();
    while (inLeft > 0) {
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        const std::size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (r != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {  // cannot happen, but stay correct
            out.resize(out.size() * 2);
            continue;
        }
        // Every pair is read whole, so the stop is at a pair's lead byte.
        const std::size_t n = std::min<std::size_t>(inLeft, 2);
        out.resize(used);
        AppendOneChar(conv, std::string_view(in, n), out);
        in += n;
        inLeft -= n;
        used = out.size();
        out.resize(used + inLeft / 2 * 3 + inLeft % 2 + 4);
        cd = conv.get();
    }
    out.resize(used);
}

}  // namespace

std::string Utf8ToGbkOrQuestionMarks(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    ForEachUtf8Char(utf8, [&](std::size_t, std::size_t, std::string_view gbk) {
        if (gbk.empty())
            out += '?';
        else
            out += gbk;
        return true;
    });
    return out;
}

std::vector<CharWithoutGbk> FindCharsWithoutGbk(std::string_view utf8, std::size_t limit)
{
    std::vector<CharWithoutGbk> found;
    std::size_t line = 1;
    std::size_t column = 1;
    ForEachUtf8Char(utf8, [&](std::size_t at, std::size_t len, std::string_view gbk) {
        if (found.size() >= limit)
            return false;
        const std::string_view ch = utf8.substr(at, len);
        if (ch == "\n") {
            ++line;
            column = 1;
            return true;
        }
        if (gbk.empty())
            found.push_back({line, column, std::string(ch), len > 1 ? DecodeUtf8(ch) : 0u});
        if (ch != "\r")
            ++column;
        return true;
    });
    return found;
}

std::string GbkToUtf8(std::string_view gbk)
{
    thread_local Converter conv("UTF-8", "CP936");
    std::string out;
    if (!conv.valid())
        return out;
    out.reserve(gbk.size() * 3 / 2 + 4);
    // ASCII is the same in both and is copied; iconv is called once per
    // stretch of double-byte characters, not per character.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(gbk[i]); };
    std::size_t at = 0;
    while (at < gbk.size()) {
        const std::size_t ascii = AsciiEnd(gbk, at);
        out.append(gbk.data() + at, ascii - at);
        at = ascii;
        std::size_t pairs = at;
        while (pairs + 1 < gbk.size() && IsRegularGbkPair(byte(pairs), byte(pairs + 1)))
            pairs += 2;
        if (pairs > at) {
            AppendRegularRun(conv, gbk.substr(at, pairs - at), out);
            at = pairs;
        } else if (at < gbk.size()) {
            const std::size_t n = at + 1 < gbk.size() ? 2 : 1;
            AppendOneChar(conv, gbk.substr(at, n), out);
            at += n;
        }
    }
    return out;
}

std::optional<char32_t> GbkCodePoint(std::string_view gbk)
{
    if (gbk.empty() || gbk.size() > 2)
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(gbk[0]);
    if (gbk.size() == 1 && b0 < 0x80)
        return b0;
    if (gbk.size() == 2 && b0 < 0x80)
        return std::nullopt;
    const std::string utf8 = GbkToUtf8(gbk);
    if (utf8.empty() || utf8 == "\xEF\xBF\xBD" || Utf8Length(utf8, 0) != utf8.size())
        return std::nullopt;
    return DecodeUtf8(utf8);
}

std::optional<char32_t> RegularPairCodePoint(unsigned char lead, unsigned char trail)
{
    if (!IsRegularGbkPair(lead, trail))
        return std::nullopt;
    constexpr char32_t kNone = 0xFFFFFFFF;
    struct Row {
        std::once_flag built;
        std::array<char32_t, 256> cp;  // by trail byte
    };
    static Row rows[0xFE - 0x81 + 1];
    Row& row = rows[lead - 0x81];
    std::call_once(row.built, [&] {
        row.cp.fill(kNone);
        std::string pairs;
        for (unsigned t = 0x40; t <= 0xFE; ++t)
            if (t != 0x7F) {
                pairs += static_cast<char>(lead);
                pairs += static_cast<char>(t);
            }
        Converter conv("UTF-32LE", "CP936");
        if (!conv.valid())
            return;
        char* in = pairs.data();
        std::size_t inLeft = pairs.size();
        iconv_t cd = conv.get();
        while (inLeft > 0) {
            char32_t out[256];  // room for every pair of the row
            char* dst = reinterpret_cast<char*>(out);
            std::size_t dstLeft = sizeof out;
            const char* start = in;
            const bool stopped = iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1);
            // Regular pairs are read whole: a code point per pair.
            for (std::size_t k = 0; 2 * k < static_cast<std::size_t>(in - start); ++k)
                row.cp[static_cast<unsigned char>(start[2 * k + 1])] = out[k];
            if (!stopped || inLeft < 2)
                break;
            in += 2;  // an unassigned pair stays without one
            inLeft -= 2;
        }
    });
    const char32_t cp = row.cp[trail];
    return cp == kNone ? std::nullopt : std::optional<char32_t>(cp);
}

std::string Gbk(std::string_view utf8Literal)
{
    auto r = Utf8ToGbk(utf8Literal);
    assert(r.ok());
    return r.ok() ? std::move(r.value()) : std::string();
}

std::vector<std::string> SplitGbk(std::string_view gbk)
{
    // Counted first: a long text of hanzi has half as many characters as
    // bytes, and each entry is a whole string.
    std::size_t count = 0;
    ForEachGbkChar(gbk, [&](std::size_t, std::size_t) { ++count; });
    std::vector<std::string> chars;
    chars.reserve(count);
    ForEachGbkChar(gbk, [&](std::size_t at, std::size_t n) { chars.emplace_back(gbk.substr(at, n)); });
    return chars;
}

void SplitGbkInto(std::string_view gbk, std::vector<std::string>& chars)
{
    std::size_t count = 0;
    ForEachGbkChar(gbk, [&](std::size_t at, std::size_t n) {
        if (count < chars.size())
            chars[count].assign(gbk.data() + at, n);
        else
            chars.emplace_back(gbk.substr(at, n));
        ++count;
    });
    chars.resize(count);
}

std::size_t LastGbkCharLength(std::string_view gbk)
{
    std::size_t last = 0;
    ForEachGbkChar(gbk, [&](std::size_t, std::size_t n) { last = n; });
    return last;
}

}  // namespace zorvane
