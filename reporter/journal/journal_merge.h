#pragma once
// The Reporter's journal merge ("Journal Merge"): journals of the Log folder joined, in the order the user
// gives, into one journal file under a name of the user's choice. It stands on the merge window and controller
// that quillex's glossary merge uses (glossary_tools/merge/merge_dialog.h); the journal shown in the main
// window is not reloaded.
//
// Contract:
// - The folder is the Log folder and cannot be changed; the input list offers its regular ".txt" files (the
//   extension in any case) above 0 bytes whose names begin neither with "." (hidden) nor with "$".
// - Save asks for the file (the save dialog starts in the Log folder, "Text files (*.txt;*.log)", default
//   extension "txt"); an existing file must be confirmed ("Replace existing journal file <path>?") and is
//   backed up first (a failed backup ends the merge, the file untouched). The listed journals are joined in
//   a private file of the merge in the Temp folder ("journal-merge~<process>~XXXXXX.txt", private_files.h,
//   removed at the end; `temporary_file()` names it, or the Temp folder when none could be made there)
//   (`Append_Files`), which then replaces the chosen file in one atomic step
//   under the journal's lock (`Copy_File_Blocks`): a failure leaves the file as it was. Each part keeps its
//   header line (the loader passes over them). Note 2059 follows every Save; the merge list stays.
// - `Append_Files`: false at once for an empty target or list; the target is created (replacing a file); a
//   listed file that does not exist is skipped, one that cannot be read is named in the "Opening File Fails"
//   box and skipped; a part that does not end in a line break gets CR LF before the next part.
// - `Show_File_Error` (name, caption): "Error in file: " + name, warning icon, task-modal, foreground.
// - `Delete_File_Quietly`: erases, ignoring errors; false only for an empty path.
#include "glossary_tools/merge/merge_dialog.h"

#include <string>
#include <vector>

namespace qx {

constexpr const char* kJournalMergeTemporaryPrefix = "journal-merge~";

// The journal merge window: "Journal Merge", its labels, hints 2052-2062, help topic 30, design 603 x 369.
MergeLook Journal_Merge_Look();

class Journal_Merge_dialog : public Base_Merge_dialog {
public:
    using Base_Merge_dialog::Base_Merge_dialog;

    void Init_Paths() override;
    void Save() override;
    // Both lists share the width: the input list takes 45 parts of a hundred.
    MergeGeometry Fit(const MergeGeometry& now) const override;
    MergeMinimum Minimum_Sizes(const MergeGeometry& geometry, int caption_height) const override;

protected:
    std::string File_Extension() const override { return ".txt"; }
    bool Offers_File(const std::string& name, const std::string& caption, std::uint64_t size) const override;
    std::string Merged_File_Label() const override { return "Journal: "; }
};

void Show_File_Error(const std::string& name, const std::string& caption);
bool Append_Files(const std::vector<std::string>& list, const std::string& target);
bool Copy_File_Blocks(const std::string& target, const std::string& source);
bool Delete_File_Quietly(const std::string& path);

}  // namespace qx
