#pragma once
// The small rich-edit interface that finding, replacing and printing work on. The editor window's rich edit
// implements it (core/dialogs/qt/text_edit_rich_edit.h adapts a QTextEdit); `TextRichEdit` holds plain text only, for
// code that runs without windows.
//
// Contract:
// - Positions count characters from 0; a paragraph break counts one character ("\n" in `text()`).
// - A selection is [start, end); start == end is the caret alone. `set_selection` clamps both ends to the text.
// - `find` is the control's own search: the first occurrence of the pattern that starts at or after `from` and
//   ends at or before `to` (-1: the end of the text), or -1. Without match case, letters compare as their
//   lower-case forms (Windows-1252); with whole word, the characters on either side of the occurrence must not
//   be letters or digits. An empty pattern is found nowhere.
// - `replace_selection` puts the text in place of the selection; the caret stands after it, nothing selected.
// - `document()` is the Qt text document behind the control, for printing; null when it has none. Only its
//   name is declared here, so the GUI-free code that passes it on needs no Qt.
// - `page_rect()` is the page rectangle the control was given for printing, in pixels; none when unset.
#include "platform/window/messages.h"

#include <optional>
#include <string>
#include <string_view>

class QTextDocument;

namespace qx {

struct FindOptions {
    bool match_case = false;
    bool whole_word = false;
};

class RichEdit {
public:
    virtual ~RichEdit() = default;

    virtual std::string text() const = 0;
    virtual int selection_start() const = 0;
    virtual int selection_end() const = 0;
    virtual void set_selection(int start, int end) = 0;
    virtual void replace_selection(const std::string& text) = 0;
    virtual int find(const std::string& pattern, int from, int to, const FindOptions& options) const;
    virtual QTextDocument* document() { return nullptr; }
    virtual std::optional<plat::Rect> page_rect() const { return std::nullopt; }

    int text_length() const { return static_cast<int>(text().size()); }
    bool has_selection() const { return selection_end() > selection_start(); }
};

// The search every rich edit shares (see `RichEdit::find`).
int Find_Text(std::string_view text, std::string_view pattern, int from, int to, const FindOptions& options);

class TextRichEdit : public RichEdit {
public:
    explicit TextRichEdit(std::string text = {}) : text_(std::move(text)) {}

    std::string text() const override { return text_; }
    int selection_start() const override { return start_; }
    int selection_end() const override { return end_; }
    void set_selection(int start, int end) override;
    void replace_selection(const std::string& text) override;

private:
    std::string text_;
    int start_ = 0;
    int end_ = 0;
};

}  // namespace qx
