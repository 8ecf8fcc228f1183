/*
 * Checks that browsing for a folder sends the scripted common dialogs a request whose fitted
 * layout places the dialog beside the left control area and above the bottom one. It also checks
 * that the chosen path and display name are kept until a browse that returns false clears them.
 * SetUp and TearDown reset the window system and the scripted dialog queue, so each test sees only
 * its own calls.
 */
#include "core/dialogs/folder.h"

#include "platform/window/window.h"

#include <gtest/gtest.h>

namespace {

using plat::scripted_common_dialogs;

class FolderBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::reset_window_system();
        // The area given to Set_Folder_Dialog_Area is kept between calls, so it is cleared here
        // and the layout comes only from what the test sets.
        qx::reset_folder_state();
        scripted_common_dialogs().reset();
    }
    void TearDown() override
    {
        scripted_common_dialogs().reset();
        plat::reset_window_system();
    }
};

TEST_F(FolderBrowser, TheBrowserIsFittedBesideTheLeftControlsAndAboveTheBottomOne)
{
    plat::WindowSpec spec;
    spec.class_name = "TOwner";
    spec.rect = {100, 50, 700, 500};  // 600 x 450
    const plat::Hwnd owner = plat::create_window(spec, [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) {
        return plat::LResult{0};
    });
    // Both rectangles are in the owner's coordinates, which is why the expected dialog below adds
    // the owner's origin 100, 50.
    qx::Set_Folder_Dialog_Area({10, 40, 130, 65}, {0, 380, 600, 420});  // left 10, width 120, height 25

    // One answer is scripted here, and the second browse below is the one the test treats as a
    // cancel.
    scripted_common_dialogs().push_path("/srv/texts", "texts");
    ASSERT_TRUE(qx::Browse_Folder_Dialog(owner, "/srv"));
    EXPECT_EQ(qx::Chosen_Folder_Path(), "/srv/texts");
    EXPECT_EQ(qx::Chosen_Folder_Display_Name(), "texts");

    // calls().back() is the request made by the browse just run, so the layout checks read the
    // numbers it computed.
    const plat::FolderDialogRequest& request = scripted_common_dialogs().calls().back().folder;
    EXPECT_EQ(request.title, "Choose a Folder");
    EXPECT_EQ(request.start_folder, "/srv");
    EXPECT_EQ(request.owner, owner);
    ASSERT_TRUE(request.fitted.has_value());
    const plat::FittedFolderLayout& layout = *request.fitted;
    EXPECT_EQ(layout.caption, "Select Folder");
    // x = 100 + 10 + 120 + 7, y = 50 + caption 23 + border 1 + 3; width = 600 - 130 - 14, height = 380 - 3.
    EXPECT_EQ(layout.dialog, (plat::Rect{237, 77, 237 + 456, 77 + 377}));
    // b = (456 - 10) / 5 = 89, h = 25.
    EXPECT_EQ(layout.ok, (plat::Rect{356, 50, 445, 75}));
    // Cancel has OK's x, width and height and sits 50 lower.
    EXPECT_EQ(layout.cancel, (plat::Rect{356, 100, 445, 125}));
    // The tree stops at 346, which is 10 left of the buttons at 356, and its height is 377 - 34 =
    // 343.
    EXPECT_EQ(layout.tree, (plat::Rect{0, 1, 346, 1 + 377 - 34}));

    // A cancel forgets the last choice.
    EXPECT_FALSE(qx::Browse_Folder_Dialog(owner, "/srv"));
    EXPECT_EQ(qx::Chosen_Folder_Path(), "");
    EXPECT_EQ(qx::Chosen_Folder_Display_Name(), "");
}

}  // namespace
