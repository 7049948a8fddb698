#pragma once
// The characters of a library and the batches they are rendered in.
//
// Two characters are equal when ICU's collator finds them equal after case
// folding, so A and a are one character; the same keys order a sorted library
// and decide what is a repeat, so the two can never disagree.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace zorvane {

// A batch ends once it holds this many bytes or more, so it has at most 100
// characters (100 or 101 bytes) and always fits the GlyphTable.
inline constexpr std::size_t kBatchBytes = 100;

struct LibraryOrder {
    bool filter = false;  // keep only the first of equal characters
    bool sort = false;    // ascending; repeats are always dropped then
};

// Collation keys of GBK characters, cached per character code. Chinese
// collation (pinyin for hanzi); case-insensitive; characters that differ in
// anything else than case never compare equal.
class CharCollator {
public:
    // Fails when ICU cannot open the collator.
    static Result<std::unique_ptr<CharCollator>> Create();
    ~CharCollator();

    // Key of one character (1 or 2 bytes): compare keys as byte strings.
    // A lone lead byte sorts after every other character.
    const std::string& Key(std::string_view gbkChar);

private:
    struct Impl;
    explicit CharCollator(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The library characters of a GBK text whose lines are already joined, in
// text order or sorted, repeats dropped as order asks. A lead byte that ends
// the text is a one-byte character. Fails only when the collator cannot open.
Result<std::vector<std::string>> LibraryCharacters(std::string_view gbkText,
                                                   const LibraryOrder& order);

// Consecutive batches of chars, as [begin, end) positions; no empty batch.
struct BatchRange {
    std::size_t begin;
    std::size_t end;
};
std::vector<BatchRange> CutBatches(const std::vector<std::string>& chars);

}  // namespace zorvane
