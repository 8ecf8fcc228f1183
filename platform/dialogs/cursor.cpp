/*
 * Keeps the last cursor shape in process-wide state and passes each change to an optional backend
 * function. With no backend only the shape is stored.
 */
#include "platform/dialogs/cursor.h"

namespace plat {

namespace {

struct CursorState {
    CursorShape shape = CursorShape::Arrow;
    CursorBackend backend = nullptr;
};

CursorState& state()
{
    static CursorState s;
    return s;
}

}  // namespace

void set_cursor(CursorShape shape)
{
    state().shape = shape;
    if (state().backend)
        state().backend(shape);
}

CursorShape current_cursor()
{
    return state().shape;
}

void set_cursor_backend(CursorBackend backend)
{
    state().backend = backend;
}

}  // namespace plat
