#pragma once
// String numbers of the glossary builder's boxes (texts in importer/strings/glossary_builder.inc).

namespace qx::imp {

constexpr unsigned kStrOpenGlossaryFails = 250;   // caption
constexpr unsigned kStrNotAGlossary = 251;        // path + " is not a glossary file or is empty."
constexpr unsigned kStrInCollection = 962;        // path + "In Collection:"
constexpr unsigned kStrTooManyWords = 967;        // path + " ... too many words."

}  // namespace qx::imp
