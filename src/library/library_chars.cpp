#include "library/library_chars.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "base/gbk.h"

namespace zorvane {

namespace {

// One cache entry per possible character: 256 one-byte codes, then every
// lead/trail pair.
constexpr std::size_t kCodeCount = 256 + 128 * 256;

std::size_t CodeIndex(std::string_view c)
{
    const auto b0 = static_cast<unsigned char>(c[0]);
    if (c.size() == 1)
        return b0;
    return 256 + ((static_cast<std::size_t>(b0 - 0x80) << 8) | static_cast<unsigned char>(c[1]));
}

// Keys start with a class byte, so a lone lead byte (which would pair with
// whatever follows it once the library is joined) can only come last.
constexpr char kCharClass = 0x01;
constexpr char kLoneLeadClass = 0x02;

}  // namespace

struct CharCollator::Impl {
    std::unique_ptr<icu::Collator> collator;
    std::vector<std::string> keys = std::vector<std::string>(kCodeCount);
};

CharCollator::CharCollator(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CharCollator::~CharCollator() = default;

Result<std::unique_ptr<CharCollator>> CharCollator::Create()
{
    UErrorCode err = U_ZERO_ERROR;
    auto impl = std::make_unique<Impl>();
    impl->collator.reset(icu::Collator::createInstance(icu::Locale("zh"), err));
    if (U_FAILURE(err) || !impl->collator)
        return Status::Fail(std::string("cannot open ICU's Chinese collator: ") + u_errorName(err));
    // Case is removed by folding before the key is made; the identical level
    // then keeps every other difference (width, control characters that the
    // lower levels ignore), so no two distinct characters are merged.
    impl->collator->setStrength(icu::Collator::IDENTICAL);
    // Chinese collation puts hanzi before Latin; a mixed library reads better
    // in the order of the code page: ASCII first, hanzi (by pinyin) last.
    const int32_t noReorder = UCOL_REORDER_CODE_NONE;
    impl->collator->setReorderCodes(&noReorder, 1, err);
    if (U_FAILURE(err))
        return Status::Fail(std::string("cannot set up ICU's Chinese collator: ") + u_errorName(err));
    return std::unique_ptr<CharCollator>(new CharCollator(std::move(impl)));
}

const std::string& CharCollator::Key(std::string_view c)
{
    std::string& key = impl_->keys[CodeIndex(c)];
    if (!key.empty())
        return key;
    if (c.size() == 1 && static_cast<unsigned char>(c[0]) >= 0x80) {
        key = {kLoneLeadClass, c[0]};
        return key;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(GbkToUtf8(c));
    if (u.countChar32() != 1 || u.char32At(0) == 0xFFFD) {
        // Not a GBK character: keep it apart from all others by its bytes.
        u = icu::UnicodeString(static_cast<UChar32>(0xFFFD));
        for (char b : c)
            u.append(static_cast<UChar32>(0xE000 + static_cast<unsigned char>(b)));
    }
    u.foldCase();
    const int32_t n = impl_->collator->getSortKey(u, nullptr, 0);
    std::string sortKey(static_cast<std::size_t>(std::max(n, 1)), '\0');
    impl_->collator->getSortKey(u, reinterpret_cast<uint8_t*>(sortKey.data()), n);
    if (!sortKey.empty() && sortKey.back() == '\0')
        sortKey.pop_back();  // the terminator
    key.reserve(sortKey.size() + 1);
    key += kCharClass;
    key += sortKey;
    return key;
}

Result<std::vector<std::string>> LibraryCharacters(std::string_view text, const LibraryOrder& order)
{
    if (!order.filter && !order.sort)
        return SplitGbk(text);
    auto created = CharCollator::Create();
    if (!created)
        return created.status();
    CharCollator& collator = **created;

    // A character code is looked at once: its first occurrence either starts
    // a new library character or repeats an equal one (a after A).
    std::vector<std::string> chars;
    std::vector<const std::string*> keys;
    std::vector<bool> codeSeen(kCodeCount);
    std::unordered_set<std::string_view> seen;
    ForEachGbkChar(text, [&](std::size_t at, std::size_t n) {
        const std::string_view c = text.substr(at, n);
        const std::size_t code = CodeIndex(c);
        if (codeSeen[code])
            return;
        codeSeen[code] = true;
        const std::string& key = collator.Key(c);
        if (!seen.insert(key).second)
            return;
        chars.emplace_back(c);
        keys.push_back(&key);
    });
    if (!order.sort)
        return chars;

    std::vector<std::size_t> idx(chars.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return *keys[a] < *keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(chars.size());
    for (std::size_t i : idx)
        sorted.push_back(std::move(chars[i]));
    return sorted;
}

std::vector<BatchRange> CutBatches(const std::vector<std::string>& chars)
{
    std::vector<BatchRange> batches;
    std::size_t begin = 0;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        bytes += chars[i].size();
        if (bytes >= kBatchBytes) {
            batches.push_back({begin, i + 1});
            begin = i + 1;
            bytes = 0;
        }
    }
    if (begin < chars.size())
        batches.push_back({begin, chars.size()});
    return batches;
}

}  // namespace zorvane
