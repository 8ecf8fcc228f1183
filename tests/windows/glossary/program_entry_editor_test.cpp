// The whole program on Qt's offscreen platform: a person adds a glossary entry from a text selected in a client
// (Alt+'=' in the lower layout) and uses it at once, and right-clicks in the program's own editor.
#include "windows/program/program_run_fixture.h"

#include "engine/client/client_link.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/input.h"
#include "platform/input/vk.h"
#include "platform/window/qt/widget_window.h"
#include "windows/editor/editor.h"
#include "windows/layouts/layouts.h"
#include "windows/editor/qt/editor_widget.h"
#include "windows/glossary/qt/entry_editor_view.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>

namespace {

class ProgramEntryEditorTest : public ProgramRunTest {
protected:
    static void chord(std::initializer_list<int> held, int vk)
    {
        for (int k : held)
            plat::hardware::key_down(k);
        plat::hardware::press(vk);
        for (auto k = std::rbegin(held); k != std::rend(held); ++k)
            plat::hardware::key_up(*k);
        plat::run_until_idle();
    }

    // Acts on the entry editor once the program has opened it (its own modal loop runs meanwhile): the check
    // runs from that loop, as a person's look at the dialog would.
    static void when_editor_opens(std::function<void(qx::EntryEditorView&)> act, bool& seen)
    {
        auto* poll = new QTimer;
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act), &seen] {
            auto* view = dynamic_cast<qx::EntryEditorView*>(QApplication::activeModalWidget());
            if (!view || !view->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            seen = true;
            act(*view);
        });
        poll->start();
    }
};

TEST_F(ProgramEntryEditorTest, AltEqualsAddsTheClientsSelectionAndItExpandsAtOnce)
{
    const std::string bak = installation_.dir().file("data/Glossary/General.bak");
    const std::string before = qxtest::read_file(general_);
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        ASSERT_EQ(qx::Layout_Value(), qx::kLowerLayout);
        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        ASSERT_TRUE(qx::Client_Linked());
        client.set_text("we offer a free consultation");
        chord({plat::kVkControl, plat::kVkShift}, plat::kVkLeft);
        chord({plat::kVkControl, plat::kVkShift}, plat::kVkLeft);
        ASSERT_EQ(client.selected_text(), "free consultation");

        bool opened = false;
        std::string long_form, short_form, caption;
        when_editor_opens(
            [&](qx::EntryEditorView& view) {
                caption = view.windowTitle().toStdString();
                long_form = view.long_edit()->toPlainText().toStdString();
                short_form = view.short_edit()->text().toStdString();
                view.press_ok();
            },
            opened);
        chord({plat::kVkAlt}, plat::vk_key_scan('=') & 0xFF);
        ASSERT_TRUE(opened) << "Alt+'=' opens the entry editor";
        EXPECT_EQ(caption, "Add Glossary Entry");
        EXPECT_EQ(long_form, "free consultation");
        EXPECT_EQ(short_form, "fc") << "the initials are proposed";
        EXPECT_EQ(qx::Maintain_Glossary_Form(), nullptr);

        // A group of its own (its first two letters), set apart by empty lines, before the "ty" group.
        EXPECT_EQ(qxtest::read_file(general_),
                  "[Glossary General]\r\n[Words]\r\nt\tthank you\r\n[Phrases]\r\n\r\nfc\tfree consultation\r\n"
                  "\r\nty\tthank you very much\r\n[end]\r\n");
        EXPECT_EQ(qxtest::read_file(bak), before) << "the file as it was before this run's first change";

        // Back in the client, the new short form expands without any reload.
        client.activate();
        plat::run_until_idle();
        client.set_text("");
        type("fc;");
        EXPECT_EQ(client.text(), "free consultation ");
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(boxes().empty());
}

// A right click in the program's own editor shows the edit popup; its commands are the editor's own.
TEST_F(ProgramEntryEditorTest, ARightClickInTheEditorShowsTheEditPopup)
{
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        QTextEdit* edit = qx::Editor_Text_Edit();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, "we say hello");
        plat::run_until_idle();
        ASSERT_EQ(edit->toPlainText().toStdString(), "we say hello");

        // Each right click: the popup's items as shown, then the chosen one.
        const auto right_click = [&](const char* choice) {
            std::vector<std::string> items;
            auto* poll = new QTimer;
            poll->setInterval(0);
            QObject::connect(poll, &QTimer::timeout, [poll, &items, choice] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                poll->stop();
                poll->deleteLater();
                QAction* chosen = nullptr;
                for (QAction* a : menu->actions()) {
                    if (a->isSeparator())
                        continue;
                    items.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (grayed)"));
                    if (a->text() == choice)
                        chosen = a;
                }
                menu->close();
                if (chosen)
                    chosen->trigger();
            });
            poll->start();
            QTest::mouseClick(edit->viewport(), Qt::RightButton, {}, QPoint(5, 5));
            plat::run_until_idle();
            return items;
        };

        edit->selectAll();
        EXPECT_EQ(right_click("Cu&t"),
                  (std::vector<std::string>{"Cu&t", "&Copy", "&Paste", "Select &All"}));
        EXPECT_EQ(edit->toPlainText().toStdString(), "");
        EXPECT_EQ(right_click("&Paste"),
                  (std::vector<std::string>{"Cu&t (grayed)", "&Copy (grayed)", "&Paste", "Select &All (grayed)"}));
        EXPECT_EQ(edit->toPlainText().toStdString(), "we say hello") << "the cut text came back from the clipboard";
        right_click("Select &All");
        EXPECT_EQ(edit->textCursor().selectedText().toStdString(), "we say hello");
        EXPECT_TRUE(qx::Editor_Modified());

        plat::scripted_message_boxes().push_answer(plat::ID_NO);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
