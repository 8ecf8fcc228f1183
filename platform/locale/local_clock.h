#pragma once
// The local date and time of the calendar ("today", "now"). Tests set a fixed moment so that no result
// depends on the wall clock.
#include "platform/locale/locale_formats.h"

namespace plat {

// Now, in the local time zone; the moment set for tests when one is set.
LocalDateTime local_now();

// Freezes local_now() at `moment` until clear_local_now() returns it to the system clock.
void set_local_now(const LocalDateTime& moment);
void clear_local_now();

}  // namespace plat
