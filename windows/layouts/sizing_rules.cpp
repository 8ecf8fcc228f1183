/*
 * Clamps a window being resized by one edge or corner to its size limits. Also builds frame limits
 * for a window that may change only its width, and maps points and hit codes onto frame edges.
 * Sizing moves only the dragged edge and keeps the opposite edge where the window already is.
 * Hit_Test turns top and bottom hits into side or plain border hits for width-only windows, and
 * Frame_Hit sorts a point against a frame of given thickness.
 */
#include "windows/layouts/sizing_rules.h"

namespace qx {
namespace {

bool is_left(int edge) { return edge == plat::WMSZ_LEFT || edge == plat::WMSZ_TOPLEFT || edge == plat::WMSZ_BOTTOMLEFT; }
bool is_right(int edge)
{
    return edge == plat::WMSZ_RIGHT || edge == plat::WMSZ_TOPRIGHT || edge == plat::WMSZ_BOTTOMRIGHT;
}
bool is_top(int edge) { return edge == plat::WMSZ_TOP || edge == plat::WMSZ_TOPLEFT || edge == plat::WMSZ_TOPRIGHT; }
bool is_bottom(int edge)
{
    return edge == plat::WMSZ_BOTTOM || edge == plat::WMSZ_BOTTOMLEFT || edge == plat::WMSZ_BOTTOMRIGHT;
}

}  // namespace

plat::Rect SizingRules::Sizing(int edge, const plat::Rect& window, plat::Rect dragged) const
{
    const int width = dragged.width();
    const int height = dragged.height();
    const SizeLimits& l = limits_;
    // Width limits apply only for edge codes 0 to 8, height limits for any edge. A minimum or
    // maximum of 0 or less means no limit, and a minimum that is violated wins over a maximum. For
    // example: window left 100, right 300, min_width 150, and the right edge dragged to width 120
    // sets dragged.right to 250.
    if (edge >= 0 && edge <= 8) {
        const bool narrow = l.min_width >= 1 && l.min_width > width;
        const bool wide = l.max_width > 0 && width > l.max_width;
        const int window_right = window.left + window.width();
        if (is_left(edge)) {
            if (narrow)
                dragged.left = window_right - l.min_width;
            else if (wide)
                dragged.left = window_right - l.max_width;
        }
        else if (is_right(edge)) {
            if (narrow)
                dragged.right = window.left + l.min_width;
            else if (wide)
                dragged.right = window.left + l.max_width;
        }
    }
    const bool low = l.min_height > 0 && height < l.min_height;
    const bool high = l.max_height > 0 && height > l.max_height;
    const int window_bottom = window.top + window.height();
    if (is_top(edge)) {
        if (low)
            dragged.top = window_bottom - l.min_height;
        else if (high)
            dragged.top = window_bottom - l.max_height;
    }
    else if (is_bottom(edge)) {
        if (low)
            dragged.bottom = window.top + l.min_height;
        else if (high)
            dragged.bottom = window.top + l.max_height;
    }
    return dragged;
}

SizeLimits SizingRules::Frame_Limits(bool width_only, int height) const
{
    // Negative widths become 0, which Sizing treats as no limit. For a width-only window both
    // height limits are pinned to `height`, so the frame cannot change it.
    SizeLimits out = limits_;
    if (out.min_width < 0)
        out.min_width = 0;
    if (out.max_width < 0)
        out.max_width = 0;
    if (width_only) {
        out.min_height = height;
        out.max_height = height;
    }
    return out;
}

plat::LResult SizingRules::Hit_Test(plat::LResult hit, bool width_only)
{
    // For a width-only window, top and bottom hits become plain border, which does not resize, and
    // corners become the side edge on the same side, so only the width can be dragged.
    if (!width_only)
        return hit;
    switch (hit) {
    case plat::HTTOP:
    case plat::HTBOTTOM: return plat::HTBORDER;
    case plat::HTTOPLEFT:
    case plat::HTBOTTOMLEFT: return plat::HTLEFT;
    case plat::HTTOPRIGHT:
    case plat::HTBOTTOMRIGHT: return plat::HTRIGHT;
    default: return hit;
    }
}

plat::LResult SizingRules::Frame_Hit(const plat::Rect& window, plat::Point p, int frame)
{
    // Right and bottom edges are exclusive, and a point outside gives 0.
    if (p.x < window.left || p.x >= window.right || p.y < window.top || p.y >= window.bottom)
        return 0;  // HTNOWHERE
    const bool left = p.x < window.left + frame;
    const bool right = p.x >= window.right - frame;
    const bool top = p.y < window.top + frame;
    const bool bottom = p.y >= window.bottom - frame;
    // The top and bottom bands are tested before the sides, so a corner square reports a corner.
    // For example, with a window 0 to 100 and frame 4, point (2, 50) gives HTLEFT and (2, 2) gives
    // HTTOPLEFT.
    if (top)
        return left ? plat::HTTOPLEFT : right ? plat::HTTOPRIGHT : plat::HTTOP;
    if (bottom)
        return left ? plat::HTBOTTOMLEFT : right ? plat::HTBOTTOMRIGHT : plat::HTBOTTOM;
    if (left)
        return plat::HTLEFT;
    if (right)
        return plat::HTRIGHT;
    return plat::HTCLIENT;
}

}  // namespace qx
