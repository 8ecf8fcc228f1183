#pragma once
// The main window's geometry rules: a dragged edge stops at the layout's limits (the opposite edge stays where
// the window's edge is), and in the lower layout with vertical advisories only the width can change.
//
// Contract: plain values in, plain values out; no window is touched. The window's handler applies them to
// WM_SIZING and WM_NCHITTEST; a window system that drags the edges itself takes `Frame_Limits` instead.
#include "platform/window/messages.h"

namespace qx {

// The size limits of a layout: 0 (or less) is "no limit".
struct SizeLimits {
    int min_width = 0;
    int max_width = 0;
    int min_height = 0;
    int max_height = 0;
    bool operator==(const SizeLimits&) const = default;
};

class SizingRules {
public:
    explicit SizingRules(SizeLimits limits) : limits_(limits) {}

    // The dragged rectangle kept inside the limits; `edge` is a WMSZ_ value, `window` the window's rectangle
    // before the drag.
    plat::Rect Sizing(int edge, const plat::Rect& window, plat::Rect dragged) const;

    // The limits for a window system that drags the edges itself; with `width_only` the height stays at
    // `height`.
    SizeLimits Frame_Limits(bool width_only, int height) const;

    // The hit-test answer after the default one: with `width_only` the top and bottom borders are plain
    // borders and the corners size only the width.
    static plat::LResult Hit_Test(plat::LResult hit, bool width_only);

    // The default hit-test answer for a point in screen coordinates: the frame is `frame` pixels wide.
    static plat::LResult Frame_Hit(const plat::Rect& window, plat::Point point, int frame = 4);

private:
    SizeLimits limits_;
};

}  // namespace qx
