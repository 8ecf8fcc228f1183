#pragma once
// The Importer's classifier of glossary text lines, which the workshop's sweep reads glossary files with. Its
// kinds are its own (they differ from core's Parse_Glossary_Line kinds); entry lines are read exactly as core
// reads them.
//
// Contract:
// - Kinds: 0 an entry line that does not read, 1 "[Glossary ", 2 "[Include ", 3 "[Words]" or "[FullWords]",
//   4 "[Phrases]" or "[Tuples]", 5 an entry with a one-character short form, 6 an entry with a longer one,
//   7 "[end]", 8 blank (empty, TABs and spaces), 9 any other line beginning with "[". Keywords are prefixes of the
//   line, compared without regard to case, tried in the order "[Glossary ", "[Include ", "[end]", "[Words]",
//   "[FullWords]", "[Phrases]", "[Tuples]".
// - Kind 2 gives the include name: the text after "[Include ", its closing "]" dropped (only a "]"; blanks after
//   it do not count), then trimmed of blanks. Kinds 5 and 6 give the entry's parts (the prefix and display form
//   only when the line has them; the short form folded). Every other part is empty.
#include <string>
#include <string_view>

namespace qx::imp {

enum ClassifiedKind : int {
    kClassInvalid = 0,
    kClassHeader = 1,
    kClassInclude = 2,
    kClassWords = 3,
    kClassPhrases = 4,
    kClassWordEntry = 5,
    kClassPhraseEntry = 6,
    kClassEnd = 7,
    kClassBlank = 8,
    kClassOther = 9,
};

struct ClassifiedLine {
    int kind = kClassInvalid;
    std::string prefix;
    std::string include_name;
    std::string expansion;
    std::string display_form;
    std::string short_form;
};

ClassifiedLine ClassifyGlossaryLine(std::string_view line);

}  // namespace qx::imp
