#pragma once
// String-table numbers of the glossary store's boxes (texts in core/strings/glossary_store.inc).

namespace qx {

constexpr unsigned kStrCannotFindFile = 4700;        // "Cannot find file: " + path
constexpr unsigned kStrFilesErrorCaption = 4701;     // "Error in files - operation terminated:\n\n"
constexpr unsigned kStrFilesError = 4702;            // the whole-file read failed
constexpr unsigned kStrGlossaryIncorrect = 4703;     // path + " Glossary file is incorrect." (also a caption)
constexpr unsigned kStrSkipLineQuestion = 4704;      // line + "\nPress OK to continue without the line, ..."
constexpr unsigned kStrIncorrectLineCaption = 4705;  // "Incorrect Glossary Line:"
constexpr unsigned kStrTooManyEntries = 4706;        // path + " contains too many entries: ..."
constexpr unsigned kStrInvalidGlossaryType = 4707;
constexpr unsigned kStrGlossaryInternalError = 4708;
constexpr unsigned kStrTooManyGlossaries = 4709;     // ... + path
constexpr unsigned kStrGlossaryNotOpened = 4710;
constexpr unsigned kStrBackupFailed = 4711;          // ... + backup path
constexpr unsigned kStrGlossaryNotSaved = 4712;
constexpr unsigned kStrNotRewrittenIncomplete = 4713;  // path + ...
constexpr unsigned kStrNotRewrittenReadOnly = 4714;    // path + ...
constexpr unsigned kStrNotRewrittenWriteFailed = 4715; // path + ...

}  // namespace qx
