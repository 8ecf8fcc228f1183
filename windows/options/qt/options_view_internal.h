#pragma once
// Small helpers the options dialog and its page builders share: colour conversions between the stored
// COLORREF values and Qt, and Latin-1 captions.
#include "platform/window/gdi.h"

#include <QColor>
#include <QString>

namespace qx {

inline QColor qcolor(plat::ColorRef c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
inline plat::ColorRef colorref(const QColor& c)
{
    return plat::ColorRef(c.red()) | (plat::ColorRef(c.green()) << 8) | (plat::ColorRef(c.blue()) << 16);
}

inline QString q(const char* text) { return QString::fromLatin1(text); }

}  // namespace qx
