#include "importer/converters/dictaphone_converter.h"

#include "core/collections/glossary_entry.h"
#include "core/text/text_routines.h"
#include "importer/converters/kept_phrases.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "platform/text/screen_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace qx::imp {

namespace {

constexpr std::int64_t kRecordsStart = 112;
constexpr std::size_t kMaxBraceGroup = 50;
constexpr unsigned char kHyphenCode = 0x1E;
constexpr const char* kCaption = "Converting Dictaphone File: ";
constexpr std::string_view kMacroCall = "{Macro:";

// Looked for in this order: the longer forms first, so that their " | " goes with them.
const std::array<std::string_view, 4> kResolverMarkers = {
    " | ?{Macro:\"Resolver\"}",
    " | ?{Macro:\"resolver\"}",
    "?{Macro:\"Resolver\"}",
    "?{Macro:\"resolver\"}",
};

// A brace group in capitals, kept in `room` (a group longer than it is taken as none).
std::string_view upper_ascii(std::string_view text, std::array<char, kMaxBraceGroup>& room)
{
    if (text.size() > room.size())
        return {};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        room[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return std::string_view(room.data(), text.size());
}

// `braces`: the raw text held a brace (without one it can call no macro).
void add_expansion(EntryReader& reader, TGlossary& target, const std::string& short_form,
                   const std::string& expansion, bool braces)
{
    TGlossary* glossary = reader.Supplemental();
    if (!glossary || !braces || expansion.find(kMacroCall) == std::string::npos)
        glossary = &target;
    // The reading made every line break a pilcrow, and nothing after it brings one.
    Add_Read_Entry(reader, *glossary, short_form, expansion, /*may_hold_breaks=*/false);
}

// Whether `word` stands in the text.
bool holds(std::string_view text, std::string_view word)
{
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at)
        if (text[at] == word[0] && std::memcmp(text.data() + at, word.data(), word.size()) == 0)
            return true;
    return false;
}

class DictaphoneConverter : public TextConverter {
public:
    const ConverterProfile& Profile() const override
    {
        static const ConverterProfile profile{kCaption, "Incorrect file format. Conversion aborted.",
                                              "Glossary creation failed", "Error in Glossary Creation"};
        return profile;
    }
    bool Test_Header(TTextStream& input) const override
    {
        // A file cut inside its header holds no list, however it begins.
        if (input.Get_Size() < kRecordsStart || input.Bytes().substr(0, 4) != std::string_view("ESP\0", 4))
            return false;
        input.Seek_To(kRecordsStart);
        return true;
    }
    // The header alone.
    bool Empty_List(std::string_view rest) const override { return rest.empty(); }
    std::string Supplemental_Name(const std::string& target) const override { return Macro_Glossary_Name(target); }
    void Read_Entry(EntryReader& reader, TGlossary& glossary) const override;
    std::unique_ptr<Kept_Glossary> Kept_Glossary_For(const std::string& name, const std::string& title_file,
                                                     std::size_t source_bytes) const override
    {
        // A record holds its length and two zero-terminated texts; each alternative of a resolver list after
        // the first takes a "|", the list's "x@" and a character at least.
        constexpr std::size_t kLeastEntryBytes = 4;
        return Kept_Phrases_For(name, title_file, source_bytes, kLeastEntryBytes);
    }
};

void DictaphoneConverter::Read_Entry(EntryReader& reader, TGlossary& glossary) const
{
    reader.End_Entry();
    const std::size_t start = reader.Position();
    std::uint32_t length = reader.Next();
    reader.Begin_Entry();
    for (int shift = 8; shift < 32; shift += 8)
        length |= static_cast<std::uint32_t>(reader.Next()) << shift;

    // Each text runs to its zero byte; without one the input ends inside the entry.
    const std::string_view bytes = reader.Bytes();
    auto text_end = [&reader, bytes] {
        const std::size_t end = bytes.find('\0', reader.Position());
        if (end == std::string_view::npos) {
            reader.Skip_To_End();
            throw End_Of_File();
        }
        return end;
    };
    std::string& short_form = reader.short_form;
    short_form.clear();
    std::size_t end = text_end();
    Short_Form_Chars(bytes.substr(reader.Position(), end - reader.Position()), short_form);
    reader.Skip(end + 1 - reader.Position());
    std::string& expansion = reader.expansion;
    expansion.clear();
    end = text_end();
    const std::string_view text = bytes.substr(reader.Position(), end - reader.Position());
    // The braces of codes and the "@" of resolver lists are looked for by the library's search, quicker here than
    // one pass that also stops at them.
    const bool braces = text.find('{') != std::string_view::npos;
    const bool resolver = text.find('@') != std::string_view::npos;
    // Runs without a line break or hyphen code are taken whole, found eight bytes at a time.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = Find_Any(text, i, '\r', '\n', static_cast<char>(kHyphenCode));
        expansion.append(text.data() + i, run - i);
        if (run == text.size())
            break;
        if (text[run] == '\r') {
            // CR LF is one line break.
            expansion += kPilcrow;
            if (run + 1 < text.size() && text[run + 1] == '\n')
                ++run;
        } else if (text[run] == '\n') {
            // A lone LF is a line break too.
            expansion += kPilcrow;
        } else {
            expansion += '-';
        }
        i = run + 1;
    }
    reader.Skip(end + 1 - reader.Position());

