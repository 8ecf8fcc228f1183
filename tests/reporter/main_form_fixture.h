/*
 * Gives the journal tests a main form built over the base fixture's installation, plus helpers
 * that read what the form shows and what it writes. SetUp and TearDown clear the scripted journal
 * dialogs, so answers queued in one test never reach the next. create() must run before docs() or
 * row_of(), which read through the form pointer.
 */
#pragma once
// The Reporter's main window's rules over a temporary installation: the form made as the program makes it, with
// the scripted dialogs and boxes playing the user.
#include "reporter/report/report_fixture.h"

#include "reporter/journal/journal_dialogs.h"
#include "reporter/main_form.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qxtest {

// February to April 2009, four counts.
inline std::string march_journal()
{
    // Straddles March with one record just before it, one on its first day, one late on its last
    // day and one a second into April; the Lines fields total 10+20+30+40 = 100.
    return std::string(qx::kJournalHeader) + "\r\n" +
           "Acme\tfeb.doc\t2/27/2009\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\tf.rtf\r\n"
           "Acme\tmar1.doc\t3/1/2009\t9:00:00 AM\t$2.00\t$0.1000\t20\t140\t800\tAnn\tNorth\tm1.rtf\r\n"
           "Beta\tmar31.doc\t3/31/2009\t11:00:00 PM\t$3.00\t$0.1000\t30\t210\t1200\tBob\tSouth\tm2.rtf\r\n"
           "Beta\tapr.doc\t4/1/2009\t0:00:01 AM\t$4.00\t$0.1000\t40\t280\t1600\tBob\tSouth\ta.rtf\r\n";
}

class MainFormTest : public qxtest::WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        qx::scripted_journal_dialogs().reset();
    }
    void TearDown() override
    {
        form.reset();
        qx::scripted_journal_dialogs().reset();
        WizardTest::TearDown();
    }

    qx::TMain_Form& create()
    {
        form = std::make_unique<qx::TMain_Form>();
        EXPECT_TRUE(form->FormCreate({}));
        // Cleared after FormCreate, so anything left from starting the form does not carry into
        // the test's own commands.
        plat::scripted_message_boxes().reset();
        return *form;
    }

    std::string log(const std::string& name) const { return qx::installation().Log_Folder + "/" + name; }

    std::vector<std::string> docs() const
    {
        std::vector<std::string> list;
        for (std::size_t i = 0; i < form->journal().View_Count(); ++i)
            list.push_back(form->journal().View_Record(i).doc);
        return list;
    }
    int row_of(const std::string& doc) const
    {
        const auto list = docs();
        // A document not in the view yields the view's count, one past the last row.
        return static_cast<int>(std::find(list.begin(), list.end(), doc) - list.begin());
    }

    std::vector<std::string> backups() const
    {
        std::vector<std::string> names;
        // Through error_code, a missing Backup folder gives an empty list instead of throwing.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(log("Backup"), error))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::unique_ptr<qx::TMain_Form> form;
};

}  // namespace qxtest
