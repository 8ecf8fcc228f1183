#pragma once
// String numbers of the workshop's boxes (texts in importer/strings/workshop.inc).

namespace qx::imp {

constexpr unsigned kStrCannotFindFile = 4700;  // "Cannot find file: " + path

}  // namespace qx::imp
