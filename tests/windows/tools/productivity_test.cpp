// The productivity count: figures of a column, the [Tools] history and the window's reset, print lines and keys.
#include "windows/tools/productivity.h"

#include "core/install/environment.h"
#include "engine/engine_services.h"
#include "platform/dialogs/message_box.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"
#include "platform/settings/profile.h"
#include "support/temp_dir.h"
#include "windows/tools/tool_windows.h"
#include "windows/program/window_services.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from reset module state, with the local clock fixed at 7 March 2024 10:00, so
// that every "today" renders as 3/7/2024 in the default short date form. The main settings file is
// a file in the temporary folder, which need not exist yet.
class ProductivityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Session counts live in module state, so they are cleared before any test adds to them.
        qx::reset_productivity();
        qx::reset_installation();
        qx::reset_engine_services();
        qx::reset_window_services();
        plat::reset_locale_formats();
        plat::scripted_message_boxes().reset();
        plat::set_local_now(plat::LocalDateTime{2024, 3, 7, 10, 0, 0});
        // No file is written here, so a test that writes none sees an empty history.
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
    }
    void TearDown() override
    {
        // The real clock is restored, so a fixed date does not leak into later tests.
        plat::clear_local_now();
        plat::reset_locale_formats();
        qx::reset_productivity();
        qx::reset_window_services();
        qx::reset_engine_services();
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
    }

    // Reads one [Tools] key from the main settings file. The default "###" sets a missing key
    // apart from an empty or "0" value.
    std::string tools(const std::string& key) const
    {
        return plat::get_profile_string(qx::installation().Main_Ini, "Tools", key, "###");
    }

    qxtest::TempDir dir_;
    // Declared after dir_, so dir_ is already constructed when dir_.file runs, because members
    // initialize in declaration order.
    qxtest::ScopedEnv xdg_{"XDG_CONFIG_HOME", dir_.file("config")};
};

// A column is the label, keys, saved, characters, percent saved, gain and characters per
// keystroke. For 100 keys and 250 characters: saved = 250 - 100 = 150, percent = 150/250 = 60%,
// gain = 150/100 = 150%, ratio = 250/100 = 2.50. Saved never goes below 0, and with 0 keys the
// ratio reads 1.00 and the gain 0%.
TEST_F(ProductivityTest, FiguresOfAColumn)
{
    const struct {
        std::int64_t keys, characters;
        qx::ProductivityColumn expected;
    } cases[] = {
        {100, 250, {"d", "100", "150", "250", "60%", "150%", "2.50"}},
        {300, 120, {"d", "300", "0", "120", "0%", "0%", "0.40"}},  // corrections: more keys than characters
        {0, 0, {"d", "0", "0", "0", "0%", "0%", "1.00"}},
        {0, 40, {"d", "0", "40", "40", "100%", "0%", "1.00"}},
        {3, 10, {"d", "3", "7", "10", "70%", "233%", "3.33"}},
        // Beyond 32 bits: s x 100 alone would overflow 32 bits long before this.
        {5000000000LL, 12500000000LL, {"d", "5000000000", "7500000000", "12500000000", "60%", "150%", "2.50"}},
        {1, 123456789012LL, {"d", "1", "123456789011", "123456789012", "99%", "12345678901100%", "123,456,800,"}},
        {7, 10000000, {"d", "7", "9999993", "10000000", "99%", "142857042%", "1,428,571.00"}},
    };
    // Streaming keys/characters names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(qx::Productivity_Column({c.keys, c.characters}, "d"), c.expected) << c.keys << "/" << c.characters;
}

// The ratio uses the locale's separators: 2469 characters / 2 keys = 1234.5, shown as "1.234,50"
// with ',' decimal and '.' thousands. The date uses the short pattern dd.MM.yyyy with the fixed
// clock.
TEST_F(ProductivityTest, TheRatioTakesTheLocaleSeparatorsAndTheDateItsShortForm)
{
    plat::LocaleFormats f;
    f.decimal_separator = ',';
    f.thousands_separator = '.';
    f.short_date = "dd.MM.yyyy";
    plat::set_locale_formats(f);
    EXPECT_EQ(qx::Characters_Per_Keystroke(2, 2469), "1.234,50");
    EXPECT_EQ(qx::Today_Short_Date(), "07.03.2024");
}

