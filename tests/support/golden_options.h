/*
 * Turns parsed key-value pairs into glyph data options and header info in one call. A missing
 * numeric key leaves the caller's value in place, while a missing preset, name, face or style flag
 * takes a fixed default. The preset is applied before the affix keys, so an affix given in the map
 * has the last word.
 */
#pragma once
// Glyph data options of a golden folder's options.txt (key=value lines), read
// the same way by every golden test.

#include <map>
#include <string>

#include "encode/layout.h"
#include "options/glyph_options.h"
#include "base/gbk.h"

namespace zorvane::test {

inline void ApplyGoldenOptions(std::map<std::string, std::string> kv, GlyphDataOptions& o,
                               HeaderInfo& header)
{
    // A value that does not start with a number makes std::stoi throw, so a malformed entry cannot
    // pass as the default.
    const auto num = [&](const char* k, int def) { return kv.count(k) ? std::stoi(kv[k]) : def; };
    o.mirrordot = num("mirrordot", o.mirrordot);
    o.orderdot = num("orderdot", o.orderdot);
    o.changeorder = num("changeorder", o.changeorder);
    o.hexdecdot = num("hexdecdot", o.hexdecdot);
    o.digicount = num("digicount", o.digicount);
    o.indexcount = num("indexcount", o.indexcount);
    o.simpformat = num("simpformat", o.simpformat) != 0;
    o.shortformat = num("shortformat", o.shortformat) != 0;
    ApplyPreset(o, PresetFromKey(kv["preset"]).value_or(Preset::A51), kv.count("name") ? kv["name"] : "font");
    // Pairs a key with a pointer to the member it sets, so a further affix needs one more row here
    // and no other code.
    const std::pair<const char*, std::string Affixes::*> affixes[] = {
        {"paraprefix", &Affixes::paraprefix},   {"parapostfix", &Affixes::parapostfix},
        {"statprefix", &Affixes::statprefix},   {"statpostfix", &Affixes::statpostfix},
        {"numprefix", &Affixes::numprefix},     {"numpostfix", &Affixes::numpostfix},
        {"lineprefix", &Affixes::lineprefix},   {"linepostfix", &Affixes::linepostfix},
        {"postfix", &Affixes::postfix},         {"indexprefix", &Affixes::indexprefix},
        {"indexpostfix", &Affixes::indexpostfix},
    };
    for (const auto& [key, field] : affixes)
        if (kv.count(key))
            o.affixes.*field = Gbk(kv[key]);
    header.graphicsMode = num("graphics", 0) != 0;
    header.faceName = Gbk(kv.count("face") ? kv["face"] : "宋体");
    header.italic = num("italic", 0) != 0;
    header.bold = num("bold", 0) != 0;
    header.underline = num("underline", 0) != 0;
}

}  // namespace zorvane::test
