/*
 * Checks that Set_Hint_From_Res sets a button's tooltip to text number 100, cuts it when a length
 * is passed, and ignores a null control.
 */
#include "core/hints/qt/hint_from_res.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(SetHintFromRes, TakesTheTextByNumberAndCutsIt)
{
    QPushButton button;
    qx::Set_Hint_From_Res(&button, 100);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Opening File Fails"));
    qx::Set_Hint_From_Res(&button, 100, 7);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Opening"));
    qx::Set_Hint_From_Res(nullptr, 100);  // no control: nothing
}

}  // namespace
