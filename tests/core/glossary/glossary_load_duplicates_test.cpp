// Which entries a load keeps when duplicates lie far apart inside one large short-form group: the same answer in
// every collection order, whatever the group's size and wherever in the file the duplicates stand.
#include "bench/bench_names.h"
#include "core/glossary/glossary_fixture.h"
#include "core/preferences.h"

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;

// Filler entries share the group of the entries under test ("th" for phrases, "t" for words) without ever
// equalling one of them: phrase fillers have short forms beginning "thz", word fillers long forms holding "filler".
constexpr int kFillers = 1500;

bool is_filler(const qx::pairT& p)
{
    return p.short_form.rfind("thz", 0) == 0 || p.long_form.find("filler") != std::string::npos;
}

// A general glossary's own file is number 0, its include (read after the own file's sections) number 1.
struct Case {
    const char* name;
    int kind;
    bool by_length;
    bool alphabetize;
    Strings own;       // entry lines of the own file's section, spread through the fillers
    Strings included;  // entry lines of the included file's section (general glossaries only)
    Strings kept;      // the entries under test that stay, in collection order: "short=long#number[display]"
};

const Strings kPhraseLines = {
    "thab\tthe above",
    "thab\tthe above",                                 // the same entry again
    "THAB\tthe above",                                 // the same after folding
    "thab\t<displayform>Above</displayform>the above",  // a display form does not make it another entry
    "thab\tThe above",                                 // another long form
    "thabc\tthe above",                                // another short form of the group, longer
    "th\tthe",
    "th\tthe",
};
const Strings kIncludedPhrases = {"thab\tthe above", "thab\tthe above", "th\tthe"};

const Strings kWordLines = {
    "t\tthe", "t\tthe", "T\tthe", "t\tThe", "t\tThe", "t\t<displayform>THE</displayform>The", "t\tto",
};
const Strings kIncludedWords = {"t\tthe", "t\tThe", "t\ttwo"};

const Case kCases[] = {
    {"PhrasesInInsertionOrder", qx::kGeneralGlossary, false, false, kPhraseLines, kIncludedPhrases,
     {"thab=the above#0", "thab=The above#0", "thabc=the above#0", "th=the#0", "thab=the above#1", "th=the#1"}},
    {"PhrasesByLength", qx::kGeneralGlossary, true, false, kPhraseLines, kIncludedPhrases,
     {"th=the#0", "th=the#1", "thab=the above#0", "thab=The above#0", "thab=the above#1", "thabc=the above#0"}},
    // The order the Importer writes its glossaries in.
    {"PhrasesAlphabetized", qx::kGeneralGlossary, false, true, kPhraseLines, kIncludedPhrases,
     {"th=the#0", "th=the#1", "thab=the above#0", "thab=The above#0", "thab=the above#1", "thabc=the above#0"}},
    {"PhrasesByLengthAlphabetized", qx::kGeneralGlossary, true, true, kPhraseLines, kIncludedPhrases,
     {"th=the#0", "th=the#1", "thab=the above#0", "thab=The above#0", "thab=the above#1", "thabc=the above#0"}},
    // A capitalised word is found by a scan of its letter that ignores the file; a word that holds its letter
    // must come from the same file to be a duplicate.
    {"WordsInWordOrder", qx::kGeneralGlossary, false, false, kWordLines, kIncludedWords,
     {"t=the#0", "t=the#1", "t=The#0", "t=to#0", "t=two#1"}},
    {"PickListInPlainOrder", qx::kPickListGlossary, false, false, kPhraseLines, {},
     {"th=the#0", "thab=the above#0", "thab=The above#0", "thabc=the above#0"}},
    {"SinglesInPlainOrder", qx::kSinglesGlossary, false, false, kWordLines, {},
     {"t=the#0", "t=The#0", "t=to#0"}},
    // A shorts glossary keeps only entries that expand to their own short form.
    {"ShortsInPlainOrder", qx::kShortsGlossary, false, false,
     {"thab\tthab", "thab\tthab", "THAB\tthab", "thab\tthe above", "thabc\tthabc", "thabc\tthabc"}, {},
     {"thab=thab#0", "thabc=thabc#0"}},
    // A typo glossary keeps the first entry of each short form.
    {"TyposInPlainOrder", qx::kTypoGlossary, false, false,
     {"thab\tthe above", "thab\tthe other", "THAB\tthe third", "thabc\tthe above"}, {},
     {"thab=the above#0", "thabc=the above#0"}},
};

