#pragma once
// Names for generated benchmark glossaries.
#include <string>

namespace qxbench {

// Number `n` written in `length` letters 'a' to 'z' (the most significant first), so that consecutive numbers give
// distinct short forms in sorted order.
inline std::string short_form(int n, int length)
{
    std::string s;
    for (int i = 0; i < length; ++i) {
        s += static_cast<char>('a' + n % 26);
        n /= 26;
    }
    return std::string(s.rbegin(), s.rend());
}

}  // namespace qxbench
