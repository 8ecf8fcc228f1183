#pragma once
// The table control's Qt widget: draws the model (header, row numbers, cells, row and highlight colours,
// fonts) and turns mouse, key and focus events into the control's window messages, so that the control
// itself stays the one place where input has meaning.
#include "platform/libs/dtbl32/table_control.h"

#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <memory>

namespace plat::dtbl {

class TableWidget : public QWidget, public TableView {
    Q_OBJECT

public:
    TableWidget(std::shared_ptr<TableControl> control, QWidget* parent);
    ~TableWidget() override;

    void model_changed() override;
    void place(const Rect& rect) override;
    void set_shown(bool shown) override { setVisible(shown); }
    void window_destroyed() override;

    // The text a cell shows: Windows-1252 text, or a file's name as it is written in a column of names. Reached
    // by name as well (the programs load this library at run time, they never link it).
    Q_INVOKABLE QString shown_text(int row, int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void send(MessageId message, WParam wparam, LParam lparam);
    void sync_rect();

    void sync_scroll_bar();
    static void draw_check_mark(QPainter& p, const QRect& cell, const QColor& colour);
    // True when the desktop finds this table under the event's point (`screen` gets the point).
    bool through_input(const QMouseEvent* e, Point& screen) const;

    std::shared_ptr<TableControl> control_;
    Hwnd hwnd_;
    QScrollBar* scroll_bar_;
    bool pressed_through_input_ = false;
};

// Gives a new table window its widget when its parent window has one (the programs); headless tables
// (no QApplication, or a parent without a widget) have none.
void attach_table_widget(const std::shared_ptr<TableControl>& control, const WindowSpec& spec);

}  // namespace plat::dtbl