class GlossaryLoadDuplicatesTest : public qxtest::GlossaryStoreTest,
                                   public ::testing::WithParamInterface<Case> {
protected:
    static bool is_word_case(const Case& c) { return c.own.front().size() > 1 && c.own.front()[1] == '\t'; }

    // One section: fillers in a scattered order, the lines under test spread evenly between them.
    static void add_section(Strings& out, const Case& c, const Strings& lines, int first_filler)
    {
        const bool words = is_word_case(c);
        out.push_back(words && c.kind != qx::kTypoGlossary ? "[Words]" : "[Phrases]");
        size_t next = 0;
        for (int i = 0; i < kFillers; ++i) {
            if (next < lines.size() && i == static_cast<int>((next + 1) * kFillers / (lines.size() + 1)))
                out.push_back(lines[next++]);
            const int j = first_filler + (i * 7919) % kFillers;
            if (words) {
                // Both roads of a word's duplicate test: words that hold their letter and capitalised ones.
                out.push_back(std::string("t\t") + (j % 2 ? "T" : "t") + "filler" + std::to_string(j));
            } else {
                const std::string short_form = "thz" + qxbench::short_form(j, 3) + (j % 2 ? "" : "q");
                out.push_back(short_form + "\t" +
                              (c.kind == qx::kShortsGlossary ? short_form : "filler " + std::to_string(j)));
            }
        }
        while (next < lines.size())
            out.push_back(lines[next++]);
    }

    static Strings kept_under_test(const qx::pairCollectionT* collection, int* fillers)
    {
        Strings out;
        *fillers = 0;
        for (int32_t i = 0; collection && i < collection->Count(); ++i) {
            const qx::pairT& p = (*collection)[i];
            if (is_filler(p)) {
                ++*fillers;
                continue;
            }
            std::string text = p.short_form + "=" + p.long_form + "#" + std::to_string(p.number);
            if (!p.display_form.empty())
                text += "[" + p.display_form + "]";
            out.push_back(text);
        }
        return out;
    }
};

TEST_P(GlossaryLoadDuplicatesTest, KeepsTheFirstOfEachEntryWhereverItsDuplicatesStand)
{
    const Case& c = GetParam();
    qx::preferences().phrase_length_order = c.by_length;
    qx::preferences().phrase_alphabetization = c.alphabetize;

    Strings own = {"[Glossary Duplicates]"};
    add_section(own, c, c.own, 0);
    int expected_fillers = kFillers;
    if (!c.included.empty()) {
        // The include's fillers are other entries again, so that its section is a large group too.
        Strings included = {"[Glossary Included]"};
        add_section(included, c, c.included, kFillers);
        own.push_back("[Include " + write_lines("included.glo", included) + "]");
        expected_fillers += kFillers;
    }
    own.push_back("[end]");
    qx::glossaryT glossary(write_lines("duplicates.glo", own), c.kind);

    const qx::pairCollectionT* collection =
        is_word_case(c) && c.kind != qx::kTypoGlossary ? static_cast<const qx::pairCollectionT*>(glossary.words.get())
                                                       : glossary.phrases.get();
    int fillers = 0;
    EXPECT_EQ(kept_under_test(collection, &fillers), c.kept);
    EXPECT_EQ(fillers, expected_fillers);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(glossary.loaded_whole());
    EXPECT_TRUE(glossary.set_aside_words.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, GlossaryLoadDuplicatesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
