/*
 * Sends every Importer message box either to the platform's dialog or, in command-line mode, to
 * one line on standard error, and builds the completion messages of conversions. The
 * QuietMessageBox overloads all convert their arguments to screen text and end in one function
 * that checks Quiet_Mode. CommandLineBoxes registers itself as the platform's box backend for its
 * lifetime and can hold lines back. Completion messages add notes taken from import_state():
 * records left out by reason, and entries left out for overlong expansions. Each note is said only
 * for the file just written and then forgotten.
 */
#include "importer/kernel/importer_boxes.h"

#include "core/collections/glossary_entry.h"
#include "core/minidos/file_routines.h"
#include "importer/kernel/import_state.h"
#include "platform/text/codepage.h"

#include <cstdio>
#include <utility>

namespace qx::imp {

namespace {

// Added to every shown box's flags so the box blocks the task's windows and comes to the front.
constexpr unsigned kModality = plat::MB_TASKMODAL | plat::MB_SETFOREGROUND;
// Short forms named in the note before it only counts the rest.
constexpr std::size_t kNamedLeftOut = 20;

constexpr const char* kConversionDone =
    "Conversion of the glossary is completed.\r\nThe converted glossary is the file:\r\n\r\n";
constexpr const char* kSupplemental =
    "\n\n\r\nThe conversion also generated a supplemental glossary\r\n"
    "containing other macros that may require further editing:\n\n";
constexpr const char* kTransformDone =
    "Conversion of the glossary is completed.\r\n\r\nThe resulting glossary can be used as the starting point "
    "of other\r\ntransforms. You can also save it in its current form: \r\n\r\n";
constexpr const char* kRepairDone =
    "Repair of the glossary is completed.\r\n\r\nThe resulting glossary can be used as the starting point of "
    "other\r\ntransforms. You can also save it in its current form: \r\n\r\n";
constexpr const char* kProduceDone = "Producing of the glossary is completed.\r\nThe produced file is:\r\n\r\n";
constexpr const char* kFileConversionDone = "Conversion of the file is completed.\r\nThe converted file is:\r\n\r\n";

void show_done(const plat::ScreenText& text)
{
    QuietMessageBox(0, text, kImporterCaption, plat::MB_OK);
}

// Only the name and extension are shown; the folder part is discarded.
plat::ScreenText name_and_extension(const std::string& path)
{
    std::string folder, name, extension;
    Split_File_Name(path, folder, name, extension);
    return plat::shown_name(name + extension);
}

}  // namespace

std::string First_Names(const std::vector<std::string>& names)
{
    std::string text;
    // At most 20 names are listed: 22 names give the first 20 joined by ", " followed by ", ...".
    // An empty list gives an empty string.
    for (std::size_t i = 0; i < names.size() && i < kNamedLeftOut; ++i) {
        if (i > 0)
            text += ", ";
        text += names[i];
    }
    if (names.size() > kNamedLeftOut)
        text += ", ...";
    return text;
}

std::string Box_Line(std::string_view caption, std::string_view text)
{
    // A caption that ends in its own ": " keeps one.
    const std::size_t caption_end = caption.find_last_not_of(": ");
    // Trailing colons and spaces are trimmed before one ": " is added, so "Error: " and "Error"
    // both give "Error: ". A caption made only of those characters becomes empty.
    std::string report(caption.substr(0, caption_end == std::string_view::npos ? 0 : caption_end + 1));
    report += ": ";
    // One line per box: each run of line breaks becomes one space.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            report += text[i];
        else if (i + 1 == text.size() || (text[i + 1] != '\r' && text[i + 1] != '\n'))
            report += ' ';
    }
    // Trailing spaces are removed, including the one after the caption when the text is empty:
    // caption "X" with an empty text gives "X:".
    while (!report.empty() && report.back() == ' ')
        report.pop_back();
    return report;
}

// A box's text is Windows-1252 (a file name in it converted for showing); the terminal takes the system's text. A
// line that is UTF-8 already (ASCII is) goes as it is.
void Say_Line(const std::string& line)
{
    // A line that already reads as UTF-8 is passed through; any other line is converted from
    // Windows-1252.
    const std::string text = (plat::is_utf8(line) ? line : plat::cp1252_to_utf8(line)) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    // Flushed after each line so every box's line reaches the terminal at once.
    std::fflush(stderr);
}

int QuietMessageBox(std::uint32_t owner, std::string_view text, std::string_view caption, unsigned flags)
{
    return QuietMessageBox(owner, plat::ScreenText(text), plat::ScreenText(caption), flags);
}

int QuietMessageBox(std::uint32_t owner, const plat::ScreenText& text, std::string_view caption, unsigned flags)
{
    return QuietMessageBox(owner, text, plat::ScreenText(caption), flags);
}

int QuietMessageBox(std::uint32_t owner, std::string_view text, const plat::ScreenText& caption, unsigned flags)
{
    return QuietMessageBox(owner, plat::ScreenText(text), caption, flags);
}

int QuietMessageBox(std::uint32_t owner, const plat::ScreenText& text, const plat::ScreenText& caption,
                    unsigned flags)
{
    // In quiet mode no box is shown, and the call answers ID_OK whatever buttons the flags ask
    // for.
    if (import_state().Quiet_Mode) {
        Say_Line(Box_Line(caption.utf8(), text.utf8()));
        return plat::ID_OK;
    }
    return plat::message_box(owner, text, caption, flags | kModality);
}

CommandLineBoxes::CommandLineBoxes()
{
    // Installs this object as the box backend for its whole lifetime; the destructor clears the
    // backend again.
    plat::set_message_box_backend(this);
}

CommandLineBoxes::~CommandLineBoxes()
{
    plat::set_message_box_backend(nullptr);
}

