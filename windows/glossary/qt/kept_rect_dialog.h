#pragma once
// The shell the glossary dialogs share: F1 asks the program's help routine for the dialog's topic, and once the
// dialog has been placed every move and resize of it while shown is written to the settings.
//
// Contract: the derived dialog reads its rectangle, sets its geometry and then calls `placed()`; rectangles before
// that (the layout's own sizing) are not written.
#include <QDialog>

namespace qx {

class TKeptRectDialog : public QDialog {
public:
    using RectWriter = void (*)(int x, int y, int width, int height);
    TKeptRectDialog(QWidget* parent, int help_topic, RectWriter write_rect);

protected:
    void placed() { placed_ = true; }
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void write_rect();

    int help_topic_;
    RectWriter write_rect_;
    bool placed_ = false;
};

}  // namespace qx
