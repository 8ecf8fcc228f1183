// A large glossary file passes through the reader's window a part at a time: a line that the window's end cuts
// (a CR at its last byte with the LF after it, an entry, a line of the longest length or one too long, the file's
// last line without CR) reads exactly as it would from a file read whole.
#include "core/collections/collections.h"
#include "core/glossary/glossary_fixture.h"
#include "core/glossary/glossary_reader.h"

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;

class GlossaryReadWindowTest : public qxtest::GlossaryStoreTest {
protected:
    // Appends entry lines until the file holds exactly `size` bytes (at least 40 more than it does).
    void fill_to(size_t size)
    {
        while (bytes_.size() < size) {
            const size_t left = size - bytes_.size();
            const std::string head = "f" + std::to_string(fillers_.size()) + "\t";
            // Lines of about 100 bytes; the last one takes what is left, and the one before it leaves at least 20.
            const size_t line = left <= 120 ? left : (left < 140 ? left - 40 : 100);
            const std::string text = std::string("filler ") + std::string(line - head.size() - 2 - 7, 'x');
            bytes_ += head + text + "\r\n";
            fillers_.push_back(head.substr(0, head.size() - 1) + "=" + text + "#0");
        }
    }

    std::string bytes_ = "[Glossary Window]\r\n\r\n[Phrases]\r\n\r\n";
    Strings fillers_;
};

TEST_F(GlossaryReadWindowTest, LinesAcrossTheWindowsEndReadAsFromTheWholeFile)
{
    const size_t window = qx::kGlossaryReadWindow;
    const std::string longest_blank(qx::kMaxGlossaryLine, ' ');
    struct Case {
        const char* name;
        size_t line_starts;  // where the line under test begins in the file
        std::string line;    // its bytes, line end included
        std::string tail;    // what follows it to the file's end
        Strings taken;       // entries from the line and the tail, beside the fillers
        bool too_long;
    };
    const std::string cr_lf = "cr\tat the end\r\n";
    const std::string cr_alone = "cr\tat the end\r";
    const std::string last = "last\tline without end";
    const std::string last_cr = "last\tline without LF\r";
    const std::vector<Case> cases = {
        {"a CR as the window's last byte, its LF first in the next read", window + 1 - cr_lf.size(), cr_lf,
         "after\tthe boundary\r\n[end]\r\n", {"after=the boundary#0", "cr=at the end#0"}, false},
        {"a CR as the window's last byte and no LF", window - cr_alone.size(), cr_alone, "after\tthe boundary\r\n",
         {"after=the boundary#0", "cr=at the end#0"}, false},
        {"an entry that the window's end cuts", window - 25, "across\tthe window's end, both parts\r\n",
         "after\tit\r\n", {"across=the window's end, both parts#0", "after=it#0"}, false},
        {"a line of the longest length that the window's end cuts", window - 100, longest_blank + "\r\n",
         "after\tthe long line\r\n", {"after=the long line#0"}, false},
        {"a line longer than the longest that the window's end cuts", window - 100, longest_blank + " \r\n",
         "after\tthe long line\r\n", {}, true},
        {"the last line without CR after the window's end", window + 500, last, "", {"last=line without end#0"},
         false},
        {"the last line without CR ending at the window's end", window - last.size(), last, "",
         {"last=line without end#0"}, false},
        {"the last line ending with CR at the window's end", window - last_cr.size(), last_cr, "",
         {"last=line without LF#0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bytes_ = "[Glossary Window]\r\n\r\n[Phrases]\r\n\r\n";
        fillers_.clear();
        fill_to(c.line_starts);
        ASSERT_EQ(bytes_.size(), c.line_starts);
        const std::string path = dir.write("window.glo", bytes_ + c.line + c.tail);
        plat::scripted_message_boxes().reset();
        answer_next_box(plat::ID_OK);
        qx::glossaryT glossary(path, qx::kGeneralGlossary);

        Strings want = fillers_;
        want.insert(want.end(), c.taken.begin(), c.taken.end());
        std::sort(want.begin(), want.end());
        Strings held = entries(glossary.phrases.get());
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, want);
        EXPECT_EQ(glossary.loaded_whole(), !c.too_long);
        EXPECT_EQ(boxes().size(), c.too_long ? 1u : 0u);
    }
}

}  // namespace
