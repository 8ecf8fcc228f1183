// The program's application set-up on the window system.
#include "windows/program/qt/program_parts.h"

#include "core/tables/panel.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ProgramPartsTest, TheApplicationTitleLeavesTheWindowCaptionsAlone)
{
    const QString before = QCoreApplication::applicationName();
    qx::Qt_Program_Parts().set_up_application("Quillex", "/opt/quillex/Quillex.chm");
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "Quillex");
    // A display name of the application's own would be appended by the window system to every caption
    // ("Quillex - Untitled \u2014 Quillex"); without one it follows the application name.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "probe");
    QCoreApplication::setApplicationName(before);
}

// The tables of the program's dialogs (the options dialog's marker grid among them) stand on panels made inside
// the dialog's windows: from the start those panels are widgets there, or their tables would not show.
TEST(ProgramPartsTest, TablePanelsMadeInsideAWindowAreWidgetsOfIt)
{
    qx::Set_Panel_Maker(nullptr);
    qx::Qt_Program_Parts().set_up_application("Quillex", "");
    QWidget owner;
    const plat::Hwnd owner_window = plat::register_widget(
        &owner, "TPanel", [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) { return plat::LResult{0}; });
    const plat::Hwnd panel = qx::Create_Panel(owner_window, {4, 4, 104, 54}, plat::WS_BORDER);
    QWidget* frame = plat::widget_of(panel);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), &owner);
    EXPECT_EQ(frame->geometry(), QRect(4, 4, 100, 50));
    plat::destroy_window(panel);
    qx::Set_Panel_Maker(nullptr);
}

}  // namespace
