/*
 * SetUp resets the window system, both dialog scripts, the installation and the report store, then
 * builds a temp installation, copies the shipped LineReports.ini into its Settings folder, writes
 * the journal, checks the configuration and loads the journal. The main window's procedure logs
 * each message with its lParam and returns 0. TearDown destroys the wizard before it clears the
 * dialog backend and the globals. Tests call make_wizard themselves, then read results through the
 * helpers.
 */
#pragma once
// A temporary installation for the report wizard and preview: the installation's own LineReports.ini, a journal
// of four counts (three in May 2009 by Acme, Beta and Cobalt, one in June by Acme) loaded into a table, and a window standing
// in for the main window that records the Reporter's messages.
#include "reporter/journal/journal_fixture.h"

#include "core/install/environment.h"
#include "core/journal/journal_format.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/settings/profile.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "reporter/journal/journal_data.h"
#include "reporter/report/report_definitions.h"
#include "reporter/report/report_dialogs.h"
#include "reporter/report/report_wizard.h"
#include "support/temp_dir.h"
#include "support/temp_installation.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qxtest {

// One header line, then one tab-separated row per count with CRLF line ends; the twelve fields
// follow the order of the default header captions, Client through Report.
inline std::string wizard_journal()
{
    return std::string(qx::kJournalHeader) + "\r\n" +
           "Acme\ta.doc\t5/4/2009\t9:15:00 AM\t$10.00\t$0.1000\t100\t700\t4000\tAnn\tNorth Ltd\ta.rtf\r\n"
           "Beta\tb.doc\t5/10/2009\t11:00:00 AM\t$3.00\t$0.1000\t30\t210\t1200\tAnn\tSouth Inc\tb.rtf\r\n"
           "Cobalt\tc.doc\t5/12/2009\t2:00:00 PM\t$2.00\t$0.1000\t20\t140\t800\tCy\tWest Co\tc.rtf\r\n"
           "Acme\td.doc\t6/2/2009\t10:00:00 AM\t$5.00\t$0.1000\t50\t350\t2000\tBob\tNorth Ltd\td.rtf\r\n";
}

class WizardTest : public ReporterTest {
protected:
    void SetUp() override
    {
        ReporterTest::SetUp();
        plat::reset_window_system();
        plat::scripted_common_dialogs().reset();
        qx::scripted_report_dialogs().reset();
        qx::reset_installation();
        qx::reset_report_store();
        install = std::make_unique<TempInstallation>();
        const std::string settings = install->data_root() + "/Settings/";
        // Overwrites any copy already there; QX_SOURCE_DIR must be set.
        std::filesystem::copy_file(std::string(std::getenv("QX_SOURCE_DIR")) + "/data/root/Settings/LineReports.ini",
                                   settings + "LineReports.ini", std::filesystem::copy_options::overwrite_existing);
        install->dir().write("data/Log/Journal.txt", wizard_journal());
        ASSERT_TRUE(qx::Check_Configuration());
        // Log_Folder is read from the installation after the configuration check, and the journal
        // is loaded from the file written just above.
        ASSERT_TRUE(journal.LoadJournal(qx::installation().Log_Folder + "/Journal.txt"));

        plat::WindowSpec spec;
        spec.class_name = "Countbook";
        // wParam is dropped; only the message id and lParam are kept, in arrival order.
        main_window = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam l) {
            messages.push_back({m, l});
            return plat::LResult{0};
        });
    }
    void TearDown() override
    {
        // The wizard goes first, while the main window and the installation it uses still exist.
        wizard.reset();
        qx::set_report_dialog_backend(nullptr);
        qx::scripted_report_dialogs().reset();
        plat::scripted_common_dialogs().reset();
        plat::reset_window_system();
        qx::reset_report_store();
        qx::reset_installation();
        ReporterTest::TearDown();
    }

    // The wizard, created, with the test's main window and actions lent to it.
    qx::TForm_Wizard& make_wizard()
    {
        // The wizard gets the fixture's journal; Form_Create must succeed before actions are set.
        wizard = std::make_unique<qx::TForm_Wizard>(journal);
        EXPECT_TRUE(wizard->Form_Create());
        qx::WizardActions actions;
        actions.main_window = main_window;
        actions.build_grid_columns = [this] { ++grid_builds; };
        actions.show_totals = [this] { ++totals_shown; };
        // Tests set grid_widths before saving; the wizard reads it through this action.
        actions.grid_widths = [this] { return grid_widths; };
        actions.help = [this](int context) { help_contexts.push_back(context); };
        wizard->Set_Actions(std::move(actions));
        return *wizard;
    }

    // Index of name among the wizard's report names, compared exactly, or -1 when absent.
    int entry_of(const std::string& name) const
    {
        const auto names = wizard->report_names();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<int>(i);
        return -1;
    }

    // The documents of the table's view, in view order.
    std::vector<std::string> view_docs() const
    {
        std::vector<std::string> docs;
        for (std::size_t i = 0; i < journal.View_Count(); ++i)
            docs.push_back(journal.View_Record(i).doc);
        return docs;
    }

    std::vector<plat::LParam> received(plat::MessageId message) const
    {
        std::vector<plat::LParam> values;
        for (const auto& [m, l] : messages)
            if (m == message)
                values.push_back(l);
        return values;
    }

    std::vector<std::string> box_texts() const
    {
        std::vector<std::string> texts;
        for (const plat::MessageBoxCall& call : plat::scripted_message_boxes().calls())
            texts.push_back(call.text);
        return texts;
    }

    static std::string reporter_value(const std::string& section, const std::string& key)
    {
        // "###" marks a missing key, so it can be told from an empty value; 60000 is the buffer
        // size passed to the read.
        return plat::get_profile_string(qx::installation().Reporter_Ini, section, key, "###", 60000);
    }
    static std::string report_value(const std::string& section, const std::string& key)
    {
        return plat::get_profile_string(qx::installation().LineReports_Ini, section, key, "###", 60000);
    }

    std::unique_ptr<TempInstallation> install;
    qx::JournalData journal;
    std::unique_ptr<qx::TForm_Wizard> wizard;
    plat::Hwnd main_window = 0;
    std::vector<std::pair<plat::MessageId, plat::LParam>> messages;
    std::vector<std::pair<std::string, int>> grid_widths;
    int grid_builds = 0;
    int totals_shown = 0;
    std::vector<int> help_contexts;
};

}  // namespace qxtest
