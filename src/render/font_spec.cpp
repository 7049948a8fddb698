/*
 * Stores a face name as the longest run of leading whole characters that fits.
 */
#include "render/font_spec.h"

#include "base/gbk.h"

namespace zorvane {

void SetFaceName(FontSpec& spec, const std::string& gbkName)
{
    std::string name;
    ForEachGbkChar(gbkName, [&](std::size_t at, std::size_t n) {
        // After one refusal size stays behind at, so no later, shorter character slips in.
        if (name.size() + n <= kMaxFaceNameBytes && name.size() == at)
            name.append(gbkName, at, n);
    });
    spec.faceName = name;
}

}  // namespace zorvane
