/*
 * Reads a converter's source into the shared line buffer, either as exact-size blocks or as lines
 * ending in CR LF or LF, and turns buffered or given text into glossary word and phrase entries.
 * Every routine works on the single import_state(). The line buffer holds what was read, the entry
 * buffer holds the text that initials are taken from (with brace groups removed), and the short
 * buffer holds the initials themselves. Phrase builders fill the entry and short buffers, then
 * pass the full text and its initials to the glossary. Read failures raise an "Improper file
 * format" box captioned with the file's name.
 */
#include "importer/kernel/import_kit.h"

#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "core/minidos/file_routines.h"
#include "importer/kernel/conversion_run.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "platform/text/codepage.h"

#include <new>

namespace qx::imp {

namespace {

// Reserved capacity of the short buffer only; the string can still grow past it.
constexpr std::size_t kShortBuffer = 512;
constexpr std::string_view kCommandMarker = "{Command}";

// A folded byte may key a word entry only if it is "-", "_", a digit or a lowercase ASCII letter;
// any other byte, including those above 127, is refused.
bool short_form_char(unsigned char folded)
{
    return folded == '-' || folded == '_' || (folded >= '0' && folded <= '9') || (folded >= 'a' && folded <= 'z');
}

// Stores the name first so Input_Error_Box captions the box with it, then returns false so readers
// can end with one return statement.
bool input_error(const std::string& file_name)
{
    import_state().current_file_name = file_name;
    Input_Error_Box(kImproperFileFormat);
    return false;
}

// The text without any text from a "{" up to its "}" (a stray "}" is dropped too), of its first
// kMaxStripExamined bytes.
void strip_brace_groups(std::string_view text, std::string& entry)
{
    entry.clear();
    bool in_group = false;
    // Only the first kMaxStripExamined bytes are examined; anything after them is dropped from the
    // result.
    for (char c : text.substr(0, kMaxStripExamined)) {
        // Groups do not nest: the first "}" closes a group, so "{a{b}c}" yields "c" and the last
        // "}" is dropped as stray. A "{" that is never closed drops everything after it.
        if (in_group) {
            in_group = c != '}';
            continue;
        }
        if (c == '{')
            in_group = true;
        else if (c != '}')
            entry += c;
    }
}

// The text to take initials from: the line buffer, without brace groups when it has any.
void entry_from_line()
{
    ImportState& s = import_state();
    // Text without "{" is copied as is, capped at kMaxEntryText bytes; otherwise
    // Strip_Brace_Groups rebuilds the entry buffer from the line buffer.
    if (s.line_buffer.find('{') != std::string::npos)
        Strip_Brace_Groups();
    else
        s.entry_buffer.assign(s.line_buffer, 0, kMaxEntryText);
}

}  // namespace

bool Alloc_Conversion_Buffers()
{
    ImportState& s = import_state();
    // Each buffer is emptied before its capacity is reserved; if a reservation fails, a box is
    // shown and buffers_allocated is left unchanged.
    try {
        s.entry_buffer.clear();
        s.short_buffer.clear();
        s.line_buffer.clear();
        s.entry_buffer.reserve(kMaxEntryText + 1);
        s.short_buffer.reserve(kShortBuffer);
        s.line_buffer.reserve(kMaxInputLine);
    } catch (const std::bad_alloc&) {
        QuietMessageBox(0, "Cannot allocate Buffers", "Insufficient Memory",
                        plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    s.buffers_allocated = true;
    return true;
}

void Free_Conversion_Buffers()
{
    ImportState& s = import_state();
    // Assigning fresh strings, rather than calling clear(), also releases the reserved capacity.
    s.entry_buffer = std::string();
    s.short_buffer = std::string();
    s.line_buffer = std::string();
    s.buffers_allocated = false;
}

void Input_Error_Box(std::string_view text)
{
    QuietMessageBox(0, text, plat::shown_name(import_state().current_file_name),
                    plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

bool Read_Input_Block(const std::string& file_name, std::size_t n)
{
    ImportState& s = import_state();
    s.line_buffer.clear();
    // The limit is exclusive: n = 32000 is read, while n = 32001 is an input error. A missing
    // input is an error here, unlike in Read_Input_Line.
    if (n >= kMaxInputLine || !s.input)
        return input_error(file_name);
    s.line_buffer.resize(n);
    // The buffer is sized to n and then shrunk to the bytes actually read, so after a short read
    // it still holds the partial data when the error is reported.
    const std::size_t got = s.input->Read(s.line_buffer.data(), n);
    s.line_buffer.resize(got);
    if (got != n)
        return input_error(file_name);
    return true;
}

bool Read_Input_Line(const std::string& file_name)
{
    ImportState& s = import_state();
    std::string& line = s.line_buffer;
    line.clear();
    // With no input the call succeeds with an empty line, the same result as an exhausted input.
    if (!s.input)
        return true;
    TTextStream& input = *s.input;
    // When the stream reports LF line ends, each LF ends the line; otherwise an LF is kept as text
    // unless it directly follows a CR.
    const bool lf_ends = input.Lf_Line_Ends();
    unsigned char c = 0;
    while (input.Read_Byte(c)) {
        if (lf_ends && c == '\n')
            return true;
        if (c == '\r') {
            unsigned char next = 0;
            if (input.Read_Byte(next)) {
                if (next == '\n')
                    return true;
                // Steps back one byte so the character after the CR is read again as part of the
                // line; at the end of the input there is nothing to step back over.
                input.Seek_To(input.Get_Pos() - 1);
            }
            continue;  // a CR without its LF is dropped
        }
        line += static_cast<char>(c);
        // Checked after appending, so a line of 32000 bytes is accepted and only a 32001st byte
        // makes it an error.
        if (line.size() >= kMaxInputLine)
            return input_error(file_name);
    }
    return true;
}

void Initials_Short_Form(std::string_view text, std::string& short_form)
{
    // Initials and shape come from one scan; this form discards the shape.
    Initials_And_Shape(text, short_form);
}

Text_Shape Initials_And_Shape(std::string_view text, std::string& short_form)
{
    // The readers' one look, over the whole text (no byte stops it).
    Scanned_Expansion scanned;
    Scan_Expansion(text, 0, Byte_Kinds_Without_Stops(), scanned);
    // (Appended to the emptied string: an assignment goes through the library's general replacement.)
    short_form.clear();
    short_form.append(scanned.Initials());
    return scanned.shape;
}

int Make_Short_Form()
{
    ImportState& s = import_state();
    Initials_Short_Form(s.entry_buffer, s.short_buffer);
    // The index of the last initial: two initials give 1, none give -1.
    return static_cast<int>(s.short_buffer.size()) - 1;
}

bool Add_Word_Entry(TGlossary* glossary)
{
    return Add_Word_Entry(glossary, import_state().line_buffer);
}

bool Add_Word_Entry(TGlossary* glossary, std::string_view text)
{
    // A missing glossary, empty text or a glossary that refuses words gives false without touching
    // any buffer.
    if (!glossary || text.empty() || glossary->Refuses_Word())
        return false;
    // The word is filed under one key, its folded first byte; the stored text is at most
    // kMaxEntryText bytes.
    const auto key = static_cast<char>(fold_char(static_cast<unsigned char>(text[0])));
    if (!short_form_char(static_cast<unsigned char>(key)))
        return false;
    return glossary->AddWord(kKitCount, std::string_view(&key, 1), text.substr(0, kMaxEntryText));
}

bool Add_Phrase_Entry(TGlossary* glossary)
{
    ImportState& s = import_state();
    if (!glossary || s.line_buffer.empty() || glossary->Refuses_Phrase())
        return false;
    // Fills the entry buffer that Make_Short_Form reads; the line buffer itself is left unchanged
    // and is what the glossary stores.
    entry_from_line();
    // When the source's own short forms are kept, the short buffer is not rebuilt and must already
    // hold the short form the converter placed there.
    if (!s.Keep_Abbreviations)
        Make_Short_Form();
    if (s.short_buffer.empty())
        return false;
    // The whole line buffer is stored as the expansion, not the capped or stripped entry buffer.
    return glossary->AddPhrase(kKitWeight, kKitCount, s.line_buffer, s.short_buffer);
}

bool Add_Phrase_With_Initials(TGlossary* glossary, std::string_view text)
{
    ImportState& s = import_state();
    Text_Shape shape;
    // Only the brace flag is set; separator and blank stay false because the four-argument
    // overload reads only brace.
    shape.brace = text.find('{') != std::string_view::npos;
    // Without braces the initials are made here from the first kMaxEntryText bytes; with braces
    // the overload below makes them from the stripped text.
    if (!shape.brace)
        Initials_Short_Form(text.substr(0, kMaxEntryText), s.short_buffer);
    return Add_Phrase_With_Initials(glossary, text, shape);
}

bool Add_Phrase_With_Initials(TGlossary* glossary, std::string_view text, const Text_Shape& shape)
{
    return Add_Phrase_With_Initials(glossary, text, shape, import_state().short_buffer);
}

bool Add_Phrase_With_Initials(TGlossary* glossary, std::string_view text, const Text_Shape& shape,
                              std::string_view initials)
{
    if (!glossary || text.empty() || glossary->Refuses_Phrase())
        return false;
    // The initials are taken where the text lies; only a text with brace groups is copied, without them.
    if (shape.brace) {
        ImportState& s = import_state();
        // Overwrites the entry and short buffers with the stripped text and its initials; for
        // example, "Go {Enter} now" is scanned as "Go  now".
        strip_brace_groups(text, s.entry_buffer);
        Initials_Short_Form(s.entry_buffer, s.short_buffer);
        initials = s.short_buffer;
    }
    // A text that yields no initials is not added.
    if (initials.empty())
        return false;
    return glossary->AddPhrase(kKitWeight, kKitCount, text, initials);
}

bool Add_Phrase_From_Line(TGlossary* glossary)
{
    ImportState& s = import_state();
    if (!glossary || s.line_buffer.empty() || glossary->Refuses_Phrase())
        return false;
    // Unlike Add_Phrase_Entry, brace groups are kept and Keep_Abbreviations is ignored: the
    // initials are always rebuilt from the line's first kMaxEntryText bytes.
    s.entry_buffer.assign(s.line_buffer, 0, kMaxEntryText);
    Make_Short_Form();
    if (s.short_buffer.empty())
        return false;
    return glossary->AddPhrase(kKitWeight, kKitCount, s.line_buffer, s.short_buffer);
}

bool Add_Title_Section(TGlossary* glossary, const std::string& file_name)
{
    std::string folder, name, extension;
    // The name is split off before the glossary is checked; a path with an empty name part adds
    // nothing.
    Split_File_Name(file_name, folder, name, extension);
    if (!glossary || name.empty())
        return false;
    // The title is Windows-1252 text of the glossary; the file's name is the system's bytes.
    return glossary->AddSection(6, 5, plat::path_for_display(name));
}

void Strip_Brace_Groups()
{
    ImportState& s = import_state();
    strip_brace_groups(s.line_buffer, s.entry_buffer);
}

void Prefix_Command_Marker(std::string& text)
{
    text.insert(0, kCommandMarker);
    // The line buffer is cleared only when it is not the text just prefixed, so prefixing the line
    // buffer itself keeps the result there.
    std::string& line = import_state().line_buffer;
    if (&text != &line)
        line.clear();
}

int Append_Key_Name(std::string& text, unsigned modifiers, std::string_view key_name)
{
    // Modifiers are written in a fixed order whatever the bits: modifiers 5 with key "F1" appends
    // "{Shift Ctrl F1}" and returns 15. Bits above 4 are ignored.
    std::string key = "{";
    if (modifiers & 1)
        key += "Shift ";
    if (modifiers & 2)
        key += "Alt ";
    if (modifiers & 4)
        key += "Ctrl ";
    key += key_name;
    key += '}';
    text += key;
    return static_cast<int>(key.size());
}

bool Is_Single_Word(std::string_view text)
{
    const auto& classes = letters().char_class;
    // Any byte whose class is a separator class makes the text more than one word; an empty text
    // counts as a single word.
    for (char c : text)
        if (classes[static_cast<unsigned char>(c)] >= kFirstSeparatorClass)
            return false;
    return true;
}

bool Has_Blank(std::string_view text)
{
    return text.find(' ') != std::string_view::npos;
}

bool Is_Command_Or_Rtf(std::string_view text)
{
    // Both prefixes are compared without regard to case, so "{COMMAND}" and "{\RTF1" also match.
    return starts_with_nocase(text, "{command}") || starts_with_nocase(text, "{\\rtf");
}

}  // namespace qx::imp
