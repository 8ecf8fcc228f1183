#include "platform/richtext/qt/hidden_rich_edit.h"

#include "platform/richtext/qt/rtf_document.h"
#include "platform/richtext/rich_edit_file.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

namespace plat {

void HiddenRichEdit::clear()
{
    document_.clear();
}

void HiddenRichEdit::show(RichText content)
{
    if (limit_ > 0)
        limit_rich_text(content, limit_);
    rich_text_to_document(content, document_);
}

void HiddenRichEdit::load(std::string_view data)
{
    show(plain_mode_ ? rich_text_from_plain(data) : read_rtf(data));
}

bool HiddenRichEdit::load_file(const std::string& path)
{
    // RTF is read from the bytes as they stand (\bin data must keep its length); plain text gets CR LF line ends.
    std::string bytes;
    if (!read_file_bytes(path, bytes))
        return false;
    load(bytes);
    return true;
}

void HiddenRichEdit::paste(std::string_view rich_text, std::string_view plain_text)
{
    if (!plain_mode_ && !rich_text.empty())
        show(read_rtf(rich_text));
    else
        show(rich_text_from_plain(plain_text));
}

std::string HiddenRichEdit::text() const
{
    return plain_text_of(rich_text_from_document(document_));
}

std::string HiddenRichEdit::rtf() const
{
    if (plain_mode_)
        return text();
    return document_to_rtf(document_);
}

}  // namespace plat
