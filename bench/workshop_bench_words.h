#pragma once
// The words the workshop's benchmarks build their generated glossaries from.
#include <string>

namespace workshop_bench {

constexpr const char* kPhraseWords[] = {"patient", "was",   "seen",  "today", "with",     "history", "of",
                                        "chest",   "pain",  "and",   "no",    "fever",    "the",     "left",
                                        "right",   "lower", "upper", "blood", "pressure", "normal"};

// `length` letters that spell n in base 26, lowest first.
inline std::string letters_of(int n, int length)
{
    std::string s;
    for (int i = 0; i < length; ++i) {
        s += static_cast<char>('a' + n % 26);
        n /= 26;
    }
    return s;
}

}  // namespace workshop_bench
