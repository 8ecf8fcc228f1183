// The Qt message box as a person sees it: every line break of the program's texts, whichever way it is written,
// starts a new line, and the buttons answer the ids the caller asked for.
#include "platform/dialogs/message_box.h"
#include "platform/qt/message_box_qt.h"
#include "platform/text/screen_text.h"

#include <QAbstractButton>
#include <algorithm>
#include <vector>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(QtMessageBox, CrLfLoneCrAndLfAreAllLineBreaks)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        // The Reporter's clean-up question breaks its line with a lone CR.
        {"Press Yes to delete all log files\rfrom 2024", "Press Yes to delete all log files\nfrom 2024"},
        {"one\r\ntwo", "one\ntwo"},
        {"one\ntwo", "one\ntwo"},
        {"one\r\rtwo\r", "one\n\ntwo\n"},
        {"one\n\rtwo", "one\n\ntwo"},
        {"caf\xe9", "caf\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plat::MessageBoxCall call;
        call.caption = "Delete Log Files";
        call.text = c.text;
        call.flags = plat::MB_YESNO | plat::MB_ICONQUESTION;
        std::unique_ptr<QMessageBox> box(plat::make_message_box(call));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(box->windowTitle(), "Delete Log Files");
    }
}

TEST(QtMessageBox, ButtonsCarryTheirAnswersAndEscapeCancels)
{
    plat::MessageBoxCall call;
    call.caption = "Quillex";
    call.text = "Save the changes?";
    call.flags = plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON2;
    std::unique_ptr<QMessageBox> box(plat::make_message_box(call));
    std::vector<int> answers;
    for (QAbstractButton* b : box->buttons())
        answers.push_back(b->property("qx_answer").toInt());
    std::sort(answers.begin(), answers.end());
    std::vector<int> want = {plat::ID_CANCEL, plat::ID_YES, plat::ID_NO};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(answers, want);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->property("qx_answer").toInt(), plat::ID_NO);
    ASSERT_NE(box->escapeButton(), nullptr);
    EXPECT_EQ(box->escapeButton()->property("qx_answer").toInt(), plat::ID_CANCEL);
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR")) {
        call.text = "Press Yes to delete all log files\rfrom 01/01/2024 to 31/01/2024.";
        std::unique_ptr<QMessageBox> shown(plat::make_message_box(call));
        shown->show();
        shown->grab().save(QString::fromLocal8Bit(folder) + "/message_box_lines.png");
    }
}

// A caption that breaks its line shows as one line, and the box is wide enough for the window manager to show
// the whole title beside its buttons.
TEST(QtMessageBox, TheTitleIsOneLineAndFitsTheBox)
{
    struct Case {
        const char* caption;
        const char* title;
    };
    const Case cases[] = {
        {"Error in files - operation terminated:\n\n", "Error in files - operation terminated:"},
        {"Invalid installation: ", "Invalid installation:"},
        {"Two\r\nlines", "Two lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        plat::MessageBoxCall call;
        call.caption = c.caption;
        call.text = "Short.";
        call.flags = plat::MB_OK;
        std::unique_ptr<QMessageBox> box(plat::make_message_box(call));
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
        box->show();
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) + 100) << box->width();
    }
}

// A box that names a file shows the name as it is written, beyond Windows-1252 too; the call's Windows-1252 text
// has what the code page lacks as "?", and a box given Windows-1252 alone shows that text as before.
TEST(QtMessageBox, ABoxNamingAFileShowsTheNameAsItIsWritten)
{
    struct Recorder : plat::MessageBoxBackend {
        int show(const plat::MessageBoxCall& call) override
        {
            calls.push_back(call);
            return plat::ID_OK;
        }
        std::vector<plat::MessageBoxCall> calls;
    } recorder;
    plat::set_message_box_backend(&recorder);
    const std::string path = "/home/m\xC3\xBCller/Glossare/Derm \xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.glo";
    plat::message_box(0, "Cannot find file\r\n" + plat::shown_name(path), "Glossary " + plat::shown_name("Derm"),
                      plat::MB_OK | plat::MB_ICONSTOP);
    plat::message_box(0, "caf\xE9", "Caf\xE9", plat::MB_OK);
    plat::set_message_box_backend(nullptr);
    ASSERT_EQ(recorder.calls.size(), 2u);

    const plat::MessageBoxCall& named = recorder.calls[0];
    EXPECT_EQ(named.text, "Cannot find file\r\n/home/m\xFCller/Glossare/Derm \xE9 ??.glo");
    std::unique_ptr<QMessageBox> box(plat::make_message_box(named));
    EXPECT_EQ(box->text(), "Cannot find file\n" + QString::fromUtf8(path));
    EXPECT_EQ(box->windowTitle(), "Glossary Derm");
    box->show();
    if (const char* shots = std::getenv("QX_SCREENSHOT_DIR"))
        box->grab().save(QString::fromLocal8Bit(shots) + "/names_box.png");

    std::unique_ptr<QMessageBox> plain(plat::make_message_box(recorder.calls[1]));
    EXPECT_EQ(plain->text(), QString::fromUtf8("caf\u00e9"));
    EXPECT_EQ(plain->windowTitle(), QString::fromUtf8("Caf\u00e9"));
}

}  // namespace