// A missing file, negative or non-numeric counts all read as 0, and an empty date reads as today.
// Counts beyond 32 bits must come back intact.
TEST_F(ProductivityTest, TheHistoryReadsNegativesAndGarbageAsZeroAndAnEmptyDateAsToday)
{
    const struct {
        std::string file;
        std::int64_t keys, characters;
        std::string date;
    } cases[] = {
        {"", 0, 0, "3/7/2024"},
        {"[Tools]\r\nHistory KeysTyped=-5\r\nHistory Characters=abc\r\nHistory Date=\r\n", 0, 0, "3/7/2024"},
        {"[Tools]\r\nHistory KeysTyped=30000000000\r\nHistory Characters=75000000000\r\nHistory Date=1/2/2020\r\n",
         30000000000LL, 75000000000LL, "1/2/2020"},
    };
    // Each case rewrites the whole settings file before reading.
    for (const auto& c : cases) {
        dir_.write("Quillex.ini", c.file);
        const qx::ProductivityHistory h = qx::Read_Productivity_History();
        EXPECT_EQ(h.counts.keys, c.keys) << c.file;
        EXPECT_EQ(h.counts.characters, c.characters) << c.file;
        EXPECT_EQ(h.date, c.date) << c.file;
    }
}

// Saving adds the session to the stored history, for example 4000000000 + 100 = 4000000100 keys.
// It leaves the start date alone and zeroes the session.
TEST_F(ProductivityTest, SavingAddsTheSessionKeepsTheDateAndStartsTheSessionAgain)
{
    dir_.write("Quillex.ini", "[Tools]\r\nHistory KeysTyped=4000000000\r\nHistory Characters=9000000000\r\n"
                              "History Date=1/2/2020\r\n");
    qx::Add_Keystrokes_Typed(100);
    qx::Add_Characters_Obtained(250);
    qx::Save_Productivity_History();
    EXPECT_EQ(tools("History KeysTyped"), "4000000100");
    EXPECT_EQ(tools("History Characters"), "9000000250");
    EXPECT_EQ(tools("History Date"), "1/2/2020");
    EXPECT_EQ(qx::Session_Counts().keys, 0);
    EXPECT_EQ(qx::Session_Counts().characters, 0);
}

// Connect_Tool_Windows hooks the engine's counters to the session. count_keystroke adds one key,
// and count_typing adds its first argument to keys and its second to characters, even when that is
// negative: keys 1 + 3 + 1 = 5, characters 17 - 2 = 15.
TEST_F(ProductivityTest, TheEngineCountsReachTheSession)
{
    qx::Connect_Tool_Windows();
    const auto& e = qx::engine_services();
    e.count_keystroke();
    e.count_typing(3, 17);
    e.count_typing(1, -2);  // an expansion that took back more than it typed
    EXPECT_EQ(qx::Session_Counts().keys, 5);
    EXPECT_EQ(qx::Session_Counts().characters, 15);
}

// With no stored history the history column is just the session, dated today.
TEST_F(ProductivityTest, WithoutHistoryBothColumnsShowTheSession)
{
    qx::Add_Keystrokes_Typed(100);
    qx::Add_Characters_Obtained(250);
    qx::TProductivity_form form(0);
    form.FormCreate();
    EXPECT_EQ(form.history(), form.session());
    EXPECT_EQ(form.session().date, "3/7/2024");
    EXPECT_EQ(form.session().ratio, "2.50");
}