    // The record's length must cover its texts: a shorter one means the file is damaged from here on, and
    // whatever follows cannot be trusted to start a record.
    const std::size_t used = reader.Position() - start - 4;
    if (used > length) {
        // Named where the run says what became of the source: written with the records before it, or refused.
        reader.Note_Damage("byte " + std::to_string(start) +
                           ", a record shorter than its texts, where the reading stopped");
        reader.End_Entry();
        reader.Skip_To_End();
        throw End_Of_File();
    }
    const std::size_t rest = length - used;
    if (rest > reader.Left()) {
        reader.Skip_To_End();
        throw End_Of_File();
    }
    reader.Skip(rest);
    reader.End_Entry();
    if (!short_form.empty() || !expansion.empty())
        reader.Count_Whole_Record();

    bool command = false;
    if (braces) {
        Translate_Dictaphone_Codes(expansion, command, reader.scratch);
        expansion.swap(reader.scratch);
    }
    auto add = [&](std::string& alternative) {
        if (alternative.empty())
            return;
        if (command)
            Prefix_Command_Marker(alternative);
        add_expansion(reader, glossary, short_form, alternative, braces);
    };
    // Too long for a glossary: the builder leaves it out and names it, unsplit.
    if (resolver && expansion.size() <= static_cast<std::size_t>(kMaxExpansion))
        for (std::string& alternative : Split_Resolver_Lists(expansion))
            add(alternative);
    add(expansion);
}

}  // namespace

ConversionResult Convert_Dictaphone_File(const std::string& source, const std::string& target)
{
    return Run_Conversion(DictaphoneConverter(), source, target);
}

std::string Macro_Glossary_Name(const std::string& target)
{
    // Before the final extension only ("Med.v2.glo" gives "Med.v2 macros.glo"); a name's leading dot starts no
    // extension. A backslash is a character of a Linux name.
    const std::size_t name_at = target.rfind('/') + 1;
    const std::size_t dot = target.rfind('.');
    const std::size_t cut = dot != std::string::npos && dot > name_at ? dot : target.size();
    return target.substr(0, cut) + " macros" + target.substr(cut);
}

std::string Translate_Dictaphone_Codes(std::string_view text, bool& translated)
{
    std::string out;
    Translate_Dictaphone_Codes(text, translated, out);
    return out;
}

void Translate_Dictaphone_Codes(std::string_view text, bool& translated, std::string& out)
{
    translated = false;
    out.clear();
    std::size_t i = 0;
    while (i < text.size() && out.size() <= static_cast<std::size_t>(kMaxExpansion)) {
        const std::size_t open = text.find('{', i);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const std::string_view group = text.substr(open + 1, close - open - 1);
        std::array<char, kMaxBraceGroup> room;
        const std::string_view upper = upper_ascii(group, room);
        const bool bksp = holds(upper, "BKSP");
        const bool bold = !bksp && holds(upper, "BOLD");
        const bool underline = !bksp && !bold && holds(upper, "UNDERLINE");
        // The key commands as Append_Key_Name makes them, with Ctrl.
        if (bksp)
            out += "{BACKSPACE}";
        else if (bold)
            out += "{Ctrl B}";
        else if (underline)
            out += "{Ctrl U}";
        else
            out += text.substr(open, close - open + 1);
        translated = translated || bksp || bold || underline;
        i = close + 1;
    }
}

std::vector<std::string> Split_Resolver_Lists(std::string& expansion)
{
    std::vector<std::string> alternatives;
    for (std::string_view marker : kResolverMarkers) {
        for (std::size_t at; (at = expansion.find(marker)) != std::string::npos;) {
            std::string list = expansion.substr(0, at);
            // The list opens with "x@", and each "|" is followed by "x@".
            list.erase(0, 2);
            for (std::size_t bar; (bar = list.rfind('|')) != std::string::npos;) {
                if (bar + 3 < list.size())
                    alternatives.push_back(list.substr(bar + 3));
                list.erase(bar == 0 ? 0 : bar - 1);
            }
            expansion = std::move(list);
        }
    }
    return alternatives;
}

}  // namespace qx::imp
