#pragma once
// String numbers of the difference window (texts in importer/strings/difference.inc).

namespace qx::imp {

constexpr unsigned kStrLeftPathHint = 2030;
constexpr unsigned kStrLeftBrowseHint = 2031;
constexpr unsigned kStrRightPathHint = 2032;
constexpr unsigned kStrRightBrowseHint = 2033;
constexpr unsigned kStrWordsHint = 2034;
constexpr unsigned kStrPhrasesHint = 2035;
constexpr unsigned kStrDifferenceNote = 2037;

}  // namespace qx::imp
