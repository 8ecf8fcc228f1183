#pragma once
// The one place where the programs' Windows-1252 bytes, and the system's bytes of file names, meet Qt's
// Unicode strings.
#include "platform/text/screen_text.h"

#include <QString>
#include <string>
#include <string_view>

namespace plat {

QString to_qstring(std::string_view ansi);
// A text shown in lines: CR LF, a lone CR and a lone LF each end a line (Qt breaks lines only on LF).
QString to_qstring_lines(std::string_view ansi);
// Characters that Windows-1252 cannot hold become '?'.
std::string from_qstring(const QString& text);
// The characters of `text` that Windows-1252 cannot hold (those `from_qstring` makes '?'), each once, in the order
// they first come; empty when it holds none.
QString unheld_characters(const QString& text);
// Where the first of them starts in `text` (in UTF-16 units, as Qt's positions count), or -1.
qsizetype first_unheld_character(const QString& text);

// File names and paths are the system's bytes (UTF-8 here), not Windows-1252: these carry them across. A name
// shown on its own (a list, a menu item, a combo) goes through `path_to_qstring`; a text around a name is a
// ScreenText (platform/text/screen_text.h).
QString path_to_qstring(std::string_view path);
// A menu item of a text that is not the program's own (a file's name, a text the person typed): an "&" in it is
// shown as itself, never taken for the mark of the item's key, and a control character as a space (a TAB would
// start the item's shortcut column, a line break split the item).
QString menu_item_text(const QString& text);
std::string path_from_qstring(const QString& path);

QString to_qstring(const ScreenText& text);
// A window's title: one line, so each control character of a name in it (a TAB, a line break) shows as a space
// (a title bar would draw it as an unknown character, or break its line).
QString title_to_qstring(const ScreenText& text);
QString title_to_qstring(std::string_view ansi);
// A text shown in lines, as `to_qstring_lines`.
QString to_qstring_lines(const ScreenText& text);
// UTF-8 text shown in lines.
QString utf8_to_qstring_lines(std::string_view utf8);

}  // namespace plat
