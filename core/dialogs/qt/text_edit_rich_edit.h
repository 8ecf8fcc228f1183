#pragma once
// The rich-edit interface (core/dialogs/rich_edit.h) over a QTextEdit: what the editor window hands to the find,
// replace and print routines.
//
// Contract: positions are the document's cursor positions (a paragraph break counts one, as in `text()`, which
// holds one character for each position: "?" for one Windows-1252 cannot hold); the edit must outlive the adapter. The page rectangle is unset until `set_page_rect`.
#include "core/dialogs/rich_edit.h"

class QTextEdit;

namespace qx {

class TextEditRichEdit : public RichEdit {
public:
    explicit TextEditRichEdit(QTextEdit* edit) : edit_(edit) {}

    std::string text() const override;
    int selection_start() const override;
    int selection_end() const override;
    void set_selection(int start, int end) override;
    void replace_selection(const std::string& text) override;
    QTextDocument* document() override;
    std::optional<plat::Rect> page_rect() const override { return page_rect_; }
    void set_page_rect(std::optional<plat::Rect> rect) { page_rect_ = rect; }

private:
    QTextEdit* edit_;
    std::optional<plat::Rect> page_rect_;
};

}  // namespace qx
