#pragma once
// The program's mouse cursor for long loops that run without handling messages.
//
// Contract: `set_cursor(shape)` takes effect at once; `current_cursor()` tells the last shape set (tests read it).
// The programs install the Qt backend (platform/qt/cursor_qt.h), which shows the shape over every window.
namespace plat {

enum class CursorShape { Arrow, Wait };

void set_cursor(CursorShape shape);
CursorShape current_cursor();

using CursorBackend = void (*)(CursorShape);
// nullptr: only remember the shape.
void set_cursor_backend(CursorBackend backend);

}  // namespace plat
