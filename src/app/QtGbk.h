#pragma once
// The one crossing between the core's GBK texts and the widgets' Unicode.

#include <QString>

#include <string>

#include "base/gbk.h"

namespace zorvane {

// A lone lead byte shows as U+FFFD, so a display never fails.
inline QString FromGbk(const std::string& gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

}  // namespace zorvane