// The shown history includes the session: 1000 stored + 10 session = 1010 keys.
TEST_F(ProductivityTest, ResetAnsweredNoChangesNothingAndYesKeepsOnlyTheSession)
{
    const std::string history = "[Tools]\r\nHistory KeysTyped=1000\r\nHistory Characters=3000\r\n"
                                "History Date=1/2/2020\r\n";
    dir_.write("Quillex.ini", history);
    qx::Add_Keystrokes_Typed(10);
    qx::Add_Characters_Obtained(40);
    qx::TProductivity_form form(0);
    form.FormCreate();
    EXPECT_EQ(form.history().keys, "1010");
    EXPECT_EQ(form.history().date, "1/2/2020");

    // The answer is queued before the click; the confirmation box consumes it.
    plat::scripted_message_boxes().push_answer(plat::ID_NO);
    EXPECT_FALSE(form.Reset_ButtonClick());
    // "No" must leave the settings file byte for byte as written.
    EXPECT_EQ(qxtest::read_file(qx::installation().Main_Ini), history);
    EXPECT_EQ(form.history().keys, "1010");
    const auto& box = plat::scripted_message_boxes().calls().back();
    EXPECT_EQ(box.caption, "Reset productivity history.");
    // The low four bits of the box flags select its buttons.
    EXPECT_EQ(box.flags & 0xF, plat::MB_YESNO);

    // "Yes" stores zeros and today's date, so the history column becomes the session column again.
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    EXPECT_TRUE(form.Reset_ButtonClick());
    EXPECT_EQ(tools("History KeysTyped"), "0");
    EXPECT_EQ(tools("History Characters"), "0");
    EXPECT_EQ(tools("History Date"), "3/7/2024");
    EXPECT_EQ(form.history(), form.session());
    // The session is kept: it still reaches the history at the close.
    EXPECT_EQ(qx::Session_Counts().keys, 10);
}

// Each label is padded with spaces to 27 characters and then followed by a tab and its value.
// "Start Date:" has 11 characters and gets 16 spaces.
TEST_F(ProductivityTest, PrintLinesPadEachLabelTo27CharactersBeforeATab)
{
    qx::Add_Keystrokes_Typed(100);
    qx::Add_Characters_Obtained(250);
    qx::TProductivity_form form(0);
    form.FormCreate();
    const std::vector<std::string> lines = form.Print_Lines();
    const std::string pad(27 - 11, ' ');
    const std::vector<std::string> head{
        "   ",
        "SESSION" + std::string(20, ' ') + "\t",
        "-------",
        "   ",
        "Start Date:" + pad + "\t3/7/2024",
        "   ",
        "Keystrokes Typed:" + std::string(10, ' ') + "\t100",
        "Keystrokes Saved:" + std::string(10, ' ') + "\t150",
        "Characters Obtained:" + std::string(7, ' ') + "\t250",
        "   ",
        "Percent Saved:" + std::string(13, ' ') + "\t60%",
        "Productivity Gain:" + std::string(9, ' ') + "\t150%",
        "Characters per Keystroke:" + std::string(2, ' ') + "\t2.50",
        "   ",
        "   ",
        "HISTORY" + std::string(20, ' ') + "\t",
    };
    // There are 28 lines in all. The 16 above run through "HISTORY". After that come the dashes
    // and a blank line, then the history block laid out like the session block, then a final
    // blank. With no stored history its values equal the session's.
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 16), head);
    EXPECT_EQ(lines[18], "Start Date:" + pad + "\t3/7/2024");
    EXPECT_EQ(lines[26], "Characters per Keystroke:" + std::string(2, ' ') + "\t2.50");
    EXPECT_EQ(lines[27], "   ");
}

// FormKeyDown returns true only for Esc (27), meaning close. F1 (112) asks for help context 2250,
// the one the help test sends to productivity.html, and returns false. Other keys do nothing.
TEST_F(ProductivityTest, EscClosesAndF1AsksForItsHelp)
{
    std::vector<int> topics;
    qx::window_services().help_topic = [&](int topic) { topics.push_back(topic); };
    qx::TProductivity_form form(0);
    EXPECT_TRUE(form.FormKeyDown(27));
    EXPECT_FALSE(form.FormKeyDown(112));
    EXPECT_FALSE(form.FormKeyDown('A'));
    EXPECT_EQ(topics, std::vector<int>{2250});
}

}  // namespace
