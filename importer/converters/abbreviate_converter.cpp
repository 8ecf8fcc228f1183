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

    bool Test_Header(TTextStream& input) const override
    {
        if (input.Bytes().substr(0, kHeader.size()) != kHeader)
            return false;
        input.Seek_To(static_cast<std::int64_t>(kHeader.size()));
        return true;
    }

    // "short" then "expansion", with anything between the quoted fields.
    void Read_Entry(EntryReader& reader, TGlossary& glossary) const override
    {
        reader.Skip_Past('"');
        reader.Begin_Entry();
        std::string& short_form = reader.short_form;
        short_form.clear();
        for (unsigned char c = reader.Next(); c != '"'; c = reader.Next())
            Short_Form_Char(c, short_form);
        reader.Skip_Past('"');
        std::string& expansion = reader.expansion;
        expansion.clear();
        for (unsigned char c = reader.Next(); c != '"'; c = reader.Next()) {
            if (c == '\r') {
                // The format writes CR LF: the LF goes with the CR.
                expansion += kPilcrow;
                reader.Next();
            } else {
                expansion += static_cast<char>(c);
            }
        }
        reader.End_Entry();
        Add_Read_Entry(glossary, short_form, expansion);
    }
};

}  // namespace

ConversionResult Convert_Abbreviate_File(const std::string& source, const std::string& target)
{
    return Run_Conversion(AbbreviateConverter(), source, target);
}

}  // namespace qx::imp
