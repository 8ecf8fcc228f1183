#include "engine/expansion/expansion_preparation.h"

#include "core/collections/collections.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_reader.h"
#include "core/preferences.h"
#include "engine/expansion/resume_stack.h"
#include "glossary_tools/date_texts.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qx;

namespace {

// Wednesday 30 December 2026, 2:05:09 PM, in the default (US) formats; the program's date texts wired in as at
// start; an empty resume stack; glossaries written to a scratch folder.
class Preparation : public ::testing::Test {
protected:
    Preparation() : config_home_("XDG_CONFIG_HOME", dir_.file("config"))
    {
        reset_preferences();
        preferences().glossary_word_letters = 1;  // the singles glossary's one-letter words load too
        reset_glossary_store_settings();
        reset_resume_stack();
        plat::reset_locale_formats();
        plat::set_local_now({2026, 12, 30, 14, 5, 9});
        Set_Date_Texts({&Short_Date_Text, &Long_Date_Text, &Short_Time_Text, &Long_Time_Text});
    }
    ~Preparation() override
    {
        reset_resume_stack();
        reset_date_texts();
        plat::clear_local_now();
        plat::reset_locale_formats();
        reset_glossary_store_settings();
        reset_preferences();
    }

    // A general glossary whose phrases are the given (short form, long form) pairs.
    std::unique_ptr<glossaryT> glossary(const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& phrases,
                                        int kind = 0)
    {
        std::string bytes = "[Glossary " + name + "]\r\n" + (kind == 2 ? "[Words]\r\n" : "[Phrases]\r\n");
        for (const auto& [s, l] : phrases)
            bytes += s + "\t" + l + "\r\n";
        bytes += "[end]\r\n";
        return std::make_unique<glossaryT>(dir_.write(name + ".glo", bytes), kind);
    }

    // The stored entry of a short form (the phrase collection, or the words of a singles glossary).
    static const pairT& entry(const glossaryT& g, const std::string& short_form)
    {
        const pairCollectionT& c = g.phrases ? static_cast<const pairCollectionT&>(*g.phrases) : *g.words;
        for (int32_t i = 0; i < c.Count(); ++i)
            if (c[i].short_form == short_form)
                return c[i];
        ADD_FAILURE() << "no entry " << short_form;
        static const pairT none;
        return none;
    }

    static ExpansionState prepare(const pairT& e, glossaryT* g, bool resume = false)
    {
        ExpansionState st;
        Prepare_Expansion(e, g, resume, 3, st);
        return st;
    }

    static std::vector<std::string> stack_texts()
    {
        std::vector<std::string> out;
        for (int i = 0; i < resume_stack().size(); ++i)
            out.emplace_back(resume_stack()[i].text);
        return out;
    }

