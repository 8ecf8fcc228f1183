/*
 * Installs the layer's font-family lookup, which answers by an exact, case-sensitive match against
 * the family list in Qt's font database.
 */
#include "platform/window/qt/font_families.h"

#include "platform/qt/ansi_text.h"
#include "platform/window/gdi.h"

#include <QFontDatabase>
#include <QStringList>

namespace plat {

void use_qt_font_families()
{
    set_font_family_lookup([](std::string_view family) {
        // Case matters here, so "arial" is not found when Qt lists only "Arial".
        return QFontDatabase::families().contains(to_qstring(family), Qt::CaseSensitive);
    });
}

}  // namespace plat
