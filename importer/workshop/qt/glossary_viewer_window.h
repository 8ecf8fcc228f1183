#pragma once
// The Qt window of the "Glossary Viewer": the glossary's text read-only (no wrapping, tab stops every 10 points,
// a bold 12-pixel font) above a 40-pixel status bar with its two panels and "&Close". A plain-text view holds a
// glossary of hundreds of thousands of lines without delay.
#include "importer/workshop/glossary_viewer.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QFrame;

namespace qx::imp {

class GlossaryViewerWindow : public QDialog {
public:
    GlossaryViewerWindow(const GlossaryViewer& viewer, QWidget* owner);

    QPlainTextEdit* text() const { return text_; }
    QLabel* status_panel() const { return status_; }
    QPushButton* close_button() const { return close_; }
    QFrame* status_bar() const { return bar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* text_;
    QFrame* bar_;
    QLabel* first_panel_;
    QLabel* status_;
    QPushButton* close_;
};

}  // namespace qx::imp
