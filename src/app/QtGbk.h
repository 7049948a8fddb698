#pragma once
// The one crossing between the core's GBK texts and the widgets' Unicode.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "base/gbk.h"

namespace zorvane {

// A lone lead byte shows as U+FFFD, so a display never fails.
inline QString FromGbk(const std::string& gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

// The characters of text that have no GBK code, one line each, in Chinese:
// “😀”(U+1F600), with withPlace 第2行第3列: “😀”(U+1F600). At most limit
// are named; "……" says that there are more.
inline QString CharsWithoutGbkText(const QString& text, bool withPlace, std::size_t limit = 10)
{
    const std::vector<CharWithoutGbk> found = FindCharsWithoutGbk(text.toStdString(), limit + 1);
    QStringList lines;
    for (std::size_t i = 0; i < found.size() && i < limit; ++i) {
        const CharWithoutGbk& c = found[i];
        const QString code = QString::number(c.codePoint, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        // A byte that is no UTF-8 at all cannot be shown; it has no code point either.
        QString line = c.codePoint ? QStringLiteral("“%1”(U+%2)").arg(QString::fromStdString(c.utf8), code)
                                   : QStringLiteral("无效的字节");
        if (withPlace)
            line = QStringLiteral("第%1行第%2列: ").arg(c.line).arg(c.column) + line;
        lines << line;
    }
    if (found.size() > limit)
        lines << QStringLiteral("……");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace zorvane
