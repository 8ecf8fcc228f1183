#pragma once
// The main window's invisible rich edit: the one place where rich text is loaded to be turned into plain text
// (the conversion message), where a pasted document gets the rich edit's own RTF (document counting), and where
// a file is read in plain-text mode for its source (count report templates).
//
// Contract:
// - Rich-text mode (the default): load() interprets RTF (a text without the RTF header is taken as plain text);
//   rtf() is the RTF a rich edit writes for the content (rtf_writer.h forms).
// - Plain-text mode: load() takes the bytes as they stand (line ends become CR LF); rtf() gives that text back
//   unchanged, as a rich edit in plain-text mode streams out its text.
// - text() is the window text: paragraphs separated by CR LF. A text limit, when set, cuts what is loaded or
//   pasted after that many characters (a paragraph break counts one).
// - Loading or pasting replaces the content; clear() empties it. Nothing here touches the system clipboard: the
//   caller hands paste() the clipboard's contents.
#include "platform/richtext/rich_text.h"

#include <QTextDocument>
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

class HiddenRichEdit {
public:
    void clear();
    void set_plain_text_mode(bool plain) { plain_mode_ = plain; }
    bool plain_text_mode() const { return plain_mode_; }
    // 0 for no limit.
    void set_text_limit(std::size_t max_chars) { limit_ = max_chars; }

    void load(std::string_view data);
    bool load_file(const std::string& path);
    // What a paste takes from a clipboard: its "Rich Text Format" data in rich-text mode when there is any,
    // else its plain text.
    void paste(std::string_view rich_text, std::string_view plain_text);

    std::string text() const;
    std::string rtf() const;
    QTextDocument& document() { return document_; }

private:
    void show(RichText content);

    QTextDocument document_;
    bool plain_mode_ = false;
    std::size_t limit_ = 0;
};

}  // namespace plat
