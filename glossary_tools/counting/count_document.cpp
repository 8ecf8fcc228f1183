#include "glossary_tools/counting/count_document.h"

#include "core/minidos/clipboard_cursor.h"
#include "core/program_services.h"
#include "platform/clipboard/clipboard.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/window/clock.h"

namespace qx {

namespace {

constexpr std::size_t kRichEditLimit = 1000000;

bool take_client_rtf(unsigned rtf_format, plat::Hwnd owner, CountTexts& texts)
{
    for (int attempt = 0; attempt < kClipboardAttempts; ++attempt) {
        if (attempt > 0)
            plat::sleep_ms(kClipboardAttemptGapMs);
        if (!plat::is_clipboard_format_available(rtf_format) || !plat::open_clipboard(owner))
            continue;
        Show_Hourglass();
        texts.client_rtf = plat::get_clipboard_data(rtf_format);
        plat::close_clipboard();
        Show_Arrow();
        return texts.client_rtf.has_value();
    }
    return false;
}

}  // namespace

bool Get_Clipboard_Document(bool want_client_rtf, CountTexts& texts)
{
    texts = CountTexts{};
    const unsigned rtf_format = plat::register_clipboard_format(plat::kRichTextFormatName);
    const plat::Hwnd owner = program_services().main_window;
    if (want_client_rtf && !take_client_rtf(rtf_format, owner, texts))
        return false;

    if (!plat::open_clipboard(owner))
        return false;
    Show_Hourglass();
    std::optional<plat::RichText> document;
    if (std::optional<std::string> rtf = plat::get_clipboard_data(rtf_format))
        document = plat::read_rtf(*rtf);
    else if (std::optional<std::string> text = plat::get_clipboard_data(plat::CF_TEXT))
        document = plat::rich_text_from_plain(*text);
    // Read only: the rich edit's own RTF is written here, never through the clipboard, so what the person (or
    // the counting command) put there stays.
    plat::close_clipboard();
    Show_Arrow();
    if (!document)
        return false;

    plat::limit_rich_text(*document, kRichEditLimit);
    texts.plain = plat::plain_text_of(*document);
    // An empty document has nothing to bill; the count reports that nothing was copied.
    if (texts.plain.empty())
        return false;
    texts.rich_rtf = plat::write_rtf(*document);
    return true;
}

}  // namespace qx
