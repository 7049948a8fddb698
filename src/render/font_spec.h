#pragma once
// The font description used for every glyph. Fields and order follow the
// classic LOGFONT record the program's users know from their own tools.

#include <cstdint>
#include <string>

namespace zorvane {

inline constexpr std::size_t kMaxFaceNameBytes = 31;

// Sizes are given for double-byte characters; a single-byte character is
// half as wide (an odd width loses its last dot). The 字宽 box, a locked
// size and a decoded glyph all follow this.
inline int SingleByteWidth(int doubleByteWidth) { return doubleByteWidth / 2; }

struct FontSpec {
    std::int32_t height = 16;     // character cell height in pixels; 0 = default
    std::int32_t width = 8;       // average single-byte width; 0 = natural width
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;    // > 550 draws bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charset = 0;     // 134 for a double-byte glyph, 1 otherwise
    std::uint8_t outPrecision = 4;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 2;
    std::uint8_t pitchAndFamily = 1;
    std::string faceName = "\xCB\xCE\xCC\xE5";  // 宋体 in GBK

    // Not part of the record: a font file chosen directly (command line), used
    // instead of looking faceName up; faceIndex picks a face of a collection.
    std::string fontFile;
    int faceIndex = 0;

    bool bold() const { return weight > 550; }
};

// Sets faceName from GBK text, cut to 31 bytes without splitting a character.
void SetFaceName(FontSpec& spec, const std::string& gbkName);

}  // namespace zorvane
