// Enrich in the running program: a person selects text in a client and chooses "Enrich current glossary"; the
// program copies the selection through the keyboard, lists in "Select Enrich Entries" only what the current
// glossary lacks, and appends what the person keeps to the glossary, backed up first and read again; the
// clipboard then holds what the person had copied before.
#include "windows/program/program_run_fixture.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary.h"
#include "core/tables/list_tables.h"
#include "glossary_tools/wizard/qt/enrich_form.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/input.h"
#include "platform/input/vk.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"
#include "windows/program/menu_commands.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using Strings = std::vector<std::string>;

Strings loaded(const qx::pairCollectionT* collection)
{
    Strings out;
    for (int32_t i = 0; collection && i < collection->Count(); ++i)
        out.push_back((*collection)[i].short_form + "=" + (*collection)[i].long_form);
    return out;
}

const plat::dtbl::TableModel& model_of(const qx::Table& table)
{
    return *reinterpret_cast<const plat::dtbl::TableModel*>(
        plat::send_message(table.handle, plat::dtbl::kInspectModel, 0, 0));
}

TEST_F(ProgramRunTest, EnrichAppendsWhatTheGlossaryLacksFromAClientsSelection)
{
    const std::string original = "[Glossary General]\r\n[Words]\r\np\tpatient\r\n[Phrases]\r\n"
                                 "bp\tblood pressure\r\n[end]\r\n";
    installation_.dir().write("data/Glossary/General.glo", original);
    std::string text = "Ward round. ";
    for (int i = 0; i < 3; ++i)
        text += "The patient was seen in the cardiology clinic today. Blood pressure remained stable overnight. ";

    Strings offered;
    std::string deleted;
    bool listed = false;
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        ASSERT_TRUE(qx::Client_Linked());
        // The person selects everything but the first two words: Home, Ctrl+Right twice, Shift+End.
        client.set_text(text);
        plat::hardware::press(plat::kVkHome);
        for (int i = 0; i < 2; ++i) {
            plat::hardware::key_down(plat::kVkControl);
            plat::hardware::press(plat::kVkRight);
            plat::hardware::key_up(plat::kVkControl);
        }
        plat::hardware::key_down(plat::kVkShift);
        plat::hardware::press(plat::kVkEnd);
        plat::hardware::key_up(plat::kVkShift);
        plat::run_until_idle();
        ASSERT_EQ(client.selected_text(), text.substr(12));

        // The form is the program's own; the person looks at it, deletes one phrase and presses OK.
        std::function<void()> when_open;
        int waits = 0;
        when_open = [&] {
            qx::TEnrichForm* enrich = qx::Enrich_Form();
            if (!enrich) {
                if (++waits < 100000)
                    QTimer::singleShot(0, when_open);
                return;
            }
            listed = true;
            QApplication::setActiveWindow(enrich);
            qx::Table_for_Move* table = enrich->table();
            const plat::dtbl::TableModel& m = model_of(table->table);
            int phrase_row = -1;
            for (int r = 0; r <= qx::Omni_Last_Row(table); ++r) {
                const std::string short_form = m.cell_text(r, 1);
                offered.push_back(short_form + "=" + qx::Omni_Row_Text(table, r));
                if (phrase_row < 0 && short_form.size() > 1)
                    phrase_row = r;
            }
            ASSERT_GE(phrase_row, 0) << "a phrase is offered";
            if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
                enrich->grab().save(QString::fromLocal8Bit(folder) + "/enrich_from_client.png");
            QTest::mouseClick(plat::widget_of(table->table.handle), Qt::LeftButton, {},
                              QPoint(30, m.header_height + (phrase_row - m.top_row) * m.row_height +
                                             m.row_height / 2));
            deleted = offered[static_cast<std::size_t>(phrase_row)];
            enrich->delete_button->click();
            EXPECT_EQ(qx::Omni_Last_Row(table) + 1, static_cast<int>(offered.size()) - 1);
            enrich->ok_button->click();
        };
        QTimer::singleShot(0, when_open);
        // What the person had copied before is theirs again once the enrich has read the selection.
        const plat::ClipboardContents persons = {{plat::CF_TEXT, "the person's own copy"}};
        plat::set_clipboard_snapshot(persons);
        qx::Cmd_Enrich_Glossary();
        plat::run_until_idle();
        EXPECT_TRUE(listed) << "the form came up";
        EXPECT_EQ(client.text(), text) << "the client's text is left as it was";
        EXPECT_EQ(plat::clipboard_snapshot(), persons);

        // The glossary in memory is the file read again: the kept entries are there, the deleted one is not.
        const Strings words = loaded(qx::Current_Glossary()->words.get());
        const Strings phrases = loaded(qx::Current_Glossary()->phrases.get());
        for (const std::string& entry : offered) {
            const Strings& in = entry.find('=') == 1 ? words : phrases;
            EXPECT_EQ(std::count(in.begin(), in.end(), entry), entry == deleted ? 0 : 1) << entry;
        }
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);

    ASSERT_FALSE(offered.empty());
    for (const std::string& entry : offered) {
        EXPECT_NE(entry, "p=patient") << "in the glossary already";
        EXPECT_NE(entry, "bp=blood pressure") << "in the glossary already";
        EXPECT_EQ(entry.find("Ward"), std::string::npos) << "not selected: " << entry;
        if (entry.find('=') == 1)
            EXPECT_GE(entry.size() - 2, 7u) << "no word under 7 characters: " << entry;
    }
    EXPECT_EQ(qxtest::read_file(installation_.data_root() + "/Glossary/General.bak"), original) << "backed up first";
    const std::string now = qxtest::read_file(general_);
    EXPECT_EQ(now.rfind(original, 0), 0u) << "the glossary's own lines come first";
    const std::size_t tab = deleted.find('=');
    EXPECT_EQ(now.find(deleted.substr(0, tab) + "\t" + deleted.substr(tab + 1) + "\r\n"), std::string::npos);
}

}  // namespace
