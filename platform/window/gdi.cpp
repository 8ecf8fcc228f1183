/*
 * Implements rounded integer scaling, font-face copying, fixed screen metrics and a replaceable
 * font-family check. The metrics are constants, so layouts come out the same with or without a
 * display. The family check reads one process-wide function object that set_font_family_lookup
 * swaps under a mutex; until one is installed, every family is reported missing.
 */
#include "platform/window/gdi.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace plat {
namespace {
std::mutex g_lookup_mutex;
std::function<bool(std::string_view)>& lookup()
{
    // A function-local static, so it is built on first use whatever the order of static
    // initialisation; g_lookup_mutex guards every read and write of it.
    static std::function<bool(std::string_view)> fn;
    return fn;
}
}  // namespace

std::string LogFont::face() const { return std::string(face_name, strnlen(face_name, sizeof face_name)); }

void LogFont::set_face(std::string_view name)
{
    std::memset(face_name, 0, sizeof face_name);
    // Zeroing first clears the tail of a longer previous face; copying at most 31 bytes keeps the
    // last byte zero, so face() always finds its end.
    std::memcpy(face_name, name.data(), std::min(name.size(), sizeof face_name - 1));
}

int mul_div(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The product is formed in 64 bits so it cannot overflow before dividing; adding half the
    // divisor to the magnitude rounds half away from zero: mul_div(-7, 3, 2) gives product -21,
    // magnitude 22, 22 / 2 = 11, result -11.
    long long product = static_cast<long long>(number) * numerator;
    long long half = (denominator < 0 ? -denominator : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (product < 0 ? -product : product) + half;
    long long result = magnitude / (denominator < 0 ? -denominator : denominator);
    return static_cast<int>(negative ? -result : result);
}

int screen_pixels_per_inch_y() { return 96; }
int dialog_base_unit_x() { return 8; }
int dialog_base_unit_y() { return 16; }
int default_font_text_width(std::string_view text) { return static_cast<int>(text.size()) * 8; }
int vertical_scroll_bar_width() { return 17; }
int caption_height() { return 23; }
int border_height() { return 1; }

bool font_family_exists(std::string_view family)
{
    std::function<bool(std::string_view)> fn;
    {
        std::lock_guard lock(g_lookup_mutex);
        // Copied under the lock and called after it is released, so a slow lookup never holds the
        // mutex and a concurrent replacement cannot destroy the function mid-call.
        fn = lookup();
    }
    return fn ? fn(family) : false;
}

void set_font_family_lookup(std::function<bool(std::string_view)> fn)
{
    std::lock_guard lock(g_lookup_mutex);
    lookup() = std::move(fn);
}

}  // namespace plat
