/*
 * Tests the per-client preference layer: how a client's four names become INI section names, how
 * values are read from the user and technical preference files, and which section and file each
 * write lands in. The fixture points the installation's two INI paths into a temporary directory
 * and resets the installation before and after each test, so every file-backed test starts with
 * both directories present and both files absent. Reads pass either the spec's fallback or an
 * explicit default. The expected values show that flags are stored as -1 or 0 and that a malformed
 * number yields the default.
 */
#include "engine/client/client_prefs.h"

#include "core/install/environment.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qx::ClientNames;
using qx::ClientPref;
using qx::PrefSection;

// The four strings are the top executable, top class, focus executable and focus class, as the
// cases below show. Here top and focus share one executable, so the top_exe and focus_exe forms
// give the same section.
const ClientNames kNames{"winword.exe", "OpusApp", "winword.exe", "_WwG"};

TEST(ClientPrefs, SectionNamesJoinExecutablesAndClasses)
{
    struct Case {
        PrefSection section;
        ClientNames names;
        const char* expected;
    };
    // Each section kind picks some of the four names and joins them with "::", top names before
    // focus names; for example top_focus_exe with outlook.exe over winword.exe gives
    // "outlook.exe::winword.exe".
    const Case cases[] = {
        {PrefSection::top_exe, kNames, "winword.exe"},
        {PrefSection::top_exe_class, kNames, "winword.exe::OpusApp"},
        {PrefSection::focus_exe, {"explorer.exe", "CabinetWClass", "notepad.exe", "Edit"}, "notepad.exe"},
        {PrefSection::focus_exe_class, {"a.exe", "A", "notepad.exe", "Edit"}, "notepad.exe::Edit"},
        {PrefSection::top_focus_exe, {"outlook.exe", "rctrl_renwnd32", "winword.exe", "_WwG"},
         "outlook.exe::winword.exe"},
        {PrefSection::top_focus_classes, {"outlook.exe", "rctrl_renwnd32", "winword.exe", "_WwG"},
         "outlook.exe::rctrl_renwnd32::winword.exe::_WwG"},
        // Classes numbered anew on each run stand as "afx", in any case and in every place of a name.
        {PrefSection::top_exe_class, {"app.exe", "Afx:400000:8:10011:0:0", "", ""}, "app.exe::afx"},
        {PrefSection::focus_exe_class, {"", "", "app.exe", "AFXFrameOrView42"}, "app.exe::afx"},
        {PrefSection::top_focus_classes, {"app.exe", "afx:1", "app.exe", "AfxWnd42"}, "app.exe::afx::app.exe::afx"},
        // Only a beginning counts.
        {PrefSection::top_exe_class, {"app.exe", "MyAfxWindow", "", ""}, "app.exe::MyAfxWindow"},
        {PrefSection::top_exe_class, {"app.exe", "af", "", ""}, "app.exe::af"},
    };
    // The expected string doubles as the failure message, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(qx::Client_Section_Name(c.section, c.names), c.expected) << c.expected;
}

class ClientPrefFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting first means that only the two paths set below differ from the reset
        // installation.
        qx::reset_installation();
        qx::installation().UserPref_Ini = dir_.file("Settings/UserPref.ini");
        qx::installation().TechPref_Ini = dir_.file("program/TechPref.ini");
        // Only the directories are made, so each preference file is missing until user() or tech()
        // writes it; the missing-files test relies on that.
        std::filesystem::create_directories(dir_.file("Settings"));
        std::filesystem::create_directories(dir_.file("program"));
    }
    void TearDown() override { qx::reset_installation(); }

    void user(const std::string& text) { dir_.write("Settings/UserPref.ini", text); }
    void tech(const std::string& text) { dir_.write("program/TechPref.ini", text); }

    qxtest::TempDir dir_;
};

