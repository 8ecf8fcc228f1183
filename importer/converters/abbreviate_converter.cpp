#include "importer/converters/text_converters.h"

#include "core/text/text_routines.h"

#include <string_view>

namespace qx::imp {

namespace {

constexpr std::string_view kHeader = "Abbreviate Data File";

class AbbreviateConverter : public TextConverter {
public:
    const ConverterProfile& Profile() const override
    {
        static const ConverterProfile profile{"Converting Abbreviate File: ",
                                              "Incorrect file format. Conversion failed.",
                                              "Glossary creation failed.", "Error in Glossary Creation."};
        return profile;
    }
    bool Text_Lines() const override { return true; }

    bool Test_Header(TTextStream& input) const override
    {
        if (input.Bytes().substr(0, kHeader.size()) != kHeader)
            return false;
        input.Seek_To(static_cast<std::int64_t>(kHeader.size()));
        return true;
    }
    bool Empty_List(std::string_view rest) const override { return Blank_Text(rest); }

    // "short" then "expansion", with anything between the quoted fields. Each field is taken in runs between
    // the bytes that matter, not a byte at a time.
    void Read_Entry(EntryReader& reader, TGlossary& glossary) const override
    {
        reader.Skip_Past('"');
        reader.Begin_Entry();
        // Where short forms are made, the source's own is passed over.
        const std::string_view field = reader.Take_Through('"');
        const bool keep = reader.Keep_Abbreviations();
        const std::string_view short_form = keep ? Short_Form_In(field, reader.short_room) : std::string_view();
        reader.Skip_Past('"');
        const std::string_view bytes = reader.Bytes();
        std::size_t at = reader.Position();
        // Most expansions hold no CR and no lone LF: they go as they lie in the source, not looked through again.
        // Where short forms are made, the look for the closing quote takes their initials and shape as well.
        static const Byte_Kinds kinds(std::string_view("\"\r\n"));
        Scanned_Expansion scanned;
        std::size_t plain = 0;
        if (keep) {
            plain = Find_Any(bytes, at, '"', '\r', '\n');
        } else {
            Scan_Expansion(bytes, at, kinds, scanned);
            plain = scanned.end;
        }
        if (plain < bytes.size() && bytes[plain] == '"') {
            reader.Skip(plain + 1 - at);
            reader.End_Entry();
            const std::string_view expansion = bytes.substr(at, plain - at);
            if (!field.empty() || !expansion.empty())
                reader.Count_Whole_Record();
            if (keep)
                Add_Read_Entry(glossary, short_form, expansion, false);
            else
                Add_Scanned_Entry(glossary, expansion, scanned);
            return;
        }
        std::string& expansion = reader.expansion;
        expansion.clear();
        for (;;) {
            const std::size_t stop = Find_Any(bytes, at, '"', '\r');
            expansion.append(bytes.substr(at, stop - at));
            if (stop == bytes.size() || bytes[stop] == '"') {
                // Past the closing quote; an input without one is used up.
                reader.Skip(stop + 1 - reader.Position());
                break;
            }
            // The format writes CR LF: the LF goes with the CR, whatever it holds.
            expansion += kPilcrow;
            at = stop + 2;
            if (at > bytes.size())
                reader.Skip(at - reader.Position());
        }
        reader.End_Entry();
        reader.Count_Whole_Record();
        Add_Read_Entry(glossary, short_form, expansion);
    }
};

}  // namespace

ConversionResult Convert_Abbreviate_File(const std::string& source, const std::string& target)
{
    return Run_Conversion(AbbreviateConverter(), source, target);
}

}  // namespace qx::imp
