#pragma once
// Small helpers shared by the core tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "render/bitmap.h"

namespace zorvane {
// Failures show bitmaps as art: '#' ink, '.' white.
inline void PrintTo(const Bitmap& b, std::ostream* os)
{
    *os << b.width() << " x " << b.height();
    for (int y = 0; y < b.height() && y < 64; ++y) {
        *os << "\n  ";
        for (int x = 0; x < b.width() && x < 96; ++x)
            *os << (b.IsLit(x, y) ? '#' : '.');
    }
}
}  // namespace zorvane

namespace zorvane::test {

// A glyph from art: '#' is a lit (black) dot, anything else white.
inline Bitmap FromArt(const std::vector<std::string>& rows)
{
    const int h = static_cast<int>(rows.size());
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                b.Set(x, y, kBlack);
    return b;
}

inline std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string s;
    char buf[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (i)
            s += ' ';
        s += buf;
    }
    return s;
}

// Compares bytes; on a mismatch reports the first differing offset and a
// short window of both sides, which beats a wall of text for layout bugs.
inline ::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const auto window = [&](std::string_view s) {
        std::string out;
        char buf[4];
        const std::size_t from = at >= 8 ? at - 8 : 0;
        for (std::size_t i = from; i < s.size() && i < at + 8; ++i) {
            std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(s[i]));
            out += (i == at ? "[" : " ") + std::string(buf) + (i == at ? "]" : "");
        }
        return out;
    };
    return ::testing::AssertionFailure()
           << "first difference at byte " << at << " (expected " << expected.size()
           << " bytes, got " << actual.size() << ")\n  expected:" << window(expected)
           << "\n  actual:  " << window(actual);
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two checkouts' runs of one test apart.
        std::string name = std::string("zorvane-") + (info ? info->test_suite_name() : "t") + "-" +
                           (info ? info->name() : "x") + "-" + std::to_string(getpid());
        for (char& c : name)
            if (c == '/')
                c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace zorvane::test
