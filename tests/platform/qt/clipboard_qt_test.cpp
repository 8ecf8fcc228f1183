/*
 * Tests that the Qt clipboard backend carries Windows-style clipboard calls to and from the system
 * clipboard. Text moves between the program's 8-bit bytes and UTF-8, and rich text is kept under
 * "text/rtf". Listeners hear one call per change.
 */
#include "platform/clipboard/clipboard.h"
#include "platform/qt/clipboard_qt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

struct QtClipboardTest : ::testing::Test {
    void SetUp() override { plat::install_qt_clipboard(); }
    // Removing the backend and clearing the snapshot keeps one test's clipboard from being seen by
    // the next.
    void TearDown() override
    {
        plat::set_clipboard_backend(nullptr);
        plat::set_clipboard_snapshot({});
    }
};

TEST_F(QtClipboardTest, PlacedTextReachesTheSystemClipboard)
{
    unsigned rtf = plat::register_clipboard_format(plat::kRichTextFormatName);
    ASSERT_TRUE(plat::open_clipboard(0));
    plat::empty_clipboard();
    plat::set_clipboard_data(rtf, "{\\rtf1 caf\\'e9}");
    // The trailing NUL ends the CF_TEXT bytes. Byte 0xE9 must reach the system as "é" (UTF-8 C3
    // A9), and the "\r\n" stays as it is.
    plat::set_clipboard_data(plat::CF_TEXT, std::string("caf\xE9\r\nx") + '\0');
    plat::close_clipboard();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), QString::fromUtf8("caf\xC3\xA9\r\nx"));
    EXPECT_EQ(mime->data("text/rtf"), QByteArray("{\\rtf1 caf\\'e9}"));
}

TEST_F(QtClipboardTest, SystemTextIsReadAsWindowsText)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8("na\xC3\xAFve\nline"));
    ASSERT_TRUE(plat::open_clipboard(0));
    // The reverse path: UTF-8 "ï" becomes byte 0xEF, a bare "\n" becomes "\r\n", and no trailing
    // NUL is returned.
    EXPECT_EQ(plat::get_clipboard_data(plat::CF_TEXT), std::string("na\xEFve\r\nline"));
    plat::close_clipboard();
}

// The listeners stand for the clipboard-viewer chain: one call per change, whoever made it.
TEST_F(QtClipboardTest, ListenersHearEachChangeOnce)
{
    int calls = 0;
    const int id = plat::add_clipboard_listener([&calls] { ++calls; });

    ASSERT_TRUE(plat::open_clipboard(0));
    plat::empty_clipboard();
    plat::set_clipboard_data(plat::CF_TEXT, "ours");
    plat::close_clipboard();
    EXPECT_EQ(calls, 1) << "our own change, not echoed by the system clipboard";

    ASSERT_TRUE(plat::open_clipboard(0));
    EXPECT_EQ(plat::get_clipboard_data(plat::CF_TEXT), std::string("ours"));
    plat::close_clipboard();
    EXPECT_EQ(calls, 1) << "a session that only read";

    QGuiApplication::clipboard()->setText(QStringLiteral("another program's"));
    EXPECT_EQ(calls, 2);

    plat::remove_clipboard_listener(id);
    QGuiApplication::clipboard()->setText(QStringLiteral("again"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(plat::clipboard_listener_count(), 0);
}

}  // namespace
