#include "options/glyph_options.h"

namespace zorvane {

Affixes PresetAffixes(Preset preset, int hexdecdot)
{
    Affixes a;
    a.paraprefix.clear();
    a.parapostfix.clear();
    a.statpostfix = "\",";
    if (preset == Preset::A51) {
        a.statprefix = "\"";
        a.numprefix.clear();
        a.lineprefix = "DB ";
        a.linepostfix = ";";
        a.postfix.clear();
    } else {
        a.statprefix = "/*\"";
        a.numpostfix = ",";
        a.lineprefix = "{";
        a.linepostfix = "},";
        a.postfix = "*/";
    }
    ApplyNumberBase(a, preset, hexdecdot);
    return a;
}

void ApplyNumberBase(Affixes& affixes, Preset preset, int hexdecdot)
{
    const bool hex = hexdecdot == 0;
    if (preset == Preset::A51)
        affixes.numpostfix = hex ? "H," : ",";
    else
        affixes.numprefix = hex ? "0x" : "";
}

int SaneCount(int count) { return count < 1 ? 16 : count; }

}  // namespace zorvane
