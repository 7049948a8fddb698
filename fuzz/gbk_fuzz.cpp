// Fuzz target of the GBK boundary: the character rule and both conversions.
// The input is taken once as GBK bytes and once as UTF-8 text.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_util.h"
#include "render/font_spec.h"
#include "base/gbk.h"

namespace {

using zorvane::fuzz::Check;

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != s.npos; }

void CheckSplit(std::string_view gbk)
{
    const std::vector<std::string> chars = zorvane::SplitGbk(gbk);
    std::size_t at = 0;
    std::size_t visits = 0;
    zorvane::ForEachGbkChar(gbk, [&](std::size_t offset, std::size_t n) {
        Check(visits < chars.size() && offset == at && chars[visits].size() == n, "split and walk differ");
        ++visits;
        at += n;
    });
    Check(visits == chars.size() && at == gbk.size(), "the walk does not cover the text");

    // Two bytes exactly when a lead byte has a byte after it; the longest
    // run of whole characters within 31 bytes is a face name.
    std::size_t pos = 0;
    std::size_t faceBytes = 0;
    bool faceFull = false;
    for (const std::string& c : chars) {
        const bool lead = static_cast<unsigned char>(gbk[pos]) >= 0x80;
        Check(c.size() == (lead && pos + 1 < gbk.size() ? 2u : 1u), "a character has the wrong length");
        Check(gbk.substr(pos, c.size()) == c, "the characters do not make up the text");
        pos += c.size();
        if (!faceFull && faceBytes + c.size() <= zorvane::kMaxFaceNameBytes)
            faceBytes += c.size();
        else
            faceFull = true;
    }
    Check(zorvane::LastGbkCharLength(gbk) == (chars.empty() ? 0 : chars.back().size()),
          "LastGbkCharLength disagrees with SplitGbk");
    Check(zorvane::FitsInputBox(gbk) == (gbk.size() <= zorvane::kMaxTextBytes), "FitsInputBox");

    zorvane::FontSpec spec;
    zorvane::SetFaceName(spec, std::string(gbk));
    Check(spec.faceName == gbk.substr(0, faceBytes), "SetFaceName is not the whole characters within 31 bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckSplit(bytes);

    // GBK -> UTF-8 never fails; what it gives back converts to GBK again, and
    // that GBK is stable under a second round.
    const std::string utf8 = zorvane::GbkToUtf8(bytes);
    auto gbk = zorvane::Utf8ToGbk(utf8);
    if (!Contains(utf8, "\xEF\xBF\xBD")) {
        Check(gbk.ok(), "GBK turned into UTF-8 does not convert back");
        Check(zorvane::GbkToUtf8(*gbk) == utf8, "GBK -> UTF-8 -> GBK -> UTF-8 changes the text");
        Check(gbk->size() == bytes.size(), "a GBK round trip changes the length");
    }

    // UTF-8 -> GBK either fails with a message or round-trips.
    auto fromUtf8 = zorvane::Utf8ToGbk(bytes);
    if (!fromUtf8) {
        Check(!fromUtf8.message().empty(), "a failed conversion has no message");
        return 0;
    }
    CheckSplit(*fromUtf8);
    const std::string back = zorvane::GbkToUtf8(*fromUtf8);
    auto again = zorvane::Utf8ToGbk(back);
    Check(again.ok() && *again == *fromUtf8, "UTF-8 -> GBK -> UTF-8 -> GBK changes the bytes");
    return 0;
}