TEST_F(ClientPrefFiles, ValueFormsGiveNumbersFlagsOrTheDefault)
{
    // Keys are spread over both files and over four section forms. Because kNames has one
    // executable, "[winword.exe]" is the section for both the top_exe and focus_exe keys.
    user("[winword.exe]\r\nActivateLinking=2\r\nAdvisoryAlignment=word\r\nQuillexX=-35\r\nAdvisoryOrder=###\r\n"
         "HorNbAdvisoryLines= 7 \r\nVerNbWordAdvisoryLines=12abc\r\nPositionQuillexManually=1\r\n"
         "UseQuillex=0\r\n"
         "[winword.exe::_WwG]\r\nEnableCtrlSpace=word\r\n"
         "[winword.exe::OpusApp::winword.exe::_WwG]\r\nEnableSpacing=0\r\nEnableCaps=-1\r\n");
    tech("[winword.exe::_WwG]\r\nClipTab=1\r\nPasteMethod=3\r\nPostTabMethod=\r\n"
         "[winword.exe]\r\nCopyPasteLevel=200\r\n"
         "[winword.exe::winword.exe]\r\nThrottle=fast\r\n"
         "[winword.exe::OpusApp]\r\nEnableCount=0\r\nTabCommandId=32771\r\nProductLabel=Microsoft Word\r\n");
    struct Case {
        ClientPref pref;
        int expected;  // as the map stores it: flags -1 or 0
    };
    // ActivateLinking=2 reads 0 rather than the default: a present number that is not exactly 1
    // turns a flag off, while a word or an empty value falls back to the default.
    const Case cases[] = {
        {ClientPref::ActivateLinking, 0},            // a flag is on only for exactly 1
        {ClientPref::EnableCtrlSpace, -1},           // a word gives the default, which is on
        {ClientPref::AdvisoryAlignment, 0},          // a word where a number is expected: the default
        {ClientPref::QuillexX, -35},
        {ClientPref::AdvisoryOrder, 0},              // "###" is no number either
        {ClientPref::HorNbAdvisoryLines, 7},         // spaces around a value do not count
        {ClientPref::VerNbWordAdvisoryLines, 0},     // digits followed by letters are not a number
        {ClientPref::PositionQuillexManually, -1},
        {ClientPref::UseQuillex, 0},
        {ClientPref::EnableSpacing, 0},
        {ClientPref::EnableCaps, 0},                 // -1 is not 1
        {ClientPref::ClipTab, -1},
        {ClientPref::PasteMethod, 3},
        {ClientPref::PostTabMethod, 1},              // empty: the default
        {ClientPref::SendOneByOneMethod, 1},         // missing: the default
        {ClientPref::CopyPasteLevel, 200},
        {ClientPref::Throttle, 0},
        {ClientPref::EnableCount, 0},
        {ClientPref::FullRTF, 0},
        {ClientPref::TabCommandId, 32771},
        {ClientPref::LeftArrowMethod, 1},
        {ClientPref::BypassOtherHooks, 0},
    };
    // client_pref_spec supplies each key's name and fallback, so the key name labels any failing
    // case.
    for (const Case& c : cases) {
        const auto& spec = qx::client_pref_spec(c.pref);
        EXPECT_EQ(qx::Read_Client_Pref(c.pref, kNames, spec.fallback), c.expected) << spec.key;
    }
    // ProductLabel comes from the technical file's top-executable-and-class section; Glossary
    // appears in neither file.
    EXPECT_EQ(qx::Read_Client_Text(qx::ClientText::ProductLabel, kNames), "Microsoft Word");
    EXPECT_EQ(qx::Read_Client_Text(qx::ClientText::Glossary, kNames), "") << "a missing text stays empty";
}

TEST_F(ClientPrefFiles, MissingFilesGiveTheDefaultsAndAMissingTextStaysEmpty)
{
    EXPECT_EQ(qx::Read_Client_Pref(ClientPref::CopyPasteLevel, kNames, 64), 64);
    // With no file present, the default passed in is converted like a stored value: a flag default
    // of 1 comes back as -1.
    EXPECT_EQ(qx::Read_Client_Pref(ClientPref::ActivateLinking, kNames, 1), -1);
    EXPECT_EQ(qx::Read_Client_Pref(ClientPref::AutomaticDocking, kNames, 0), 0) << "computed default passed in";
    user("[winword.exe]\r\nGlossary=###\r\n");
    // A stored "###" reads as empty, the same as a missing text.
    EXPECT_EQ(qx::Read_Client_Text(qx::ClientText::Glossary, kNames), "");
}

TEST_F(ClientPrefFiles, WritersUseTheSectionTheValueIsReadFrom)
{
    // Writers convert the way readers do, so a flag of -1 is stored as 1. Each key goes to the
    // file and section it is read from, and the contents below show sections in the order of their
    // first write.
    ASSERT_TRUE(qx::Write_Client_Pref(ClientPref::EnableSpacing, kNames, -1));
    ASSERT_TRUE(qx::Write_Client_Pref(ClientPref::QuillexW, kNames, 640));
    ASSERT_TRUE(qx::Write_Client_Pref(ClientPref::AutomaticDocking, kNames, 0));
    ASSERT_TRUE(qx::Write_Client_Pref(ClientPref::Throttle, kNames, 15));
    ASSERT_TRUE(qx::Write_Client_Text(qx::ClientText::Glossary, kNames, "C:\\Glossaries\\Medical.glo"));
    EXPECT_EQ(qxtest::read_file(dir_.file("Settings/UserPref.ini")),
              "[winword.exe::OpusApp::winword.exe::_WwG]\r\nEnableSpacing=1\r\n"
              "[winword.exe]\r\nQuillexW=640\r\nGlossary=C:\\Glossaries\\Medical.glo\r\n"
              "[winword.exe::OpusApp]\r\nAutomaticDocking=0\r\n");
    // Throttle is the only key here that belongs to the technical file, under the
    // top-and-focus-executable section.
    EXPECT_EQ(qxtest::read_file(dir_.file("program/TechPref.ini")), "[winword.exe::winword.exe]\r\nThrottle=15\r\n");
    // Reading back through the same names turns the stored 1 into -1 again.
    EXPECT_EQ(qx::Read_Client_Pref(ClientPref::EnableSpacing, kNames, 1), -1);
    EXPECT_EQ(qx::Read_Client_Pref(ClientPref::QuillexW, kNames, 0), 640);
}

}  // namespace
