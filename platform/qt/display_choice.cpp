/*
 * Chooses Qt's offscreen platform when no display is named, by setting QT_QPA_PLATFORM for the
 * QApplication to read.
 */
#include "platform/qt/display_choice.h"

#include <cstdlib>

namespace plat {

namespace {

bool names_something(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

bool use_offscreen_without_display()
{
    if (names_something("DISPLAY") || names_something("WAYLAND_DISPLAY") || names_something("QT_QPA_PLATFORM"))
        return false;
    // The overwrite flag 1 replaces an empty existing value.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}

}  // namespace plat
