#include "importer/converters/text_converters.h"

#include "core/text/text_routines.h"
#include "importer/kernel/import_kit.h"

namespace qx::imp {

namespace {

constexpr unsigned kCtrl = 4;
constexpr std::string_view kBackspace = "{BACKSPACE}";
constexpr char kDel = 127;

class SoftMedConverter : public TextConverter {
public:
    const ConverterProfile& Profile() const override
    {
        static const ConverterProfile profile{"Converting SoftMed File: ", nullptr, "Glossary creation failed.",
                                              "Error in Glossary Creation."};
        return profile;
    }
    bool Text_Lines() const override { return true; }
    // No header: a text of blank lines is a list of none.
    bool Empty_List(std::string_view rest) const override { return Blank_Text(rest); }

    // One line: the short form up to the first space, the expansion up to the line end. The last line may end
    // with the input.
    void Read_Entry(EntryReader& reader, TGlossary& glossary) const override
    {
        // A list written without any CR ends its lines with LF alone.
        const unsigned char line_end = reader.Lf_Line_Ends() ? '\n' : '\r';
        const std::string_view bytes = reader.Bytes();
        // The short form at once, up to the space (or the line's end, for a line that holds no entry).
        const std::size_t start = reader.Position();
        const std::size_t space = Find_Any(bytes, start, ' ', static_cast<char>(line_end));
        reader.Skip(space + 1 - start);
        if (bytes[space] == static_cast<char>(line_end)) {
            skip_after_line_end(reader, line_end);
            return;
        }
        // Where short forms are made, the source's own only has to hold a character that a short form keeps.
        const std::string_view field = bytes.substr(start, space - start);
        const bool keep = reader.Keep_Abbreviations();
        // The bytes that end the expansion or hold a code.
        static const Byte_Kinds kinds(std::string_view("^\\\x7F\r\n"));
        const std::string_view short_form = keep ? Short_Form_In(field, reader.short_room) : std::string_view();
        if (keep ? short_form.empty() : !Holds_Initial(field, kinds))
            return;
        // A line with its short form and, after its space, the expansion is a record, whatever the rules make of it.
        reader.Count_Whole_Record();
        // The rest of the line at once, without its leading spaces. Most expansions hold no code and no line
        // break (a lone CR or LF of the other kind): the look for the line's end finds none of those on the way,
        // and the expansion goes as it lies in the source. Where short forms are made, the same look takes its
        // initials and shape.
        const std::size_t from = reader.Position();
        std::size_t first = from;
        while (first < bytes.size() && bytes[first] == ' ')
            ++first;
        Scanned_Expansion scanned;
        std::size_t stop = 0;
        if (keep) {
            stop = Find_Any(bytes, first, '^', '\\', kDel, '\r', '\n');
        } else {
            Scan_Expansion(bytes, first, kinds, scanned);
            stop = scanned.end;
        }
        const bool plain = stop == bytes.size() || bytes[stop] == static_cast<char>(line_end);
        std::size_t end = plain ? stop : bytes.find(static_cast<char>(line_end), stop);
        const bool ended = end < bytes.size();
        if (!ended)
            end = bytes.size();
        const std::string_view raw = bytes.substr(first, end - first);
        reader.Skip(end - from + (ended ? 1 : 0));
        if (ended)
            skip_after_line_end(reader, line_end);
        if (plain) {
            if (keep)
                Add_Read_Entry(glossary, short_form, raw, false);
            else
                Add_Scanned_Entry(glossary, raw, scanned);
            return;
        }
        bool command = false;
        if (Has_SoftMed_Codes(raw))
            Add_Read_Entry(glossary, short_form, SoftMed_Expansion(raw, command));
        else
            Add_Read_Entry(glossary, short_form, raw);
    }

private:
    // The byte after a CR is the format's LF, whatever it holds.
    static void skip_after_line_end(EntryReader& reader, unsigned char line_end)
    {
        unsigned char dropped = 0;
        if (line_end == '\r')
            reader.Try_Next(dropped);
    }
};

}  // namespace

bool Has_SoftMed_Codes(std::string_view raw)
{
    return Find_Any(raw, 0, '^', '\\', kDel) < raw.size();
}

std::string SoftMed_Expansion(std::string_view raw, bool& command)
{
    command = false;
    if (!Has_SoftMed_Codes(raw))
        return std::string(raw);
    // "^" and a character: that key with Ctrl.
    std::string keys;
    bool ctrl_codes = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '^' && i + 1 < raw.size()) {
            Append_Key_Name(keys, kCtrl, raw.substr(i + 1, 1));
            ctrl_codes = true;
            ++i;
        } else {
            keys += raw[i];
        }
    }
    // Backslash codes; backspaces only where no Ctrl code was written.
    std::string text;
    bool backspaces = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const char next = i + 1 < keys.size() ? keys[i + 1] : '\0';
        if (keys[i] == '\\' && next == 't') {
            text += '\t';
            ++i;
        } else if (keys[i] == '\\' && next == 'r') {
            text += kPilcrow;
            ++i;
        } else if (keys[i] == '\\' && next == 'b' && !ctrl_codes) {
            text += kBackspace;
            backspaces = true;
            ++i;
        } else {
            text += keys[i];
        }
    }
    if (!ctrl_codes && !backspaces && text.find(kDel) != std::string::npos) {
        std::string replaced;
        for (char c : text) {
            if (c == kDel) {
                replaced += kBackspace;
                backspaces = true;
            } else {
                replaced += c;
            }
        }
        text = std::move(replaced);
    }
    command = ctrl_codes || backspaces;
    if (command)
        Prefix_Command_Marker(text);
    return text;
}

ConversionResult Convert_SoftMed_File(const std::string& source, const std::string& target)
{
    return Run_Conversion(SoftMedConverter(), source, target);
}

}  // namespace qx::imp
