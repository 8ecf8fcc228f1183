/*
 * Keeps one function-local WindowServices record; reset assigns a default-constructed, empty one.
 */
#include "windows/program/window_services.h"

namespace qx {

WindowServices& window_services()
{
    static WindowServices services;
    return services;
}

void reset_window_services() { window_services() = WindowServices{}; }

}  // namespace qx
