#pragma once
// The one place where the programs' Windows-1252 bytes, and the system's bytes of file names, meet Qt's
// Unicode strings.
#include <QString>
#include <string>
#include <string_view>

namespace plat {

QString to_qstring(std::string_view ansi);
// A text shown in lines: CR LF, a lone CR and a lone LF each end a line (Qt breaks lines only on LF).
QString to_qstring_lines(std::string_view ansi);
// Characters that Windows-1252 cannot hold become '?'.
std::string from_qstring(const QString& text);

// File names and paths are the system's bytes (UTF-8 here), not Windows-1252: these carry them across.
QString path_to_qstring(std::string_view path);
std::string path_from_qstring(const QString& path);

}  // namespace plat
