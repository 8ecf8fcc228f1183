/*
 * Builds a glossary from a plain-text source in one of three modes, chosen through the
 * program-wide short-forms state. Build_Text_Glossary loads the source into the shared
 * import_state().input and makes it plain text, then runs the matching pass. Each pass pulls lines
 * with Next_Text_Line and leaves the entry text in line_buffer or entry_buffer for add_line_entry
 * and the glossary calls. Afterwards it weighs the counted records and written entries, saves, and
 * commits the run's files. The Import_ entry points only set the mode before calling it.
 */
#include "importer/tables/text_imports.h"

#include "core/minidos/file_routines.h"
#include "importer/kernel/build_short_form.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/tables/glossary_target.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/run_files.h"
#include "importer/tables/text_lines.h"
#include "importer/tables/titles.h"
#include "platform/dialogs/cursor.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <memory>

namespace qx::imp {

namespace {

// Joins the lines of one address block inside its entry; Read_Address_Blocks appends one after
// each line and drops the last unless End_With_Line_Break is set.
constexpr char kPilcrow = '\xB6';

// Drops only spaces at both ends, not tabs: "  ab c  " has first 2 and last 5, so length 5 - 2 + 1
// = 4 gives "ab c"; a text of spaces gives an empty view.
std::string_view trim_blanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view without_trailing_blanks(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// The line buffer as a word or a phrase entry, as a line of a word list.
void add_line_entry(TGlossary& glossary)
{
    // Reads the entry text from the shared line buffer, so callers must put it there first;
    // whether an entry was added is passed on to Count_Unmade_Entry.
    const bool added = Has_Blank(import_state().line_buffer) ? Add_Phrase_Entry(&glossary) : Add_Word_Entry(&glossary);
    Count_Unmade_Entry(glossary, added);
}

// A text source is text: one that holds a NUL byte is no list of words (an executable, an image) and is refused
// whole; any other control character but TAB, CR and LF would break a glossary line and becomes a space.
bool make_plain_text(TTextStream& input)
{
    if (!Make_Glossary_Text(input, false))
        return false;
    // Only the first Get_Size() bytes of the stream's storage are its text, so every scan is cut
    // to that length.
    const std::string_view bytes = input.Bytes().substr(0, static_cast<std::size_t>(input.Get_Size()));
    if (bytes.find('\0') != std::string_view::npos)
        return false;
    auto is_control = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n';
    };
    if (std::none_of(bytes.begin(), bytes.end(), is_control))
        return true;
    std::string text(bytes);
    std::replace_if(text.begin(), text.end(), is_control, ' ');
    input.Clear();
    input.Write(text);
    input.Seek_To(0);
    return true;
}

// The whole address import runs on the window thread; these are the dialog's choices of the last import.
void take_choices(const TBuildShort_Form& form)
{
    ShortFormsState& state = short_forms_state();
    state.End_With_Line_Break = form.trailing_checked;
    state.Ignore_Titles = form.titles_checked;
    // The builder is replaced only when a choice is checked; otherwise the one from an earlier
    // import, or the initials default, stays.
    if (const auto choice = form.First_Checked())
        state.Short_Builder = Line_Builder_For(*choice);
    state.Address_As_Word_Entry = form.Radio_Checked(ShortFormChoice::Word_Entry);
}

// Declared in Build_Text_Glossary only after the buffers are allocated, so on every later return
// and on an exception the input stream is dropped and the buffers freed.
struct FreeTextImport {
    ~FreeTextImport()
    {
        import_state().input.reset();
        Free_Conversion_Buffers();
    }
};

}  // namespace

ShortFormsState& short_forms_state()
{
    static ShortFormsState state;
    return state;
}

void reset_short_forms_state()
{
    short_forms_state() = ShortFormsState();
}

std::string Formula_Short(std::string_view text)
{
    // Everything before the first "=" (the whole text when there is none) goes to
    // Append_Short_Chars, which picks the characters kept.
    std::string short_form;
    Append_Short_Chars(text.substr(0, text.find('=')), short_form);
    return short_form;
}

std::string Formula_Expansion(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {};
    text.remove_prefix(equals + 1);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, kMaxEntryText));
}

std::size_t Trim_Address_Line(std::string_view line)
{
    // Commas count as blanks at the end: in "Smith, Ann, ," the last kept character is at index 9,
    // so 10 is returned; a line of only spaces and commas gives 0, the block separator.
    const std::size_t last = line.find_last_not_of(" ,");
    return last == std::string_view::npos ? 0 : last + 1;
}

bool Read_Text_Lines(TGlossary& glossary, const std::string& source)
{
    ImportState& s = import_state();
    while (Next_Text_Line()) {
        // A line of spaces and tabs is blank, as in every text list.
        const std::string_view line = trim_blanks(s.line_buffer);
        if (Blank_Text(line))
            continue;
        // Counted before the entry is tried, so a line that makes no entry still counts as a whole
        // record for the refusal check.
        ++s.whole_records;
        // The trimmed view points into line_buffer, so it is copied into a new string before being
        // assigned back.
        s.line_buffer = std::string(line);
        add_line_entry(glossary);
    }
    // Next_Text_Line returns false only at the end of the input, so the pass's result is that of
    // adding the title section.
    return Add_Title_Section(&glossary, source);
}

