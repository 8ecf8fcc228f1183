// Edits of a loaded glossary, whose texts the collections keep in blocks of their own: an edited entry keeps
// its new texts and every other entry its old ones, at the same address (continuations and clause keys point
// into them); a removed entry can come back; and the file written after the edits is exactly what the edits
// make of it, and loads back as the same glossary.
#include "core/collections/collections.h"
#include "core/glossary/glossary_fixture.h"
#include "core/glossary/glossary_writer.h"
#include "core/install/environment.h"

#include <functional>
#include <map>

namespace {

using Strings = std::vector<std::string>;

// The glossary as the writer lays it out, so that a rewrite without edits gives the same bytes.
const Strings kWords = {"a\tand", "", "t\tthe", "t\tThe", ""};
const Strings kPhrases = {"ab\tabout", "", "tq\t<displayform>Thank you!</displayform>thank you",
                          "tqv\tthank you very", "", "ty\tthank you very much", ""};

Strings file_lines(const Strings& words, const Strings& phrases)
{
    Strings lines = {"[Glossary Main]", "", "[Words]", ""};
    lines.insert(lines.end(), words.begin(), words.end());
    lines.insert(lines.end(), {"[Phrases]", ""});
    lines.insert(lines.end(), phrases.begin(), phrases.end());
    lines.push_back("[end]");
    return lines;
}

std::string file_bytes(const Strings& lines)
{
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

int32_t index_of(const qx::pairCollectionT& c, std::string_view short_form, std::string_view long_form)
{
    const int32_t i = c.Find_Numbered(short_form, long_form, 0);
    EXPECT_GE(i, 0) << short_form << "=" << long_form;
    return i;
}

void replace(qx::pairCollectionT& c, std::string_view short_form, std::string_view long_form,
             std::string_view new_long, std::string_view new_display)
{
    const int32_t i = index_of(c, short_form, long_form);
    if (i >= 0)
        c.Replace_At(i, short_form, new_long, new_display);
}

void remove(qx::pairCollectionT& c, std::string_view short_form, std::string_view long_form)
{
    const int32_t i = index_of(c, short_form, long_form);
    if (i >= 0)
        c.Delete_At(i);
}

struct EditCase {
    const char* name;
    std::function<void(qx::glossaryT&)> edit;
    Strings words;    // the sections the rewrite holds afterwards
    Strings phrases;
    Strings renewed;  // "short=long" of the entries the edit gave new texts (all others keep theirs in place)
};

class LoadedEntryEditsTest : public qxtest::GlossaryStoreTest {
protected:
    LoadedEntryEditsTest()
    {
        qx::reset_installation();
        qx::installation().Backup_Ini = dir.file("settings/Backup.ini");
        std::filesystem::create_directories(dir.file("settings"));
    }
    ~LoadedEntryEditsTest() override { qx::reset_installation(); }

    // Entries with their display forms, in collection order.
    static Strings contents(const qx::glossaryT& g)
    {
        Strings out;
        for (const qx::pairCollectionT* c : {static_cast<const qx::pairCollectionT*>(g.words.get()),
                                             static_cast<const qx::pairCollectionT*>(g.phrases.get())})
            for (int32_t i = 0; i < c->Count(); ++i) {
                const qx::pairT& p = (*c)[i];
                out.push_back(p.short_form + "=" + std::string(p.long_form) + "|" + std::string(p.display_form) +
                              "#" + std::to_string(p.number));
            }
        return out;
    }

    // Where each entry's long form lies, by "short=long".
    static std::map<std::string, const char*> addresses(const qx::glossaryT& g)
    {
        std::map<std::string, const char*> out;
        for (const qx::pairCollectionT* c : {static_cast<const qx::pairCollectionT*>(g.words.get()),
                                             static_cast<const qx::pairCollectionT*>(g.phrases.get())})
            for (int32_t i = 0; i < c->Count(); ++i) {
                const qx::pairT& p = (*c)[i];
                out[p.short_form + "=" + std::string(p.long_form)] = p.long_form.data();
            }
        return out;
    }
};

TEST_F(LoadedEntryEditsTest, EditsKeepOtherTextsInPlaceAndWriteBackExactly)
{
    const std::vector<EditCase> cases = {
        {"nothing edited", [](qx::glossaryT&) {}, kWords, kPhrases, {}},
        {"a phrase's expansion edited",
         [](qx::glossaryT& g) {
             replace(*g.phrases, "ty", "thank you very much", "thank you very kindly", "");
         },
         kWords,
         {"ab\tabout", "", "tq\t<displayform>Thank you!</displayform>thank you", "tqv\tthank you very", "",
          "ty\tthank you very kindly", ""},
         {"ty=thank you very much"}},
        {"an expansion edited to a part of itself",
         [](qx::glossaryT& g) {
             const int32_t i = index_of(*g.phrases, "ty", "thank you very much");
             const std::string_view own = (*g.phrases)[i].long_form;
             g.phrases->Replace_At(i, "ty", own.substr(10), "");
         },
         kWords,
         {"ab\tabout", "", "tq\t<displayform>Thank you!</displayform>thank you", "tqv\tthank you very", "",
          "ty\tvery much", ""},
         {"ty=thank you very much"}},
        {"a word edited to another entry's text",
         [](qx::glossaryT& g) {
             const std::string_view other = (*g.phrases)[index_of(*g.phrases, "ab", "about")].long_form;
             replace(*g.words, "a", "and", other, "");
         },
         {"a\tabout", "", "t\tthe", "t\tThe", ""},
         kPhrases,
         {"a=and"}},
        {"a display form dropped, then one given",
         [](qx::glossaryT& g) {
             replace(*g.phrases, "tq", "thank you", "thank you", "");
             replace(*g.phrases, "tqv", "thank you very", "thank you very", "Very!");
         },
         kWords,
         {"ab\tabout", "", "tq\tthank you", "tqv\t<displayform>Very!</displayform>thank you very", "",
          "ty\tthank you very much", ""},
         {"tq=thank you", "tqv=thank you very"}},
        {"an entry edited twice",
         [](qx::glossaryT& g) {
             replace(*g.words, "t", "The", "THE", "");
             replace(*g.words, "t", "THE", "Thee", "");
         },
         {"a\tand", "", "t\tthe", "t\tThee", ""},
         kPhrases,
         {"t=The"}},
        {"a phrase removed and added back (last of its group, as phrases are kept in the order they come)",
         [](qx::glossaryT& g) {
             remove(*g.phrases, "tq", "thank you");
             g.phrases->Insert("tq", "thank you", "Thank you!", 0);
         },
         kWords,
         {"ab\tabout", "", "tqv\tthank you very", "tq\t<displayform>Thank you!</displayform>thank you", "",
          "ty\tthank you very much", ""},
         {"tq=thank you"}},
        {"a phrase removed and another added in its place",
         [](qx::glossaryT& g) {
             remove(*g.phrases, "ab", "about");
             g.phrases->Insert("ab", "above all", "", 0);
             g.words->Insert("b", "but", "", 0);
         },
         {"a\tand", "", "b\tbut", "", "t\tthe", "t\tThe", ""},
         {"ab\tabove all", "", "tq\t<displayform>Thank you!</displayform>thank you", "tqv\tthank you very", "",
          "ty\tthank you very much", ""},
         {}},
        {"every entry removed",
         [](qx::glossaryT& g) {
             while (g.words->Count() > 0)
                 g.words->Delete_At(0);
             while (g.phrases->Count() > 0)
                 g.phrases->Delete_At(g.phrases->Count() - 1);
         },
         {}, {}, {}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write_lines("main.glo", file_lines(kWords, kPhrases));
        qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
        ASSERT_NE(g, nullptr);
        const std::map<std::string, const char*> before = addresses(*g);

        c.edit(*g);
        for (const auto& [key, at] : addresses(*g)) {
            const auto old = before.find(key);
            const bool renewed = std::find(c.renewed.begin(), c.renewed.end(), key) != c.renewed.end();
            if (old != before.end() && !renewed) {
                EXPECT_EQ(at, old->second) << key << " moved";
            }
        }
        const Strings edited = contents(*g);

        ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
        EXPECT_EQ(qxtest::read_file(path), file_bytes(file_lines(c.words, c.phrases)));
        const qx::glossaryT reread(path, qx::kGeneralGlossary);
        EXPECT_EQ(contents(reread), edited);
        EXPECT_TRUE(boxes().empty());
        qx::Release_Glossary(g);
        qx::reset_open_glossary_pool();
    }
}

}  // namespace

// Code that holds a loaded text as a std::string (as older callers do) gets the entry's own text, and positions
// taken from it are found in the collection and announced when the entry goes.
TEST_F(LoadedEntryEditsTest, ALoadedTextHeldAsAStringIsTheEntrysText)
{
    const std::string path = write_lines("main.glo", file_lines(kWords, kPhrases));
    qx::glossaryT g(path, qx::kGeneralGlossary);
    const int32_t i = index_of(*g.phrases, "ty", "thank you very much");
    const std::string& text = (*g.phrases)[i].long_form;
    EXPECT_EQ(text, "thank you very much");
    EXPECT_EQ(text.data(), (*g.phrases)[i].long_form.data());
    const qx::pairT* found = nullptr;
    int32_t offset = -1;
    ASSERT_TRUE(g.phrases->Find_Pair_Containing(text.data() + 4, &found, &offset));
    EXPECT_EQ(found, &(*g.phrases)[i]);
    EXPECT_EQ(offset, 4);

    const char* const at = text.data();
    std::vector<const char*> freed;
    qx::Register_Store_Hooks({[&](std::string_view t) { freed.push_back(t.data()); }, nullptr});
    g.phrases->Delete_At(i);
    qx::Unregister_Store_Hooks();
    EXPECT_EQ(freed, std::vector<const char*>{at});
}
