// Dictaphone files written by the tests from their layout: brace codes, resolver lists, the supplemental glossary
// of macro entries, and damaged records.
#include "importer/converters/dictaphone_converter.h"
#include "importer/foreign_formats.h"
#include "importer/importer_fixture.h"
#include "importer/loaded_glossary.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;
using formats::Dictaphone;

// A trailing resolver macro that makes Split_Resolver_Lists read the text as alternatives. In the
// cases it follows the last alternative, with its leading space and bar.
const std::string kResolver = " | ?{Macro:\"Resolver\"}";

class DictaphoneConverterTest : public ImporterTest {
protected:
    ConversionResult convert(const std::string& bytes, bool keep)
    {
        state().Keep_Abbreviations = keep;
        dir.write("med.esp", bytes);
        // The out directory is made first; the supplemental glossary, Med macros.glo, is written
        // beside the target.
        fs::create_directories(dir.file("out"));
        return Convert_Dictaphone_File(source(), target());
    }
    std::string source() const { return dir.file("med.esp"); }
    std::string target() const { return dir.file("out/Med.glo"); }
    std::string macros() const { return dir.file("out/Med macros.glo"); }
    // The completion message names both files. Its mix of \n\n and \r\n separators must match byte
    // for byte.
    std::string done_text() const
    {
        return "Importer|Conversion of the glossary is completed.\r\nThe converted glossary is the file:\r\n\r\n" +
               target() +
               "\n\n\r\nThe conversion also generated a supplemental glossary\r\ncontaining other macros that may "
               "require further editing:\n\n" +
               macros();
    }
};