bool Read_Formula_Lines(TGlossary& glossary, const std::string& source)
{
    ImportState& s = import_state();
    while (Next_Text_Line()) {
        // line views line_buffer, so the short form and expansion are taken from it before
        // line_buffer is overwritten below.
        const std::string_view line = without_trailing_blanks(s.line_buffer);
        if (line.find('=') == std::string_view::npos) {
            if (!Blank_Text(line))
                s.records.Add(kNoFormula);
            continue;
        }
        ++s.whole_records;
        const std::string short_form = Formula_Short(line);
        s.entry_buffer = Formula_Expansion(line);
        // The expansion also goes into line_buffer, since add_line_entry reads the entry text from
        // there.
        s.line_buffer = s.entry_buffer;
        const std::string& expansion = s.entry_buffer;
        if (expansion.empty()) {
            s.records.Add(kExpansionEmpty);
            continue;
        }
        if (!s.Keep_Abbreviations) {
            if (Is_Single_Word(expansion) || Has_Blank(expansion))
                add_line_entry(glossary);
            else
                s.records.Add(kNoShortFormMade);
            continue;
        }
        // "a=apple" has a one-character short form and a single-word expansion, so it becomes a
        // word entry; kShortFormEmpty is noted only when the word is refused and the short form
        // was empty.
        if (short_form.size() < 2 && Is_Single_Word(expansion)) {
            if (!glossary.AddWord(kKitCount, short_form, expansion) && short_form.empty())
                s.records.Add(kShortFormEmpty);
        } else if (const char* reason = Too_Short(short_form, expansion)) {
            s.records.Add(reason);
        } else {
            glossary.AddPhrase(kKitWeight, kKitCount, expansion, short_form);
        }
    }
    return Add_Title_Section(&glossary, source);
}

bool Read_Address_Blocks(TGlossary& glossary, const std::string& source)
{
    ImportState& s = import_state();
    const ShortFormsState& state = short_forms_state();
    std::string first_line;
    std::string short_form;
    while (Next_Text_Line()) {
        const std::size_t length = Trim_Address_Line(s.line_buffer);
        if (length == 0)
            continue;
        ++s.whole_records;
        first_line.assign(s.line_buffer, 0, length);
        s.entry_buffer = first_line;
        // entry_buffer holds the first line only while the short form is built; removing titles
        // there changes the short form, but not the entry, which is rebuilt from first_line below.
        if (state.Ignore_Titles)
            Remove_Titles(s.entry_buffer, state.titles);
        state.Short_Builder(s.entry_buffer, short_form);
        s.entry_buffer = first_line;
        s.entry_buffer += kPilcrow;
        // lines counts the block's lines read, the first included; the line that makes it eleven
        // is already read when the loop breaks, so it is lost.
        for (std::size_t lines = 1; Next_Text_Line();) {
            if (++lines > kMaxAddressLines)
                break;  // the eleventh line is dropped with the block's end
            const std::size_t next = Trim_Address_Line(s.line_buffer);
            // A line that would bring the entry to kMaxAddressEntry ends the block and is dropped:
            // 19,990 bytes plus a line trimmed to 10 reaches 20,000.
            if (next == 0 || s.entry_buffer.size() + next >= kMaxAddressEntry)
                break;
            s.entry_buffer += s.line_buffer;
            s.entry_buffer += kPilcrow;
        }
        if (!state.End_With_Line_Break)
            s.entry_buffer.pop_back();
        if (state.Address_As_Word_Entry) {
            // As a word entry only the first line is kept, and the short form is cut to at most
            // one character: "Jd" becomes "J".
            short_form.resize(std::min<std::size_t>(short_form.size(), 1));
            glossary.AddWord(kKitCount, short_form, first_line);
        } else if (short_form.size() >= 2 && s.entry_buffer.size() >= 2) {
            glossary.AddPhrase(kKitWeight, kKitCount, s.entry_buffer, short_form);
        }
    }
    return Add_Title_Section(&glossary, source);
}

