#pragma once
// The glossary merge: glossaries of a folder joined, in the order the user gives, into one glossary that
// becomes the current active glossary, written as one glossary from its loaded entries.
//
// Contract:
// - The folder is [Directories] "Glossary Directory" of the main settings file (else the Glossary folder), kept
//   with a final '/'; Change Folder chooses another and stores it there.
// - The input list offers the folder's ".glo" files (extension in any case) above 0 bytes, hidden ones (names
//   beginning with ".") and folders left out; a row's caption is the file name without ".glo".
// - Save asks for the name (note 20 meanwhile) and refuses the file of a special glossary (840, 850, 860 or
//   870, caption 835, nothing written). An existing file is backed up first (".bak" once per run, ".~glo"
//   always; a failed backup stops the merge with the backup's box). The listed files are joined in memory (a
//   CR LF after a file that does not end in a line break, so that its last line and the next file's first
//   stay two) and opened from there as the chosen file, an active glossary; the file is then written once,
//   beside itself and renamed over itself: from the loaded entries when the merge became the current
//   glossary, else the joined text. A join or write that fails says so with a box naming the chosen file,
//   which stays as it was, and leaves the status line as it was; listed files that have gone are named in a
//   box after the merge. The Temp folder's "$merge$.glo" is always deleted; note 2059 follows every Save.
//   The merge list stays.
#include "glossary_tools/merge/merge_dialog.h"

#include <string>
#include <vector>

namespace qx {

constexpr int kHelpGlossaryMerge = 1960;
constexpr unsigned kStrNameMergedGlossary = 20;
constexpr unsigned kStrGlossaryCannotBeOverwritten = 835;
// The collision of the chosen name with each special glossary's file, by kind 1 to 4.
constexpr unsigned kStrMergeCollides[] = {0, 840, 850, 860, 870};
constexpr unsigned kStrMergeNotWritten = 2063;
constexpr unsigned kStrMergeFilesGone = 2064;
constexpr unsigned kStrGlossaryMergeCaption = 2065;
constexpr const char* kMergeTemporaryName = "$merge$.glo";

// The glossary merge window: "Glossary Merge", its hints (2051 to 2062) and design size 624 x 369.
MergeLook Glossary_Merge_Look();

class Merge_dialog : public Base_Merge_dialog {
public:
    using Base_Merge_dialog::Base_Merge_dialog;

    void Init_Paths() override;
    void Change_Folder() override;
    void Save() override;

protected:
    std::string File_Extension() const override { return ".glo"; }
    std::string Merged_File_Label() const override { return "Glossary: "; }

private:
    void Merge_Into(const std::string& path);
};

// Joins the files into `destination` in order, each followed by CR LF when it does not end in CR or CR LF. Files
// that cannot be read are left out and named in `missing`. False, and nothing written, when no file could be
// read or the destination cannot be written.
bool Join_Glossary_Files(const std::vector<std::string>& paths, const std::string& destination,
                         std::vector<std::string>& missing);
// The same join into memory: false when no file could be read.
bool Join_Glossary_Texts(const std::vector<std::string>& paths, std::string& joined,
                         std::vector<std::string>& missing);

}  // namespace qx
