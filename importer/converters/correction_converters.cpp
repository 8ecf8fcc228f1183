#include "importer/converters/correction_converters.h"

#include "importer/converters/autocorrect_list.h"
#include "importer/converters/kept_phrases.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"

#include <array>
#include <string_view>

namespace qx::imp {

namespace {

constexpr const char* kBadHeader = "Incorrect file format. Conversion failed.";
constexpr const char* kCreationFailed = "Glossary creation failed";
constexpr const char* kSectionFailed = "Error in Glossary Creation";

constexpr unsigned char kEntryStart = 1;
constexpr std::size_t kMaxQuickCorrectShort = 54;
constexpr unsigned char kLowestText = 20;

// Set 1 of QuickCorrect characters: codes 0 to 89.
constexpr std::array<unsigned char, 90> kSet1 = {
    '.',  '.',  '.',  '.',  '-',  '/',  '.',  '.',  '.',  '.',                                 // 0-9
    '.',  '.',  '.',  '.',  '.',  '.',  '.',  '.',  '.',  '.',                                 // 10-19
    '.',  '.',  '.',  0xDF, '.',  '.',  0xC1, 0xE1, 0xC2, 0xE2,                                // 20-29
    0xC4, 0xE4, 0xC0, 0xE0, 0xC5, 0xE5, 0xC6, 0xE6, 0xC7, 0xE7,                                // 30-39
    0xC9, 0xE9, 0xCA, 0xEA, 0xCB, 0xEB, 0xC8, 0xE8, 0xCD, 0xED,                                // 40-49
    0xCE, 0xEE, 0xCF, 0xEF, 0xCC, 0xEC, 0xD1, 0xF1, 0xD3, 0xF3,                                // 50-59
    0xD4, 0xF4, 0xD6, 0xF6, 0xD2, 0xF2, 0xDA, 0xFA, 0xDB, 0xFB,                                // 60-69
    0xDC, 0xFC, 0xD9, 0xF9, 'Y',  0xFF, 0xC3, 0xE3, 0xD0, 'd',                                 // 70-79
    0xD8, 0xF8, 0xD5, 0xF5, 0xDD, 0xFD, 0xD0, 0xF0, 0xDE, 0xFE,                                // 80-89
};

// A correction kept by its own short form, whatever Keep_Abbreviations says. An expansion holding a line break
// is made a glossary's text in `room` (reused from entry to entry); most hold none and are taken as they stand,
// so no entry costs a copy or a heap block of its own.
void add_correction(const EntryReader& reader, TGlossary& glossary, const std::string& short_form,
                    std::string_view expansion, std::string& room)
{
    if (Find_Any(expansion, 0, '\r', '\n') < expansion.size()) {
        room.assign(expansion);
        Line_Breaks_To_Pilcrows(room);
        expansion = room;
    }
    // A spelling correction left out was asked for; an entry too short for the rules is a loss.
    if (const char* reason = Too_Short(short_form, expansion)) {
        import_state().records.Add(reason);
        return;
    }
    if (!Passes_Spelling_Test(short_form.size(), expansion.size()))
        return;
    if (Kept_Glossary* kept = reader.Kept(glossary))
        kept->Add(short_form, expansion);
    else if (!glossary.Refuses_Phrase())
        glossary.AddPhrase(kKitWeight, kKitCount, expansion, short_form);
}

class AutoCorrectConverter : public TextConverter {
public:
    const ConverterProfile& Profile() const override
    {
        static const ConverterProfile profile{"Converting AutoCorrect File: ", kBadHeader, kCreationFailed,
                                              kSectionFailed};
        return profile;
    }
    bool Test_Header(TTextStream& input) const override
    {
        // A list cut inside its header holds no list, however it begins.
        const std::size_t header = AutoCorrect_Header_Size(AutoCorrect_Layout(input.Bytes()));
        if (header == 0 || input.Bytes().size() < header)
            return false;
        input.Seek_To(static_cast<std::int64_t>(header));
        return true;
    }
    // The header alone.
    bool Empty_List(std::string_view rest) const override { return rest.empty(); }
    // The list is read whole by its own reader, from its first byte; its end, however it comes, is the end of the
    // input. A record that breaks the list's rules ends the reading there: a damaged place, and everything after
    // it is lost. A record the reader passed over as damaged (a NUL byte in its texts) is named too.
    void Read_Entry(EntryReader& reader, TGlossary& glossary) const override
    {
        AutoCorrectReader list(reader.Bytes());
        AutoCorrectEntry room;
        std::string_view name;
        std::string_view value;
        while (list.Next(room, name, value)) {
            reader.Count_Whole_Record();
            std::string& short_form = reader.short_form;
            short_form.clear();
            Short_Form_Chars(name, short_form);
            add_correction(reader, glossary, short_form, value, reader.expansion);
        }
        for (const std::size_t place : list.Damaged())
            reader.Note_Damage("byte " + std::to_string(place));
        if (list.End() == AutoCorrectEnd::Rule_Broken)
            reader.Note_Damage("byte " + std::to_string(list.Offset()) + ", where the reading stopped");
        reader.Skip_To_End();
        if (list.End() == AutoCorrectEnd::Cut_Inside_Entry)
            reader.Begin_Entry();
        throw End_Of_File();
    }
    std::unique_ptr<Kept_Glossary> Kept_Glossary_For(const std::string& name, const std::string& title_file,
                                                     std::size_t source_bytes) const override
    {
        // 8-bit: a zero byte, a length and a byte at least for the name and again for the value; 16-bit more.
        constexpr std::size_t kLeastEntryBytes = 6;
        return Kept_Phrases_For(name, title_file, source_bytes, kLeastEntryBytes);
    }
};

class QuickCorrectConverter : public TextConverter {
public:
    const ConverterProfile& Profile() const override
    {
        static const ConverterProfile profile{"Converting QuickCorrect File: ", kBadHeader, kCreationFailed,
                                              kSectionFailed};
        return profile;
    }
    bool Test_Header(TTextStream& input) const override
    {
        if (input.Bytes().size() < 4 || input.Bytes().substr(1, 3) != "WPC")
            return false;
        input.Seek_To(4);
        return true;
    }
    // The header alone.
    bool Empty_List(std::string_view rest) const override { return rest.empty(); }
    void Read_Entry(EntryReader& reader, TGlossary& glossary) const override
    {
        reader.End_Entry();
        while (reader.Next() != kEntryStart) {
        }
        reader.Next();
        std::string& short_form = reader.short_form;
        short_form.clear();
        const unsigned n = reader.Next();
        const bool field = n >= 4 && (n - 4) / 2 <= kMaxQuickCorrectShort && reader.Next() == 0;
        if (field) {
            for (unsigned i = 0; i < (n - 4) / 2; ++i) {
                const unsigned char code = reader.Next();
                Short_Form_Char(QuickCorrect_Char(code, reader.Next()), short_form);
            }
        }
        if (short_form.size() < 2) {
            // A short form field read whole that keeps fewer than two characters is an entry the rules leave
            // out; without such a field the byte 1 opened no entry.
            if (field) {
                reader.Count_Whole_Record();
                import_state().records.Add(short_form.empty() ? kShortFormEmpty : kShortFormOneCharacter);
            }
            return;
        }
        // From here the file has promised an entry.
        reader.Begin_Entry();
        const unsigned count = reader.Next() / 2u;
        std::string& expansion = reader.expansion;
        expansion.clear();
        if (reader.Next() == 0) {
            bool emptied = false;
            for (unsigned i = 0; i < count; ++i) {
                const unsigned char code = reader.Next();
                const unsigned char c = QuickCorrect_Char(code, reader.Next());
                emptied = emptied || c < kLowestText;
                expansion += static_cast<char>(c);
            }
            if (emptied)
                expansion.clear();
        }
        reader.End_Entry();
        reader.Count_Whole_Record();
        add_correction(reader, glossary, short_form, expansion, reader.scratch);
    }
    std::unique_ptr<Kept_Glossary> Kept_Glossary_For(const std::string& name, const std::string& title_file,
                                                     std::size_t source_bytes) const override
    {
        // The entry's mark, two length bytes and a zero, and two characters of two bytes each at least.
        constexpr std::size_t kLeastEntryBytes = 8;
        return Kept_Phrases_For(name, title_file, source_bytes, kLeastEntryBytes);
    }
};

}  // namespace

bool Passes_Spelling_Test(std::size_t short_length, std::size_t expansion_length)
{
    if (!import_state().Ignore_Spelling_Entries)
        return true;
    if (expansion_length < short_length + 2)
        return false;
    return short_length < 7 || expansion_length >= short_length + 4;
}

unsigned char QuickCorrect_Char(unsigned char code, unsigned char set)
{
    if (set != 1)
        return code;
    return code < kSet1.size() ? kSet1[code] : 0;
}

ConversionResult Convert_AutoCorrect_File(const std::string& source, const std::string& target)
{
    return Run_Conversion(AutoCorrectConverter(), source, target);
}

ConversionResult Convert_QuickCorrect_File(const std::string& source, const std::string& target)
{
    return Run_Conversion(QuickCorrectConverter(), source, target);
}

}  // namespace qx::imp