ConversionResult Build_Text_Glossary(const std::string& source, const std::string& target)
{
    ConversionResult result;
    if (!Alloc_Conversion_Buffers()) {
        result.reason = NotWrittenReason::No_Buffers;
        return result;
    }
    ImportState& s = import_state();
    const FreeTextImport free_at_end;
    Run_Files files(source);
    Start_Records();
    s.input = std::make_unique<TTextStream>();
    if (!s.input->Load_From_File(source)) {
        QuietMessageBox(0, Opening_Error_Text(source), plat::shown_name(source),
                        plat::MB_OK | plat::MB_ICONEXCLAMATION);
        result.reason = NotWrittenReason::Source_Unreadable;
        return result;
    }
    if (!make_plain_text(*s.input)) {
        QuietMessageBox(0, kNotATextFile, plat::shown_name(source), plat::MB_OK | plat::MB_ICONEXCLAMATION);
        result.reason = NotWrittenReason::Bad_Header;
        return result;
    }
    // A text of blank lines is a list of none; any other text must yield a whole record (a line of a word list, a
    // formula, an address), or it is no list of its kind.
    const bool empty_list = Blank_Text(s.input->Bytes().substr(0, static_cast<std::size_t>(s.input->Get_Size())));
    plat::set_cursor(plat::CursorShape::Wait);
    ShortFormsState& state = short_forms_state();
    state.titles.clear();
    Load_Titles(state.titles);
    try {
        TGlossary glossary;
        glossary.Init(target);
        bool read = false;
        bool condensed = false;
        // condensed picks how the glossary is saved: always for addresses, for formulas only when
        // Keep_Abbreviations is set, never for lines.
        switch (state.import_mode) {
        case TextImportMode::Lines:
            read = Read_Text_Lines(glossary, source);
            break;
        case TextImportMode::Formulas:
            read = Read_Formula_Lines(glossary, source);
            condensed = s.Keep_Abbreviations;
            break;
        case TextImportMode::Addresses:
            read = Read_Address_Blocks(glossary, source);
            condensed = true;
            break;
        }
        const std::size_t whole = s.whole_records;
        // Refusal is weighed on the whole records the pass counted, and only when the pass
        // succeeded; the arrow cursor is restored before the message box.
        if (read && Refused_Source(whole, {}, empty_list)) {
            plat::set_cursor(plat::CursorShape::Arrow);
            QuietMessageBox(0, Refusal_Text(whole, {}, false), plat::path_for_display(source),
                            plat::MB_OK | plat::MB_ICONEXCLAMATION);
            result.reason = NotWrittenReason::Bad_Header;
            return result;
        }
        bool saved = false;
        if (!read)
            result.reason = NotWrittenReason::Read_Error;
        else if (!(saved = condensed ? glossary.SaveCondensed() : glossary.Save()))
            result.reason = NotWrittenReason::Save_Failed;
        // A second check after saving: a source that yielded no written entry is refused too, even
        // though a file was saved.
        if (saved && Refused_Text_List(s.written_entries, empty_list)) {
            plat::set_cursor(plat::CursorShape::Arrow);
            QuietMessageBox(0, Refusal_Text(0, {}, false), plat::path_for_display(source),
                            plat::MB_OK | plat::MB_ICONEXCLAMATION);
            result.reason = NotWrittenReason::Bad_Header;
            return result;
        }
        if (saved && !files.Commit())
            result.reason = NotWrittenReason::Save_Failed;
        else if (saved)
            result.status = ConversionStatus::Written;
        if (result.written()) {
            result.left_out = glossary.Left_Out().size();
            Note_Full_Lists(glossary, result);
            result.records = s.records;
            // Any entry left out, a full word or phrase list, or any recorded loss turns Written
            // into Written_With_Losses.
            if (result.left_out > 0 || result.words_full || result.phrases_full || !result.records.Empty())
                result.status = ConversionStatus::Written_With_Losses;
            Show_Conversion_Done(target);
        }
    } catch (const Silent_Abort&) {
        result = ConversionResult();
        result.reason = NotWrittenReason::Glossary_Not_Created;
    }
    plat::set_cursor(plat::CursorShape::Arrow);
    return result;
}

ConversionResult Import_Text_Lines(const std::string& source, const std::string& target)
{
    // The lines' phrases are keyed by their initials, whatever the last converter kept.
    import_state().Keep_Abbreviations = false;
    short_forms_state().import_mode = TextImportMode::Lines;
    return Build_Text_Glossary(source, target);
}

ConversionResult Import_Formulas(const std::string& source, const std::string& target)
{
    short_forms_state().import_mode = TextImportMode::Formulas;
    return Build_Text_Glossary(source, target);
}

ConversionResult Import_Address_Lines(const std::string& source, const std::string& target)
{
    short_forms_state().import_mode = TextImportMode::Addresses;
    return Build_Text_Glossary(source, target);
}

std::string Proposed_Glossary_Name(const std::string& path)
{
    std::string folder, name, extension;
    Split_File_Name(path, folder, name, extension);
    return name + ".glo";
}

ConversionResult Import_Address_Text_File(plat::Hwnd owner, const std::string& source)
{
    if (source.empty())
        return {};
    TBuildShort_Form form(owner);
    short_forms_state().source_name = source;
    form.Set_Trailing_CheckBox_Visibility(true);
    if (!Show_Build_Short_Form(form))
        return {};
    // Choices are taken only after the dialog is accepted, so cancelling leaves the earlier
    // import's choices in place.
    take_choices(form);
    const auto target = Save_Glossary_Dialog(owner, Proposed_Glossary_Name(source));
    if (!target)
        return {};
    return Import_Address_Lines(source, *target);
}

}  // namespace qx::imp
