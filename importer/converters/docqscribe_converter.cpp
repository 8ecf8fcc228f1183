/*
 * Converts DocQscribe text files with one record per line, written as 0 "short","expansion". The
 * header test checks only the opening of the first record and rewinds, so Read_Entry reads every
 * record, the first included, from its leading 0 and leaves the reader past the line end.
 */
#include "importer/converters/text_converters.h"

#include "core/text/text_routines.h"

#include <string_view>

namespace qx::imp {

namespace {

constexpr std::string_view kHeader = "0 \"";

class DocQscribeConverter : public TextConverter {
public:
    const ConverterProfile& Profile() const override
    {
        static const ConverterProfile profile{"Converting DocQscribe File: ",
                                              "Incorrect file format. Conversion aborted.",
                                              "Glossary creation failed", "Error in Glossary Creation"};
        return profile;
    }
    bool Text_Lines() const override { return true; }

    // The header is the start of the first record, which is read from the beginning.
    bool Test_Header(TTextStream& input) const override
    {
        if (input.Bytes().substr(0, kHeader.size()) != kHeader)
            return false;
        input.Seek_To(0);
        return true;
    }

    // 0 "short","expansion" and the line end.
    void Read_Entry(EntryReader& reader, TGlossary& glossary) const override
    {
        // Reads the record's leading 0; Skip(2) then passes the space and the opening quote.
        reader.Next();
        reader.Begin_Entry();
        reader.Skip(2);
        std::string& short_form = reader.short_form;
        short_form.clear();
        // The first quote ends the short form, so a quote can never be part of it.
        for (unsigned char c = reader.Next(); c != '"'; c = reader.Next())
            Short_Form_Char(c, short_form);
        // Passes the "," and the quote that open the expansion.
        reader.Skip(2);
        std::string& expansion = reader.expansion;
        expansion.clear();
        unsigned char c = reader.Next();
        while (c != '"') {
            // A CR, with an LF after it, becomes one pilcrow; c already holds the next byte, hence
            // the continue. A lone LF is kept as it is.
            if (c == '\r') {
                expansion += kPilcrow;
                c = reader.Next();
                if (c == '\n')
                    c = reader.Next();
                continue;
            }
            expansion += static_cast<char>(c);
            c = reader.Next();
        }
        reader.End_Entry();
        if (!short_form.empty() || !expansion.empty())
            reader.Count_Whole_Record();
        // The line end; the last record may go without it.
        unsigned char skipped = 0;
        // Takes up to two bytes (CR LF), whatever they hold; the second is tried only when the
        // first was there.
        if (reader.Try_Next(skipped))
            reader.Try_Next(skipped);
        Add_Read_Entry(glossary, short_form, expansion);
    }
};

}  // namespace

ConversionResult Convert_DocQscribe_File(const std::string& source, const std::string& target)
{
    return Run_Conversion(DocQscribeConverter(), source, target);
}

}  // namespace qx::imp
