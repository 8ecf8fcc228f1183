#pragma once
// The one place where the programs' Windows-1252 bytes meet Qt's Unicode strings.
#include <QString>
#include <string>
#include <string_view>

namespace plat {

QString to_qstring(std::string_view ansi);
// A text shown in lines: CR LF, a lone CR and a lone LF each end a line (Qt breaks lines only on LF).
QString to_qstring_lines(std::string_view ansi);
// Characters that Windows-1252 cannot hold become '?'.
std::string from_qstring(const QString& text);

}  // namespace plat
