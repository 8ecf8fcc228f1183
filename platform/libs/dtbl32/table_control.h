#pragma once
// The table control's message handling over its model: every message of the control's interface
// (dtbl32.h), the mouse, key and focus messages that a view (or a test) sends it, and the notifications to
// the parent. GUI-free: the Qt view only draws the model and forwards input as window messages.
#include "platform/libs/dtbl32/table_model.h"
#include "platform/window/window.h"

namespace plat::dtbl {

// What the control asks of the widget that shows it.
class TableView {
public:
    virtual ~TableView() = default;
    virtual void model_changed() = 0;
    virtual void place(const Rect& rect) = 0;
    virtual void set_shown(bool shown) = 0;
    virtual void window_destroyed() = 0;
};

class TableControl {
public:
    TableControl(Hwnd self, Hwnd parent);

    LResult handle(MessageId message, WParam wparam, LParam lparam);

    TableModel& model() { return model_; }
    const TableModel& model() const { return model_; }
    Hwnd handle_of_window() const { return self_; }
    void set_view(TableView* view) { view_ = view; }

private:
    LResult handle_row_message(MessageId message, WParam wparam, LParam lparam);
    LResult handle_look_message(MessageId message, WParam wparam, LParam lparam);
    LResult handle_input(MessageId message, WParam wparam, LParam lparam);
    void click(LParam point, std::uint16_t code);
    void move_cursor(int row);
    void notify(std::uint16_t code);
    void changed();
    int target_row() const;  // the selected row when it exists, else -1

    Hwnd self_;
    Hwnd parent_;
    TableModel model_;
    TableView* view_ = nullptr;
};

}  // namespace plat::dtbl