TEST_F(DictaphoneConverterTest, BraceCodes)
{
    // A 50-character code that starts with BOLD. Inside braces it is translated, but the same code
    // with one more character is not, so longer groups are left as written.
    const std::string fifty = "BOLD" + std::string(46, '.');
    struct Case {
        std::string text, out;
        bool translated;
    };
    // Traced: codes are matched without regard to case and by containment, so underline bold gives
    // {Ctrl B}. An unknown group, or an open brace with no close, stays as written. translated is
    // set when any group in the text was translated, as in {x}{BOLD}y{.
    const Case cases[] = {
        {"{BOLD}Diagnosis{BOLD}", "{Ctrl B}Diagnosis{Ctrl B}", true},
        {"{bksp}", "{BACKSPACE}", true},
        {"{Underline on}x", "{Ctrl U}x", true},
        // Tested in the order BKSP, BOLD, UNDERLINE.
        {"{underline bold}", "{Ctrl B}", true},
        {"{BOLD BKSP}", "{BACKSPACE}", true},
        {"a{hello}b", "a{hello}b", false},
        {"open { and no close BOLD", "open { and no close BOLD", false},
        {"{" + fifty + "}", "{Ctrl B}", true},
        {"{" + fifty + ".}", "{" + fifty + ".}", false},
        {"{x}{BOLD}y{", "{x}{Ctrl B}y{", true},
    };
    for (const Case& c : cases) {
        bool translated = false;
        EXPECT_EQ(Translate_Dictaphone_Codes(c.text, translated), c.out) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
}

TEST_F(DictaphoneConverterTest, ResolverLists)
{
    struct Case {
        std::string text;
        std::vector<std::string> alternatives;
        std::string first;
    };
    // Traced: the alternatives are split at the bars and each loses its x@. The first is kept in
    // the expansion, and the rest are returned last first (Three, Two). An empty alternative is
    // dropped, a lower-case resolver also counts, and text without a resolver is left as it was. x
    // with no x@ leaves an empty expansion.
    const Case cases[] = {
        {"x@Left |x@Right" + kResolver, {"Right"}, "Left"},
        {"x@One |x@Two |x@Three | ?{Macro:\"resolver\"}", {"Three", "Two"}, "One"},
        {"x@Yes |x@No?{Macro:\"Resolver\"}", {"No"}, "Yes"},
        {"x@A |x@" + kResolver, {}, "A"},
        {"x" + kResolver, {}, ""},
        {"x@home, no list", {}, "x@home, no list"},
    };
    for (const Case& c : cases) {
        std::string expansion = c.text;
        EXPECT_EQ(Split_Resolver_Lists(expansion), c.alternatives) << c.text;
        EXPECT_EQ(expansion, c.first) << c.text;
    }
}

TEST_F(DictaphoneConverterTest, EntriesGoToTheTargetAndMacrosBesideIt)
{
    // Traced: codes translated anywhere in a value add {Command} at the front, and the byte 0x1E
    // becomes a hyphen. A value that holds a Macro group goes to the macros glossary, even when
    // the group comes late. LR is lowered, and each alternative becomes its own lr entry. In bl,
    // the No alternative also gets {Command}. The 70-character short form is cut to 63.
    const std::string bytes = Dictaphone()
                                  .add("dx", "{BOLD}Diagnosis{BOLD}")
                                  .add("hy", "well\x1E" "known", 0)
                                  .add("br", "line\r\nbreak\rnext")
                                  // A lone LF, also before a CR and inside a brace group, is a line break too.
                                  .add("lf", "one\ntwo\n\rthree {x\ny} four\n")
                                  .add("ml", "{Macro:\"Letterhead\"}\nDear")
                                  .add("lb", "sixteen bytes of\r\ntext, then a well\x1E" "known one")
                                  .add("LR", "x@Left |x@Right" + kResolver)
                                  .add("bl", "x@{BOLD}Yes |x@No" + kResolver)
                                  .add("mc", "{Macro:\"Letterhead\"} Dear")
                                  // Codes found only after a long run of plain text.
                                  .add("lt", "a lead-in of some length, {bold}then")
                                  .add("sg", "a lead-in of some length, then {Macro:\"Signature\"}")
                                  .add(std::string(70, 'k'), "kept to 63")
                                  .bytes;
    // With keep on, each short form is the list's own, lowered.
    const ConversionResult result = convert(bytes, true);
    EXPECT_EQ(result.status, ConversionStatus::Written);
    const LoadedGlossary target_glossary = Load_In_Core(target());
    EXPECT_TRUE(target_glossary.whole);
    EXPECT_EQ(target_glossary.phrases, (std::set<Entry>{
                                           {"dx", "{Command}{Ctrl B}Diagnosis{Ctrl B}"},
                                           {"hy", "well-known"},
                                           {"br", "line\xB6" "break\xB6next"},
                                           {"lf", "one\xB6two\xB6\xB6three {x\xB6y} four\xB6"},
                                           {"lb", "sixteen bytes of\xB6text, then a well-known one"},
                                           {"lr", "Left"},
                                           {"lr", "Right"},
                                           {"bl", "{Command}{Ctrl B}Yes"},
                                           {"bl", "{Command}No"},
                                           {"lt", "{Command}a lead-in of some length, {Ctrl B}then"},
                                           {std::string(63, 'k'), "kept to 63"},
                                       }));
    EXPECT_EQ(Load_In_Core(macros()).phrases,
              (std::set<Entry>{{"mc", "{Macro:\"Letterhead\"} Dear"},
                               {"ml", "{Macro:\"Letterhead\"}\xB6" "Dear"},
                               {"sg", "a lead-in of some length, then {Macro:\"Signature\"}"}}));
    // The supplemental heading is named after its own file, Med macros; only its first 26 bytes
    // are compared.
    EXPECT_EQ(read_file(macros()).substr(0, 26), "[Glossary Med macros   5  ");
    EXPECT_EQ(boxes(), std::vector<std::string>{done_text()});
}

// Each glossary merges its own repeats and leaves out its own long expansions; the completion message names those
// of both, the target's first.
TEST_F(DictaphoneConverterTest, KeptShortFormsGoToTheirOwnGlossaryWithTheirRepeatsAndLosses)
{
    const std::string lead = "{Macro:\"Exam\"} ";
    // mc and ab each appear twice. lm goes to the macros glossary through its lead, and lg to the
    // target, both with 16001-character expansions.
    const std::string bytes = Dictaphone()
                                  .add("mc", lead + "normal")
                                  .add("ab", "alpha beta")
                                  .add("lm", lead + std::string(16001, 'm'))
                                  .add("mc", lead + "normal")
                                  .add("lg", std::string(16001, 'g'))
                                  .add("ab", "alpha beta")
                                  .add("x", "one character")
                                  .bytes;
    const ConversionResult result = convert(bytes, true);
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    EXPECT_EQ(result.left_out, 2u);
    // Each repeat is written once, ab in the target and mc in the macros file, and neither
    // over-long entry is written. Both files have the same layout, with a {...} prefix on each
    // entry and an [end] line.
    EXPECT_EQ(read_file(target()), "[Glossary med   5   6]\r\n\r\n\r\n[Words]\r\n\r\n\r\n[Phrases]\r\n\r\n"
                                   "{  10    40} ab\talpha beta\r\n\r\n\r\n[end]\r\n\r\n\r\n");
    EXPECT_EQ(read_file(macros()), "[Glossary Med macros   5   6]\r\n\r\n\r\n[Words]\r\n\r\n\r\n[Phrases]\r\n\r\n"
                                   "{  10   150} mc\t" + lead + "normal\r\n\r\n\r\n[end]\r\n\r\n\r\n");
    ASSERT_EQ(boxes().size(), 1u);
    // The message opens with both files' paths, so only its end is compared.
    EXPECT_TRUE(boxes()[0].ends_with("macros.glo\r\n\r\n2 entries were written, 1 record was left out:\r\n1 record: the "
                                     "short form is one character long\r\n\r\n2 entries were left out: expansions "
                                     "longer than 16000 characters cannot be loaded. Short forms: lg, lm"))
        << boxes()[0];
}

TEST_F(DictaphoneConverterTest, NewShortFormsWithoutTheKeepFlag)
{
    const std::string bytes = Dictaphone()
                                  .add("pw", "patient was seen")
                                  .add("b", "bilateral")
                                  .add("m", "{Macro:\"Exam\"} normal exam")
                                  .bytes;
    // With keep off, short forms are made from the expansion's initials: patient was seen gives
    // pws, and b comes back as a word.
    ASSERT_TRUE(convert(bytes, false).written());
    const LoadedGlossary target_glossary = Load_In_Core(target());
    EXPECT_EQ(target_glossary.words, (std::set<Entry>{{"b", "bilateral"}}));
    EXPECT_EQ(target_glossary.phrases, (std::set<Entry>{{"pws", "patient was seen"}}));
    // Initials leave the braces out.
    EXPECT_EQ(Load_In_Core(macros()).phrases, (std::set<Entry>{{"ne", "{Macro:\"Exam\"} normal exam"}}));
}

TEST_F(DictaphoneConverterTest, SupplementalGlossaryIsWrittenWithoutMacros)
{
    // Even with no macro entry the supplemental file is written, and it loads as an empty
    // glossary.
    ASSERT_TRUE(convert(Dictaphone().add("ab", "alpha beta").bytes, true).written());
    ASSERT_TRUE(fs::exists(macros()));
    const LoadedGlossary supplemental = Load_In_Core(macros());
    EXPECT_TRUE(supplemental.loaded);
    EXPECT_TRUE(supplemental.phrases.empty());
    EXPECT_TRUE(supplemental.words.empty());
}

// A record shorter than its texts: what follows it cannot be trusted to be records.
TEST_F(DictaphoneConverterTest, DamagedRecordStopsTheReadingWithItsOffset)
{
    Dictaphone file;
    file.add("ab", "alpha beta");
    // damaged_at is the byte offset where the cd record starts, which is the place the message
    // reports.
    const std::size_t damaged_at = file.bytes.size();
    // cd is added with -4 as its last argument to make the damaged record; ef after it is never
    // read.
    file.add("cd", "charlie delta", 0, -4).add("ef", "echo foxtrot");
    const ConversionResult result = convert(file.bytes, true);
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    const std::string place =
        "byte " + std::to_string(damaged_at) + ", a record shorter than its texts, where the reading stopped";
    EXPECT_EQ(result.damaged, std::vector<std::string>{place});
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"ab", "alpha beta"}}));
    // The damaged place follows the whole completion message.
    EXPECT_EQ(boxes(), (std::vector<std::string>{done_text() + "\r\n\r\nThe source is damaged at: " + place}));
}