    static bool hooks_registered() { return static_cast<bool>(store_hooks().long_form_freed); }

private:
    qxtest::TempDir dir_;
    qxtest::ScopedEnv config_home_;
};

using Strings = std::vector<std::string>;

TEST_F(Preparation, KindsSuffixesDatesAndLineBreaks)
{
    struct Case {
        std::string long_form;
        ExpansionKind kind;
        std::string text;
        bool no_spacing;
        bool no_caps;
    } cases[] = {
        {"thank you", kPlainExpansion, "thank you", false, false},
        {"{COMMAND}abc{Tab}", kCommandExpansion, "abc{Tab}", false, false},
        {"{\\RTF1 x}", kRichExpansion, "{\\RTF1 x}", false, false},
        // suffixes: '_' takes the space, and after a sentence end the capital too; '|' takes only the capital
        {"Dr._", kPlainExpansion, "Dr.", true, true},
        {"pre_", kPlainExpansion, "pre", true, false},
        {"end|", kPlainExpansion, "end", false, true},
        {"col:_", kPlainExpansion, "col:", true, true},
        {"tab\t_", kPlainExpansion, "tab\t", true, true},
        {"a\xB6" "b\xB6_", kPlainExpansion, "a\rb\r", true, true},
        {"_", kPlainExpansion, "", true, false},
        {"x|_", kPlainExpansion, "x|", true, false},
        {"{command}go_", kCommandExpansion, "go", true, false},
        {"{\\rtf1 x}_", kRichExpansion, "{\\rtf1 x}_", false, false},
        // date and time commands in every kind, with day offsets; a bad offset counts as none
        {"Due <ShortDate>.", kPlainExpansion, "Due 12/30/2026.", false, false},
        {"<Short_Date>2</Short_Date>", kPlainExpansion, "1/1/2027", false, false},
        {"{long_date}-30{/long_date}", kPlainExpansion, "Monday, November 30, 2026", false, false},
        {"<Short_Date>+1</Short_Date>|<Short_Date>1x</Short_Date>", kPlainExpansion, "12/31/2026|12/30/2026", false,
         false},
        {"<LongTime> <ShortTime>", kPlainExpansion, "2:05:09 PM 2:05 PM", false, false},
        {"{\\rtf1 On <LongDate>}", kRichExpansion, "{\\rtf1 On Wednesday, December 30, 2026}", false, false},
        {"{command}{ShortDate}{Enter}", kCommandExpansion, "12/30/2026{Enter}", false, false},
        // a date beyond the calendar gives nothing
        {"[<Short_Date>999999999</Short_Date>]", kPlainExpansion, "[]", false, false},
        // the engine's own commands act in command text only; every other unit stays as written
        {"a{Stop}b{NoSpacing}", kPlainExpansion, "a{Stop}b{NoSpacing}", false, false},
        {"{command}x{NoSpacing}<nocapitalization>y", kCommandExpansion, "xy", true, true},
        {"{command}Dear{Tab}Sir{Wait}500{/Wait}x\xB6", kCommandExpansion, "Dear{Tab}Sir{Wait}500{/Wait}x\r", false,
         false},
    };
    for (const auto& c : cases) {
        const pairT e("abc", c.long_form, "", 0);
        const ExpansionState st = prepare(e, nullptr);
        EXPECT_EQ(st.kind, c.kind) << c.long_form;
        EXPECT_EQ(st.text, c.text) << c.long_form;
        EXPECT_EQ(st.no_spacing, c.no_spacing) << c.long_form;
        EXPECT_EQ(st.no_capitalization, c.no_caps) << c.long_form;
        EXPECT_EQ(st.short_form_length, 3);
        EXPECT_EQ(st.update.kind, kUpdateTyped) << c.long_form;
    }
    EXPECT_TRUE(resume_stack().empty());
}

// A long form at the length limit whose dates and line breaks make it more than twice as long comes out whole.
TEST_F(Preparation, ATextAtTheLimitGrowsWithoutLoss)
{
    const std::string unit = "<LongDate>\xB6";
    std::string long_form;
    std::string expected;
    while (long_form.size() + unit.size() <= kMaxExpansion) {
        long_form += unit;
        expected += "Wednesday, December 30, 2026\r";
    }
    long_form.append(kMaxExpansion - long_form.size(), 'x');
    expected.append(kMaxExpansion % unit.size(), 'x');
    ASSERT_EQ(long_form.size(), static_cast<size_t>(kMaxExpansion));
    const ExpansionState st = prepare(pairT("big", long_form, "", 0), nullptr);
    EXPECT_GT(st.text.size(), 32003u);
    EXPECT_EQ(st.text, expected);
}

TEST_F(Preparation, StopAndResumeCarryTheRestOver)
{
    auto g = glossary("letters", {{"ds", "{command}Dear Sir,{Stop} Yours truly{Stop}"},
                                  {"ty", "{command}Thanks{Resume} never sent"},
                                  {"two", "{command}one{Stop}two{Stop}three"}});
    ExpansionState st = prepare(entry(*g, "ds"), g.get());
    EXPECT_EQ(st.text, "Dear Sir,");
    EXPECT_EQ(stack_texts(), (Strings{" Yours truly{Stop}"}));
    EXPECT_EQ(resume_stack()[0].glossary, g.get());
    EXPECT_TRUE(hooks_registered());

    // The continuation replaces the rest of the resuming text; its own trailing {Stop} pushes nothing.
    st = prepare(entry(*g, "ty"), g.get());
    EXPECT_EQ(st.kind, kCommandExpansion);
    EXPECT_EQ(st.text, "Thanks Yours truly");
    EXPECT_TRUE(resume_stack().empty());
    EXPECT_FALSE(hooks_registered());  // the last entry was taken

    // Without a continuation the resuming text ends silently at its tag.
    st = prepare(entry(*g, "ty"), g.get());
    EXPECT_EQ(st.text, "Thanks");

    // A chain of stops is taken up one piece per resume.
    prepare(entry(*g, "two"), g.get());
    EXPECT_EQ(prepare(entry(*g, "ty"), g.get()).text, "Thankstwo");
    EXPECT_EQ(prepare(entry(*g, "ty"), g.get()).text, "Thanksthree");

    // Without a glossary nothing can be kept.
    prepare(pairT("ds", "{command}a{Stop}b", "", 0), nullptr);
    EXPECT_TRUE(resume_stack().empty());
}

TEST_F(Preparation, CancelResumeEmptiesTheStackAndLeavesTheRoutinesRegistered)
{
    auto g = glossary("cancel", {{"st", "{command}a{Stop}b"}, {"cr", "{command}x{CancelResume}y"}});
    prepare(entry(*g, "st"), g.get());
    prepare(entry(*g, "st"), g.get());
    ASSERT_EQ(resume_stack().size(), 2);
    const ExpansionState st = prepare(entry(*g, "cr"), g.get());
    EXPECT_EQ(st.text, "xy");
    EXPECT_TRUE(resume_stack().empty());
    EXPECT_TRUE(hooks_registered());
}

TEST_F(Preparation, TheSixtyFifthContinuationDropsTheOldest)
{
    std::string digits;
    for (int i = 0; i < 10; ++i)
        digits += "0123456789";
    auto g = glossary("many", {{"mm", "{command}" + digits}});
    const std::string& text = entry(*g, "mm").long_form;
    for (size_t i = 0; i < 65; ++i)
        ASSERT_TRUE(Push_Resume(std::string_view(text).substr(9 + i), g.get(), false));
    ASSERT_EQ(resume_stack().size(), ResumeStack::kCapacity);
    EXPECT_EQ(resume_stack()[0].text, std::string_view(text).substr(10));
    EXPECT_EQ(Pop_Resume()->text, std::string_view(text).substr(9 + 64));
}

// Whatever frees the text a continuation points into empties the stack before the text goes.
TEST_F(Preparation, ContinuationsGoWithTheirTexts)
{
    auto other = glossary("other", {{"ot", "{command}o{Stop}ther"}});
    auto keep = [&] {
        Clear_Resume();
        prepare(entry(*other, "ot"), other.get());
        ASSERT_EQ(resume_stack().size(), 1);
    };

    auto g = glossary("closing", {{"st", "{command}a{Stop}b"}, {"zz", "{command}c{Stop}d"}});
    keep();
    prepare(entry(*g, "st"), g.get());
    g->phrases->Delete("zz", "{command}c{Stop}d", 0);  // another entry's text: nothing to forget
    EXPECT_EQ(resume_stack().size(), 2);
    g->phrases->Delete("st", "{command}a{Stop}b", 0);
    EXPECT_TRUE(resume_stack().empty());

    g = glossary("closing", {{"st", "{command}a{Stop}b"}});
    keep();
    prepare(entry(*g, "st"), g.get());
    g->Reload();  // the glossary object stays, its collections do not
    EXPECT_TRUE(resume_stack().empty());

    keep();
    prepare(entry(*g, "st"), g.get());
    g.reset();
    EXPECT_TRUE(resume_stack().empty());

    // A singles glossary has words only; closing it must empty the stack all the same.
    auto singles = glossary("singles", {{"s", "{command}s{Stop}ingle"}}, 2);
    keep();
    prepare(entry(*singles, "s"), singles.get());
    EXPECT_EQ(resume_stack().size(), 2);
    singles.reset();
    EXPECT_TRUE(resume_stack().empty());

    // Closing a glossary that holds no continuation changes nothing.
    keep();
    auto unrelated = glossary("unrelated", {{"un", "related"}});
    unrelated.reset();
    EXPECT_EQ(resume_stack().size(), 1);
}

TEST_F(Preparation, PickListsWaitForTheChoiceAndResumeAfterIt)
{
    auto g = glossary("picks", {{"pt", "{command}Patient: {QuickPick}Mr.\xB6Mrs.{/QuickPick} was seen <ShortDate>."},
                                {"pl", "{command}To {PickList}names{/PickList}"},
                                {"mr", "Mr."},
                                {"rt", "{\\rtf1 Ms.}"}});
    const pairT& pt = entry(*g, "pt");
    ExpansionState st = prepare(pt, g.get());
    EXPECT_EQ(st.text, "Patient: ");
    EXPECT_EQ(st.update.kind, kUpdatePickList);
    EXPECT_EQ(st.update.pick.parameter, 2);
    EXPECT_EQ(st.update.pick.text, "Mr.\xB6Mrs.");
    EXPECT_EQ(st.update.pick.source.data() + st.update.pick.position,
              pt.long_form.data() + pt.long_form.find("{QuickPick}"));
    EXPECT_EQ(st.update.pick.glossary, g.get());
    EXPECT_TRUE(st.update.pick.resume);
    EXPECT_EQ(stack_texts(), (Strings{" was seen <ShortDate>."}));

    // The chosen plain text is wrapped so that it goes out first, then the rest follows as command text.
    st = prepare(entry(*g, "mr"), g.get(), true);
    EXPECT_EQ(st.kind, kCommandExpansion);
    EXPECT_EQ(st.text, "{PlayText}Mr.{/PlayText} was seen 12/30/2026.");
    EXPECT_TRUE(resume_stack().empty());

    prepare(pt, g.get());
    st = prepare(entry(*g, "rt"), g.get(), true);
    EXPECT_EQ(st.kind, kCommandExpansion);
    EXPECT_EQ(st.text, "{PasteRichText}{\\rtf1 Ms.}{/PasteRichText} was seen 12/30/2026.");

    // A pick list at the end of its text leaves nothing to resume, and its choice takes up nothing older.
    auto other = glossary("other", {{"ot", "{command}o{Stop}ther"}});
    prepare(entry(*other, "ot"), other.get());
    st = prepare(entry(*g, "pl"), g.get());
    EXPECT_EQ(st.text, "To ");
    EXPECT_EQ(st.update.pick.parameter, 1);
    EXPECT_EQ(st.update.pick.text, "names");
    EXPECT_FALSE(st.update.pick.resume);
    EXPECT_EQ(stack_texts(), (Strings{"ther"}));
    st = prepare(entry(*g, "mr"), g.get(), st.update.pick.resume);
    EXPECT_EQ(st.text, "Mr.");
    EXPECT_EQ(resume_stack().size(), 1);
}

TEST(TypedCase, TheShortFormsCaseCarriesOver)
{
    struct Case {
        std::string text;
        std::string typed;
        bool caps_lock;
        std::string expected;
    } cases[] = {
        {"thank you", "tha", false, "thank you"},
        {"thank you", "Tha", false, "Thank you"},
        {"thank you", "THA", false, "THANK YOU"},
        {"thank you", "tha", true, "THANK YOU"},
        {"\xE9t\xE9 \xFF", "ET", false, "\xC9T\xC9 \x9F"},
        {"\xE9t\xE9", "Et", false, "\xC9t\xE9"},
        {"yes", "Y", false, "Yes"},       // one capital is no capitals word
        {"ok", "A1", false, "Ok"},        // a digit does not make a capitals word
        {"{Tab}x", "Tx", false, "{Tab}x"},
        {"", "TH", false, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        Apply_Typed_Case(text, c.typed, c.caps_lock);
        EXPECT_EQ(text, c.expected) << c.text << " typed " << c.typed;
    }
}

}  // namespace
