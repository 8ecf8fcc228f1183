// The open-glossary pool: one shared object per file, reference counts, and its limit of 60 glossaries.
#include "core/glossary/glossary_fixture.h"
#include "core/program_services.h"

namespace {

using qx::Acquire_Glossary;
using qx::Release_Glossary;

// No members of its own; it only gives the pool tests their own suite name over the shared
// fixture.
class GlossaryPoolTest : public qxtest::GlossaryStoreTest {};

TEST_F(GlossaryPoolTest, OneFileUnderTwoSpellingsIsOneObjectCountedTwice)
{
    auto path = write_lines("med.glo", {"[Phrases]", "mm\tmedicine"});
    qx::glossaryT* first = Acquire_Glossary(path, qx::kGeneralGlossary);
    ASSERT_NE(first, nullptr);
    // The subfolder must exist for "sub/../med.glo" to name the same file, which the pool must
    // recognise as already open.
    std::filesystem::create_directory(dir.file("sub"));
    qx::glossaryT* second = Acquire_Glossary(dir.file("sub/../med.glo"), qx::kGeneralGlossary);
    EXPECT_EQ(second, first);
    EXPECT_EQ(qx::Pooled_Glossary_Count(), 1);
    // One slot holds the glossary, and its count goes up once for each acquire under either
    // spelling.
    EXPECT_EQ(qx::open_glossary_pool().slots[0].references, 2);

    // Each release drops one reference. Find_Pooled_Object gives the slot from 1 while a reference
    // remains, and -1 once the last release frees the slot.
    Release_Glossary(first);
    EXPECT_EQ(qx::Find_Pooled_Object(first), 1);
    Release_Glossary(first);
    EXPECT_EQ(qx::Find_Pooled_Object(first), -1);
    EXPECT_EQ(qx::Pooled_Glossary_Count(), 0);
}

// On this system Med.glo and med.glo are two files, so they are two glossaries.
TEST_F(GlossaryPoolTest, NamesThatDifferOnlyInCaseAreTwoGlossaries)
{
    auto lower = write_lines("med.glo", {"[Phrases]", "lo\tlower"});
    auto upper = write_lines("Med.glo", {"[Phrases]", "up\tupper"});
    qx::glossaryT* a = Acquire_Glossary(lower, qx::kGeneralGlossary);
    qx::glossaryT* b = Acquire_Glossary(upper, qx::kGeneralGlossary);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(entries(b->phrases.get()), (std::vector<std::string>{"up=upper#0"}));
    // Slots are numbered from 1 in order of acquiring, so the second file opened is slot 2.
    EXPECT_EQ(qx::Find_Pooled_Glossary(upper), 2);
}

// Making a glossary is timed in slot 1 of the program's timing trace; sharing a pooled one is not.
TEST_F(GlossaryPoolTest, OnlyANewGlossaryIsTimed)
{
    std::vector<std::string> timing;
    qx::program_services().mark_time = [&](int slot) { timing.push_back("mark " + std::to_string(slot)); };
    qx::program_services().log_elapsed_time = [&](int slot) { timing.push_back("log " + std::to_string(slot)); };
    auto path = write_lines("t.glo", {"[Phrases]", "tt\ttimed"});
    qx::glossaryT* first = Acquire_Glossary(path, qx::kGeneralGlossary);
    Acquire_Glossary(path, qx::kGeneralGlossary);
    // Slot 1 brackets only the first acquire, with the load (slot 2) and the index sort (slot 3)
    // nested inside; the second acquire shares the pooled object and adds nothing to the trace.
    EXPECT_EQ(timing, (std::vector<std::string>{"mark 1", "mark 2", "log 2", "mark 3", "log 3", "log 1"}));
    Release_Glossary(first);
    Release_Glossary(first);
    // The hooks capture the local vector by reference, so they are reset before it goes out of
    // scope.
    qx::reset_program_services();
}

TEST_F(GlossaryPoolTest, AnotherKindGetsTheObjectOfTheFirstKind)
{
    auto path = write_lines("p.glo", {"[Phrases]", "pp\tpick"});
    qx::glossaryT* pick = Acquire_Glossary(path, qx::kPickListGlossary);
    qx::glossaryT* general = Acquire_Glossary(path, qx::kGeneralGlossary);
    // The pool matches by file only, so the object keeps the kind it was first opened with.
    EXPECT_EQ(general, pick);
    EXPECT_EQ(general->kind(), qx::kPickListGlossary);
}

TEST_F(GlossaryPoolTest, ReleasingWhatIsNotPooledDoesNothing)
{
    auto path = write_lines("p.glo", {"[Phrases]", "pp\tpick"});
    qx::glossaryT* pooled = Acquire_Glossary(path, qx::kGeneralGlossary);
    qx::glossaryT outsider(path, qx::kGeneralGlossary);
    // The outsider is built directly and never pooled, so releasing it, like releasing nullptr,
    // leaves the pool as it was.
    Release_Glossary(&outsider);
    Release_Glossary(nullptr);
    EXPECT_EQ(qx::Find_Pooled_Object(pooled), 1);
    // Pooled_Glossary takes slots 1 to the count; 0 and numbers past the count give nullptr.
    EXPECT_EQ(qx::Pooled_Glossary(1), pooled);
    EXPECT_EQ(qx::Pooled_Glossary(2), nullptr);
    EXPECT_EQ(qx::Pooled_Glossary(0), nullptr);
}

TEST_F(GlossaryPoolTest, ReleaseClosesTheGapAndKeepsTheOrder)
{
    std::vector<qx::glossaryT*> g;
    for (int i = 0; i < 3; ++i)
        g.push_back(Acquire_Glossary(write_lines("g" + std::to_string(i) + ".glo", {"[Phrases]"}), 0));
    // Releasing the middle slot moves the later ones down, so g[2] goes from slot 3 to slot 2 and
    // slots keep their acquire order.
    Release_Glossary(g[1]);
    EXPECT_EQ(qx::Pooled_Glossary_Count(), 2);
    EXPECT_EQ(qx::Pooled_Glossary(1), g[0]);
    EXPECT_EQ(qx::Pooled_Glossary(2), g[2]);
}

TEST_F(GlossaryPoolTest, InvalidKindIsRefusedWithABox)
{
    auto path = write_lines("p.glo", {"[Phrases]"});
    // Kind 7 is out of range; Acquire_Glossary shows the box and returns nullptr, and no slot is
    // used.
    EXPECT_EQ(Acquire_Glossary(path, 7), nullptr);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Glossary Internal Error|Invalid glossary type"}));
    EXPECT_EQ(qx::Pooled_Glossary_Count(), 0);
}

// The pool holds 60 glossaries; a 61st distinct one is refused with a message, not written past the table.
TEST_F(GlossaryPoolTest, SixtyFirstDistinctGlossaryIsRefused)
{
    for (int i = 0; i < qx::kMaxPooledGlossaries; ++i)
        ASSERT_NE(Acquire_Glossary(write_lines("g" + std::to_string(i) + ".glo", {"[Phrases]"}), 0), nullptr);
    const std::string extra = write_lines("extra.glo", {"[Phrases]"});
    EXPECT_EQ(Acquire_Glossary(extra, 0), nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "Glossary Not Opened|Too many glossaries are open. Close a glossary before opening "
                          "another one:\n\n" + extra);
    EXPECT_EQ(qx::Pooled_Glossary_Count(), qx::kMaxPooledGlossaries);
    // A pooled one can still be shared, and after a release the new one fits.
    qx::glossaryT* again = Acquire_Glossary(dir.file("g0.glo"), 0);
    ASSERT_NE(again, nullptr);
    Release_Glossary(again);
    Release_Glossary(again);
    EXPECT_NE(Acquire_Glossary(extra, 0), nullptr);
}

}  // namespace
