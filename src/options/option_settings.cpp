#include "options/option_settings.h"

#include "app/settings.h"

namespace zorvane {
namespace {

constexpr const char* kSection = "Option";

struct AffixKey {
    const char* key;
    std::string Affixes::*field;
};
const AffixKey kAffixKeys[] = {
    {"段前缀", &Affixes::paraprefix},  {"段后缀", &Affixes::parapostfix},
    {"注释前缀", &Affixes::statprefix}, {"注释后缀", &Affixes::statpostfix},
    {"数据前缀", &Affixes::numprefix},  {"数据后缀", &Affixes::numpostfix},
    {"行前缀", &Affixes::lineprefix},   {"行后缀", &Affixes::linepostfix},
    {"行尾缀", &Affixes::postfix},
};

}  // namespace

GlyphDataOptions OptionSettings::ToGlyphDataOptions() const
{
    GlyphDataOptions o;
    o.mirrordot = mirrordot;
    o.orderdot = orderdot;
    o.changeorder = changeorder;
    o.hexdecdot = hexdecdot;
    o.affixes = affixes;
    o.digicount = SaneCount(static_cast<int>(digicount));
    o.indexcount = SaneCount(static_cast<int>(indexcount));
    o.simpformat = simpformat;
    o.shortformat = shortformat;
    o.indexfile = indexfile;
    return o;
}

OptionSettings LoadOptionSettings(const std::string& iniPath)
{
    const SettingsStore ini(iniPath);
    OptionSettings s;
    const auto i = [&](const char* key, long def) { return ini.GetInt(kSection, key, def); };
    s.top = static_cast<int>(i("TOP", s.top));
    s.left = static_cast<int>(i("LEFT", s.left));
    s.mirrordot = static_cast<int>(i("点阵格式", s.mirrordot));
    s.changeorder = static_cast<int>(i("取模方式", s.changeorder));
    s.orderdot = static_cast<int>(i("取模走向", s.orderdot));
    s.hexdecdot = static_cast<int>(i("输出数制", s.hexdecdot));
    s.digicount = i("每行显示数据", s.digicount);
    s.indexcount = i("每行显示索引", s.indexcount);
    s.indexfile = ini.GetBool(kSection, "输出索引文件", s.indexfile);
    s.simpformat = ini.GetBool(kSection, "精简格式", s.simpformat);
    s.shortformat = ini.GetBool(kSection, "紧凑格式", s.shortformat);
    s.litcolor = static_cast<std::uint32_t>(i("液晶亮点", s.litcolor));
    s.darkcolor = static_cast<std::uint32_t>(i("液晶暗点", s.darkcolor));
    s.lcdpixIndex = static_cast<int>(i("像素大小", s.lcdpixIndex));
    s.userdefine = ini.GetBool(kSection, "自定义格式", s.userdefine);
    if (s.userdefine) {
        // The defaults of the custom edits: note 注释后缀 defaults to a lone quote.
        Affixes def;
        def.statpostfix.assign(1, '"');
        for (const AffixKey& k : kAffixKeys)
            s.affixes.*k.field = ini.GetString(kSection, k.key, def.*k.field);
    } else {
        s.formatIndex = static_cast<int>(i("输出格式", s.formatIndex));
        if (s.formatIndex == 0 || s.formatIndex == 1)
            s.affixes = PresetAffixes(static_cast<Preset>(s.formatIndex), s.hexdecdot == 1 ? 1 : 0);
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
    if (s.userdefine) {
        for (const AffixKey& k : kAffixKeys)
            ini.SetString(kSection, k.key, s.affixes.*k.field);
    } else {
        i("输出格式", s.formatIndex);
    }
    return ini.Save();
}

}  // namespace zorvane
