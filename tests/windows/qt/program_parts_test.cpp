// The program's application set-up on the window system.
#include "windows/qt/program_parts.h"

#include <QGuiApplication>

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

}  // namespace
