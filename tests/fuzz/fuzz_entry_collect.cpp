// Collecting an entry from arbitrary fields: whatever the short, display and long forms (plain or rich text) and
// the glossary's kind, collecting ends without a crash, and every accepted entry's line parses back to the same
// short form, display form and long form.
#include "core/collections/glossary_entry.h"
#include "core/glossary/glossary_line.h"
#include "core/text/letters.h"
#include "glossary_tools/edits/entry_collect.h"
#include "platform/dialogs/message_box.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string_view take_part(std::string_view& rest)
{
    const auto end = rest.find('\x01');
    std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        qx::Build_Letter_Tables();
        return true;
    }();
    (void)ready;
    if (size < 2)
        return 0;
    const std::uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    qx::EntryTexts in;
    in.kind = flags % 5;
    in.check_typo = (flags & 0x08) != 0;
    in.formatted = (flags & 0x10) != 0;
    in.word_letters = (flags >> 5) & 7;
    in.short_text = std::string(take_part(rest));
    in.display_text = std::string(take_part(rest));
    const std::string long_source(take_part(rest));
    if (in.formatted) {
        // The editor's text is what the rich text shows; its RTF is what the writer makes of it.
        const plat::RichText rich = plat::read_rtf(long_source);
        in.long_text = plat::plain_text_of(rich);
        const std::string rtf = plat::write_rtf(rich);
        in.rtf = [rtf] { return rtf; };
    } else {
        in.long_text = long_source;
    }
    in.command = qx::starts_with_nocase(in.long_text, qx::kCommandPrefix);

    plat::scripted_message_boxes().reset();
    // Answer the formatting question both ways, by the input.
    plat::scripted_message_boxes().push_answer((flags & 0x04) ? plat::ID_YES : plat::ID_NO);
    qx::CollectedEntry out;
    const bool accepted = qx::Collect_Entry_Texts(in, out, [](unsigned id, unsigned box_flags) {
        return plat::message_box(0, std::to_string(id), "Glossary Viewer", box_flags);
    });
    if (!accepted)
        return 0;
    const qx::ParsedLine parsed = qx::Parse_Glossary_Line(out.line);
    if (!qx::is_entry_kind(parsed.kind) || parsed.short_form != out.short_form ||
        parsed.expansion != out.long_form || parsed.display_form != out.display_form)
        std::abort();
    return 0;
}
