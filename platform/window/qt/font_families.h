#pragma once
// The programs' font-family lookup: `plat::font_family_exists` answers from Qt's font database once this is
// installed (after the QApplication exists). Tests leave it out, so their answers do not depend on the
// fonts of the machine.
namespace plat {

void use_qt_font_families();

}  // namespace plat