int CommandLineBoxes::show(const plat::MessageBoxCall& call)
{
    const std::string line = Box_Line(call.shown_caption(), call.shown_text());
    // While holding, lines are stored in arrival order instead of being written.
    if (holding_)
        held_.push_back(line);
    else
        Say_Line(line);
    return plat::ID_OK;
}

std::vector<std::string> CommandLineBoxes::Take_Held()
{
    holding_ = false;
    // Stops holding and hands over the stored lines, leaving the list empty.
    return std::exchange(held_, {});
}

std::string Take_Left_Out_Note(const std::string& file)
{
    LeftOutEntries& left_out = import_state().left_out;
    // The note applies only to the file the left-out list was recorded for; any other file gets an
    // empty note and the list is kept.
    if (left_out.short_forms.empty() || left_out.file != file)
        return std::string();
    const auto& names = left_out.short_forms;
    std::string note = "\r\n\r\n" + std::to_string(names.size()) +
                       (names.size() == 1 ? " entry was" : " entries were") +
                       " left out: expansions longer than " + std::to_string(kMaxExpansion) +
                       " characters cannot be loaded. Short forms: " + First_Names(names);
    // Cleared once the note is built, so the same entries are named only once.
    left_out = LeftOutEntries();
    return note;
}

std::string Damaged_Entries_Note(const std::vector<std::string>& places)
{
    if (places.empty())
        return std::string();
    return "\r\n\r\n" + std::to_string(places.size()) +
           (places.size() == 1 ? " damaged entry was" : " damaged entries were") +
           " left out, at: " + First_Names(places);
}

std::string Missing_Blocks_Text(const std::vector<std::string>& blocks)
{
    return Plural(blocks.size(), "block was", "blocks were") + " not found: " + First_Names(blocks);
}

std::string Plural(std::size_t count, const char* one, const char* more)
{
    // Only exactly 1 takes the singular: 0 gives "0 entries were".
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

std::string Long_Lines_Text(const std::vector<std::size_t>& lines)
{
    std::vector<std::string> numbers;
    for (std::size_t line : lines)
        numbers.push_back(std::to_string(line));
    return (lines.size() == 1 ? "line " : "lines ") + First_Names(numbers) + " (longer than " +
           std::to_string(kMaxInputLine - 1) + " bytes)";
}

std::string Unheld_Characters_Text(std::size_t count)
{
    return Plural(count, "character", "characters") + " of the source that Windows-1252 cannot hold " +
           (count == 1 ? "was" : "were") + " written as \"?\"";
}

std::string Take_Records_Note(const std::string& file)
{
    ImportState& s = import_state();
    // Given only when something was left out or unheld and the builder's last written file is this
    // one.
    if (s.records.Empty() || s.written_file != file)
        return std::string();
    std::string note = "\r\n\r\n" + Plural(s.written_entries, "entry was", "entries were") + " written";
    if (s.records.Total() > 0 || !s.records.long_lines.empty()) {
        note += ", " + Plural(s.records.Total(), "record was", "records were") + " left out:";
        for (const auto& [reason, count] : s.records.by_reason)
            note += "\r\n" + Plural(count, "record: ", "records: ") + reason;
        if (!s.records.long_lines.empty())
            note += "\r\n" + Long_Lines_Text(s.records.long_lines);
    }
    if (s.records.unheld_characters > 0)
        note += "\r\n" + Unheld_Characters_Text(s.records.unheld_characters);
    // Said once; the counts stay for the run's result until the next conversion starts.
    s.written_file.clear();
    return note;
}

plat::ScreenText Conversion_Done_Text(const std::string& file)
{
    // The records note comes before the left-out note; both are taken, so calling this again for
    // the same file gives the bare message.
    return kConversionDone + plat::shown_name(file) + Take_Records_Note(file) + Take_Left_Out_Note(file);
}

void Show_Conversion_Done(const std::string& file)
{
    show_done(Conversion_Done_Text(file));
}

namespace {

std::string damaged_note(const std::vector<std::string>& damaged)
{
    return damaged.empty() ? std::string() : "\r\n\r\nThe source is damaged at: " + First_Names(damaged);
}

}  // namespace

void Show_Conversion_Done(const std::string& file, const std::vector<std::string>& damaged)
{
    show_done(Conversion_Done_Text(file) + damaged_note(damaged));
}

void Show_Macro_Conversion_Done(const std::string& file, const std::string& supplemental_file,
                                const std::vector<std::string>& damaged)
{
    const plat::ScreenText text =
        kConversionDone + plat::shown_name(file) + kSupplemental + plat::shown_name(supplemental_file);
    // Only the fixed text and both file names are cut to 1023 characters; the notes after them are
    // appended in full.
    show_done(text.prefix(1023) + Take_Records_Note(file) + Take_Left_Out_Note(file) + damaged_note(damaged));
}

void Show_Repair_Done(const std::string& file)
{
    show_done(kRepairDone + plat::shown_name(file) + Take_Left_Out_Note(file));
}

void Show_Produce_Done(const std::string& file)
{
    show_done(kProduceDone + plat::shown_name(file) + Take_Left_Out_Note(file));
}

void Show_File_Conversion_Done(const std::string& file)
{
    show_done(kFileConversionDone + plat::shown_name(file) + Take_Left_Out_Note(file));
}

void Show_Transform_Done(const std::string& file)
{
    // Transforms name only the file's name and extension, not its folder.
    show_done(kTransformDone + name_and_extension(file) + Take_Left_Out_Note(file));
}

void Show_Transform_Done_Count(const std::string& file, int not_converted)
{
    show_done(kTransformDone + name_and_extension(file) + "\r\n\r\n" + std::to_string(not_converted) +
              " entries weren't converted." + Take_Left_Out_Note(file));
}

}  // namespace qx::imp
