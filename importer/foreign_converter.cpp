/*
 * Converts a foreign glossary file into a Quillex glossary. Run_Foreign_Converter loads the source
 * into the converter's stream, checks and skips its header, and reads entries one by one.
 * Normalise_Entry turns each entry's raw texts into the short form, display form and expansion.
 * Entries that pass are gathered, inserted at once and written as the target file. Per-run results
 * (left_out, damaged, failure) live on the converter and are handed to import_state() when the
 * write succeeds.
 */
#include "importer/foreign_converter.h"

#include "core/glossary_entry.h"
#include "core/letters.h"
#include "core/text/text_routines.h"
#include "importer/import_state.h"
#include "importer/importer_boxes.h"

#include <new>

namespace qx::imp {

namespace {

bool short_form_char(unsigned char c)
{
    return c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

void fail(const foreignConverterT& converter, const char* text)
{
    QuietMessageBox(converter.owner, text, converter.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

}  // namespace

bool foreignConverterT::Normalise_Entry()
{
    short_form.clear();
    // Each character is folded first, and a '+' after folding becomes '-'. Characters outside the
    // allowed set are dropped rather than replaced, and characters past kMaxShortForm are dropped
    // too.
    for (char raw : raw_short_form) {
        auto c = fold_char(static_cast<unsigned char>(raw));
        if (c == '+')
            c = '-';
        if (short_form_char(c) && short_form.size() < static_cast<std::size_t>(kMaxShortForm))
            short_form += static_cast<char>(c);
    }
    // A display form stands inside the entry's line like the expansion: its line breaks become pilcrows too.
    display_form = raw_display_form;
    Strip_Lf(display_form);
    Cr_To_Pilcrow(display_form);
    if (display_form.size() > static_cast<std::size_t>(kMaxDisplayForm))
        display_form.resize(static_cast<std::size_t>(kMaxDisplayForm));
    expansion = raw_expansion;
    Strip_Lf(expansion);
    Cr_To_Pilcrow(expansion);
    // The limit applies after the pilcrow conversion. An entry over it keeps its short form in
    // left_out for the completion message and is refused.
    if (expansion.size() > static_cast<std::size_t>(kMaxExpansion)) {
        left_out.push_back(short_form);
        expansion.clear();
        return false;
    }
    return true;
}

bool Run_Foreign_Converter(foreignConverterT& converter, const std::string& source, const std::string& target)
{
    converter.source = source;
    converter.target = target;
    // Every failure box of this run uses this caption.
    converter.caption = "Converting " + converter.Kind_Name() + " File: " + source;
    // The converter may be reused, so results from an earlier run are cleared before anything can
    // fail.
    converter.left_out.clear();
    converter.damaged.clear();
    converter.failure = ForeignFailure::None;
    Start_Records();
    if (!converter.stream.Load_From_File(source)) {
        fail(converter, "Error opening file");
        converter.failure = ForeignFailure::Source_Unreadable;
        return false;
    }
    if (!converter.Check_Header()) {
        fail(converter, "Incorrect file format. Conversion failed.");
        converter.failure = ForeignFailure::Bad_Header;
        return false;
    }
    try {
        // Only an allocation failure is caught here; it becomes Glossary_Not_Created.
        converter.glossary = std::make_unique<glossaryT>(target, 0);
    } catch (const std::bad_alloc&) {
        fail(converter, "Failed to create Quillex glossary");
        converter.failure = ForeignFailure::Glossary_Not_Created;
        return false;
    }
    converter.Skip_Header();
    // Gathered and sorted in one go: inserting each at its sorted place would move the whole list every time.
    std::vector<pairT> entries;
    while (converter.stream.Get_Pos() < converter.stream.Get_Size()) {
        const std::int64_t before = converter.stream.Get_Pos();
        // When Read_Entry gives false, the entry is skipped, but the progress check below still
        // runs.
        const bool entry = converter.Read_Entry();
        if (entry && converter.Normalise_Entry()) {
            // A short form needs two characters; a one-character expansion will do here.
            const std::string& short_form = converter.short_form;
            // The empty case is tested before the one-character case. For example, an empty short
            // form records kShortFormEmpty, not kExpansionEmpty.
            const char* reason = short_form.empty()                        ? kShortFormEmpty
                                 : short_form.size() == 1                  ? kShortFormOneCharacter
                                 : converter.expansion.empty()             ? kExpansionEmpty
                                                                           : nullptr;
            if (reason)
                import_state().records.Add(reason);
            else
                entries.emplace_back(converter.short_form, converter.expansion, converter.display_form, -1);
        }
        // Stops a reader that consumed no bytes from looping forever on the same position.
        if (converter.stream.Get_Pos() == before)
            break;
    }
    converter.glossary->phrases->Insert_All(std::move(entries));
    const bool written = Write_Converted_Glossary(*converter.glossary, std::nullopt, converter.glossary->path);
    if (written) {
        ImportState& state = import_state();
        state.left_out = LeftOutEntries{target, converter.left_out};
        state.written_file = target;
        state.written_entries = static_cast<std::size_t>(converter.glossary->phrases->Count());
        QuietMessageBox(converter.owner, Conversion_Done_Text(target) + Damaged_Entries_Note(converter.damaged),
                        kImporterCaption, plat::MB_OK);
    } else {
        converter.failure = ForeignFailure::Save_Failed;
    }
    // After a save, whether it succeeded or failed, the glossary is released and the stream
    // emptied.
    converter.glossary.reset();
    converter.stream.Clear();
    return written;
}

}  // namespace qx::imp