TEST_F(DictaphoneConverterTest, EndsOfTheInput)
{
    const std::string good = Dictaphone().add("ab", "alpha beta").bytes;
    struct Case {
        const char* name;
        std::string bytes;
        ConversionStatus status;
    };
    // Traced: only a file that ends right after a whole record, or right after the header, is
    // written without loss. A length that runs past the end, or a cut inside the texts, is a loss.
    // A file cut inside its header writes nothing.
    const Case cases[] = {
        {"after a record", good, ConversionStatus::Written},
        {"inside the texts", good + formats::le(20, 4) + "cd", ConversionStatus::Written_With_Losses},
        {"inside the bytes R leaves", Dictaphone(Dictaphone().add("ab", "alpha beta")).add("cd", "cut", 40).bytes.substr(0, good.size() + 20), ConversionStatus::Written_With_Losses},
        {"R beyond the end", good + formats::le(0xFFFFFFFF, 4) + std::string("cd\0x\0", 5), ConversionStatus::Written_With_Losses},
        {"a header without records", Dictaphone().bytes, ConversionStatus::Written},
        {"inside the header", std::string("ESP\0", 4), ConversionStatus::Not_Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConversionResult result = convert(c.bytes, true);
        EXPECT_EQ(result.status, c.status);
    }
}

TEST_F(DictaphoneConverterTest, WrongHeaderWritesNothing)
{
    // A wrong header creates neither file, and its message says the conversion was aborted rather
    // than failed.
    const ConversionResult result = convert("ESP!" + std::string(200, '\0'), true);
    EXPECT_EQ(result.reason, NotWrittenReason::Bad_Header);
    EXPECT_FALSE(fs::exists(target()));
    EXPECT_FALSE(fs::exists(macros()));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Converting Dictaphone File: " + source() +
                                                "|Incorrect file format. Conversion aborted."});
}

}  // namespace
}  // namespace qxtest
