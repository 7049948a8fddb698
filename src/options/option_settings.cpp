/*
 * Turns the settings file's "Option" section into an OptionSettings and back, and an
 * OptionSettings into the options record for the encoder. Range checks sit on the reading side:
 * LoadOptionSettings replaces out-of-range items and counts, while SaveOptionSettings writes the
 * fields as they are. ToGlyphDataOptions checks the counts, format and name again, since the
 * fields are public and need not come from a load. The affix keys live in one table that both
 * loading and saving walk.
 */
#include "options/option_settings.h"

#include <charconv>

#include "base/settings.h"

namespace zorvane {
namespace {

constexpr const char* kSection = "Option";

// Ties a settings key to a member of Affixes, so one loop can read or write all the affixes.
struct AffixKey {
    const char* key;
    std::string Affixes::*field;
};
// Row order is the order in which SaveOptionSettings sets the keys. Changing a key text makes
// values stored under the old one read as missing.
const AffixKey kAffixKeys[] = {
    {"段前缀", &Affixes::paraprefix},  {"段后缀", &Affixes::parapostfix},
    {"注释前缀", &Affixes::statprefix}, {"注释后缀", &Affixes::statpostfix},
    {"数据前缀", &Affixes::numprefix},  {"数据后缀", &Affixes::numpostfix},
    {"行前缀", &Affixes::lineprefix},   {"行后缀", &Affixes::linepostfix},
    {"行尾缀", &Affixes::postfix},     {"索引前缀", &Affixes::indexprefix},
    {"索引后缀", &Affixes::indexpostfix},
};

// An item index the control cannot show falls back to the default item.
int Item(long value, int items, int def)
{
    // The range is tested on the long, before narrowing: with 4 items, 3 stays 3, while 4 and -1
    // give def.
    return value >= 0 && value < items ? static_cast<int>(value) : def;
}

}  // namespace

int SaneStoredCount(long count)
{
    return count >= 1 && count <= kMaxCount ? static_cast<int>(count) : kDefaultCount;
}

int CountFromText(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // from_chars alone would take "12a" as 12 and "-3" as a number.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
        return kDefaultCount;
    // Nine digits at most give 999999999, which fits even a 32-bit long, so from_chars cannot
    // overflow and its result needs no check. "0012" gives 12; "10000" parses and then becomes 16
    // in SaneStoredCount.
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return SaneStoredCount(value);
}

Affixes FormatPresetAffixes(Preset preset, std::string_view name)
{
    // The 0 is the number base item, fixed here whatever the dialog has selected.
    Affixes a = PresetAffixes(preset, 0, name);
    if (preset == Preset::A51)
        a.numpostfix = "H ";
    return a;
}

Preset PresetOfItem(int formatIndex)
{
    return static_cast<Preset>(Item(formatIndex, kPresetCount, 0));
}

void TakeGenerateFields(GlyphDataOptions& record, const GlyphDataOptions& dialog)
{
    // Must be a copy, taken before the whole Affixes is assigned: a reference would see the
    // dialog's text by the time postfix is put back.
    const std::string postfix = record.affixes.postfix;
    record.mirrordot = dialog.mirrordot;
    record.orderdot = dialog.orderdot;
    record.changeorder = dialog.changeorder;
    record.hexdecdot = dialog.hexdecdot;
    record.affixes = dialog.affixes;
    record.affixes.postfix = postfix;
    record.frame = dialog.frame;
}

GlyphDataOptions OptionSettings::ToGlyphDataOptions(std::string_view dataFile) const
{
    GlyphDataOptions o;
    o.mirrordot = mirrordot;
    o.orderdot = orderdot;
    o.changeorder = changeorder;
    o.hexdecdot = hexdecdot;
    o.affixes = affixes;
    const Preset preset = PresetOfItem(formatIndex);
    const std::string dataName = DataName(IsCIdentifier(name) ? name : "", dataFile);
    o.frame = userdefine ? CustomFrame() : PresetFrameOf(preset, dataName);
    // Runs after the copies above, so what it sets in o wins over them; the counts and switches
    // below are assigned later and come from the settings in every case.
    if (!userdefine && PresetUsesName(preset))
        ApplyPreset(o, preset, dataName);
    o.digicount = SaneStoredCount(digicount);
    o.indexcount = SaneStoredCount(indexcount);
    o.simpformat = simpformat;
    o.shortformat = shortformat;
    o.indexfile = indexfile;
    return o;
}

OptionSettings LoadOptionSettings(const std::string& iniPath)
{
    const SettingsStore ini(iniPath);
    OptionSettings s;
    // Each field is passed as its own default, so the initializers in OptionSettings decide what a
    // missing key reads as.
    const auto i = [&](const char* key, long def) { return ini.GetInt(kSection, key, def); };
    s.top = ini.GetInt32(kSection, "TOP", s.top);
    s.left = ini.GetInt32(kSection, "LEFT", s.left);
    // The field serves twice, for a missing key and for an item out of range: a stored 7 gives 0
    // here, but 1 for orderdot below.
    s.mirrordot = Item(i("点阵格式", s.mirrordot), 2, s.mirrordot);
    s.changeorder = Item(i("取模方式", s.changeorder), 4, s.changeorder);
    s.orderdot = Item(i("取模走向", s.orderdot), 2, s.orderdot);
    s.hexdecdot = Item(i("输出数制", s.hexdecdot), 2, s.hexdecdot);
    s.digicount = SaneStoredCount(i("每行显示数据", s.digicount));
    s.indexcount = SaneStoredCount(i("每行显示索引", s.indexcount));
    s.indexfile = ini.GetBool(kSection, "输出索引文件", s.indexfile);
    s.simpformat = ini.GetBool(kSection, "精简格式", s.simpformat);
    s.shortformat = ini.GetBool(kSection, "紧凑格式", s.shortformat);
    // Colours are 0x00BBGGRR; a stray high byte would reach the panel as alpha.
    s.litcolor = static_cast<std::uint32_t>(i("液晶亮点", s.litcolor)) & 0xFFFFFFu;
    s.darkcolor = static_cast<std::uint32_t>(i("液晶暗点", s.darkcolor)) & 0xFFFFFFu;
    s.lcdpixIndex = Item(i("像素大小", s.lcdpixIndex), kLcdpixItems, kDefaultLcdpixIndex);
    s.userdefine = ini.GetBool(kSection, "自定义格式", s.userdefine);
    // Read before the affixes, because the preset branch below builds them from the name and from
    // hexdecdot.
    s.name = ini.GetString(kSection, "数组名", "");
    if (!IsCIdentifier(s.name))
        s.name.clear();
    // Only one side is read: with userdefine on, formatIndex stays 0; with it off, stored affix
    // keys are ignored.
    if (s.userdefine) {
        // The defaults of the custom edits: note 注释后缀 defaults to a lone quote.
        Affixes def;
        def.statpostfix.assign(1, '"');
        for (const AffixKey& k : kAffixKeys) {
            std::string v = ini.GetString(kSection, k.key, def.*k.field);
            // Longer than the dialog allows: out of range, like any other value.
            s.affixes.*k.field = v.size() <= kMaxAffixBytes ? std::move(v) : def.*k.field;
        }
    } else {
        s.formatIndex = Item(i("输出格式", s.formatIndex), kPresetCount, s.formatIndex);
        s.affixes = PresetAffixes(PresetOfItem(s.formatIndex), s.hexdecdot, DataName(s.name, ""));
    }
    return s;
}

Status SaveOptionSettings(const std::string& iniPath, const OptionSettings& s)
{
    SettingsStore ini(iniPath);
    const auto i = [&](const char* key, long v) { ini.SetInt(kSection, key, v); };
    i("TOP", s.top);
    i("LEFT", s.left);
    i("点阵格式", s.mirrordot);
    i("取模方式", s.changeorder);
    i("取模走向", s.orderdot);
    i("输出数制", s.hexdecdot);
    i("每行显示数据", s.digicount);
    i("每行显示索引", s.indexcount);
    ini.SetBool(kSection, "输出索引文件", s.indexfile);
    ini.SetBool(kSection, "精简格式", s.simpformat);
    ini.SetBool(kSection, "紧凑格式", s.shortformat);
    i("液晶亮点", static_cast<long>(s.litcolor));
    i("液晶暗点", static_cast<long>(s.darkcolor));
    i("像素大小", s.lcdpixIndex);
    ini.SetBool(kSection, "自定义格式", s.userdefine);
    // Mirrors the branch in LoadOptionSettings: what is skipped here is what a load with the same
    // switch does not read.
    if (s.userdefine) {
        for (const AffixKey& k : kAffixKeys)
            ini.SetString(kSection, k.key, s.affixes.*k.field);
    } else {
        i("输出格式", s.formatIndex);
    }
    ini.SetString(kSection, "数组名", s.name);
    return ini.Save();
}

}  // namespace zorvane
