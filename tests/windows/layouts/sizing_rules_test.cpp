/*
 * Checks SizingRules, which clamps a dragged window rectangle to a layout's width and height
 * limits while keeping the edge opposite the dragged one where it was. It also maps frame hit-test
 * codes so that a window sized only in width offers no top or bottom sizing, and gives the frame
 * limits for that case. One rules object built from fixed limits runs through a table of drags.
 * Empty SizeLimits are checked to leave any drag as it is.
 */
#include "windows/layouts/sizing_rules.h"

#include <gtest/gtest.h>

using plat::Rect;
using qx::SizeLimits;
using qx::SizingRules;

namespace {

// One drag: the edge code as a sizing message carries it, the rectangle the drag proposes, and the
// rectangle the rules must give back. what is streamed on failure, so a failing row names itself.
struct SizingCase {
    const char* what;
    int edge;
    Rect dragged;
    Rect expected;
};

// The window stands at 100,100 and is 400 x 300; the layout allows 200..600 wide and 100..500 high.
const Rect kWindow{100, 100, 500, 400};
// Read in the order the comment above gives: 200 and 600 bound the width, 100 and 500 the height.
// Worked: a left edge dragged to 350 leaves 150 wide, under 200, so the left edge goes to 500 -
// 200 = 300 and the right one stays at 500.
const SizeLimits kLimits{200, 600, 100, 500};

// When the width or height leaves its range, the moved edge is set so the size is exactly at the
// bound. A corner moves both of its edges and keeps the two opposite ones. For example, the
// top-left drag to 450,380 becomes 300,300.
const SizingCase kCases[] = {
    {"left edge narrower than the minimum keeps the right edge", plat::WMSZ_LEFT, {350, 100, 500, 400},
     {300, 100, 500, 400}},
    {"left edge wider than the maximum", plat::WMSZ_LEFT, {-200, 100, 500, 400}, {-100, 100, 500, 400}},
    {"right edge narrower than the minimum keeps the left edge", plat::WMSZ_RIGHT, {100, 100, 250, 400},
     {100, 100, 300, 400}},
    {"right edge wider than the maximum", plat::WMSZ_RIGHT, {100, 100, 800, 400}, {100, 100, 700, 400}},
    {"top edge lower than the minimum height keeps the bottom", plat::WMSZ_TOP, {100, 350, 500, 400},
     {100, 300, 500, 400}},
    {"bottom edge past the maximum height", plat::WMSZ_BOTTOM, {100, 100, 500, 700}, {100, 100, 500, 600}},
    {"top edge past the maximum height keeps the bottom", plat::WMSZ_TOP, {100, -300, 500, 400},
     {100, -100, 500, 400}},
    {"bottom edge lower than the minimum height", plat::WMSZ_BOTTOM, {100, 100, 500, 150}, {100, 100, 500, 200}},
    {"corner too large both ways", plat::WMSZ_BOTTOMRIGHT, {100, 100, 800, 700}, {100, 100, 700, 600}},
    {"corner too small both ways", plat::WMSZ_TOPLEFT, {450, 380, 500, 400}, {300, 300, 500, 400}},
    {"inside the limits nothing changes", plat::WMSZ_LEFT, {200, 100, 500, 400}, {200, 100, 500, 400}},
    {"a left edge does not move the right one even when dragged too wide", plat::WMSZ_BOTTOMLEFT,
     {-300, 100, 500, 400}, {-100, 100, 500, 400}},
};

}  // namespace

TEST(SizingRules, DraggedEdgesStopAtTheLayoutLimits)
{
    // Sizing gets the edge, the window's current rectangle and the dragged one. The current
    // rectangle is the same for every case, so only the drag and the edge differ between rows.
    SizingRules rules(kLimits);
    for (const auto& c : kCases)
        EXPECT_EQ(rules.Sizing(c.edge, kWindow, c.dragged), c.expected) << c.what;
}

TEST(SizingRules, WithoutLimitsTheDragStands)
{
    // Default limits, all zero, put no bound on the drag: a rectangle 1 by 1 comes back exactly as
    // dragged.
    SizingRules rules(SizeLimits{});
    const Rect tiny{499, 399, 500, 400};
    EXPECT_EQ(rules.Sizing(plat::WMSZ_TOPLEFT, kWindow, tiny), tiny);
}

TEST(SizingRules, WidthOnlyTurnsTopAndBottomIntoPlainBorders)
{
    const struct {
        plat::LResult hit;
        plat::LResult width_only;
    } cases[] = {
        {plat::HTTOP, plat::HTBORDER},         {plat::HTBOTTOM, plat::HTBORDER},
        {plat::HTTOPLEFT, plat::HTLEFT},       {plat::HTBOTTOMLEFT, plat::HTLEFT},
        {plat::HTTOPRIGHT, plat::HTRIGHT},     {plat::HTBOTTOMRIGHT, plat::HTRIGHT},
        {plat::HTLEFT, plat::HTLEFT},          {plat::HTCLIENT, plat::HTCLIENT},
    };
    for (const auto& c : cases) {
        // With width-only set, the top and bottom parts of the frame are dropped. Corners fall to
        // their left or right side, plain top and bottom become a border that does not size, and
        // every other code passes through. Without width-only, each code comes back unchanged.
        EXPECT_EQ(SizingRules::Hit_Test(c.hit, true), c.width_only) << c.hit;
        EXPECT_EQ(SizingRules::Hit_Test(c.hit, false), c.hit) << c.hit;
    }
    // A window system that drags the edges itself gets the height fixed instead.
    EXPECT_EQ(SizingRules(kLimits).Frame_Limits(true, 120), (SizeLimits{200, 600, 120, 120}));
}
