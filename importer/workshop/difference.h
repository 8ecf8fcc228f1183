#pragma once
// The difference window: compares two glossary files, a left and a right one, and lists the word or phrase
// entries whose expansion only one of them holds; it can also produce a new glossary of the union of both or of
// the entries found on one side only. It works on files the user picks, not on the step history.
//
// Contract:
// - Paths come from the "..." buttons (the window's "Glossary" file kind, open title "Select a Glossary to
//   Open") or are typed; any change of a path means the next Words, Phrases or Produce computes again.
// - `Compute()`: both paths are needed ("Please select two glossaries before" captioned "Show Glossary
//   Differences" otherwise, nothing computed). Both glossaries are swept (a side that cannot be read gives the
//   sweep's box and counts as empty); each word and phrase entry is kept with its numbers and side. An
//   expansion held an odd number of times among both sides, counted without regard to case, is in the result
//   with the side of its last occurrence (right side read first): with each expansion at most once per side,
//   exactly the ones found on one side only. Results are sorted without regard to case.
// - Display names are the paths without folder; equal ones (without regard to case) get " (2)" on the right.
// - `Show_Words()` / `Show_Phrases()`: compute, then the grid: a header row of the display names, then one row
//   per result entry with the expansion in the column of its side; "No Differencies" in both cells when the
//   result is empty.
// - `Produce()`: compute; the produce list's item (0 Left + Right: all right entries, then the left-only ones;
//   1 Left - Right: the left-only ones; 2 Right - Left: the right-only ones) names the proposal (left base +
//   " + " / " - " + right base + ".glo", right base first for Right - Left; bases are the file names without
//   extension, " (2)" on the right one when equal); the save dialog chooses the path; a new glossary titled with
//   the path's name (numbers 5 and 6) gets the entries in that order (words with their count, phrases with
//   weight and count), is saved condensed and announced by `Show_Produce_Done`. A title that cannot be added:
//   "Glossary Creation Failed" captioned "Producing new glossary: " + path. The result tells whether the
//   glossary was written; only then is it announced.
// - The sweeps get their own handlers: the installed table is left alone.
// - `Show_Glossary_Differences(owner)` shows the window modally through `window_runner<Difference>()`
//   (window_runner.h); the Importer installs the Qt window (importer/workshop/qt/difference_window.h).
#include "importer/kernel/file_kind.h"
#include "importer/workshop/window_runner.h"
#include "platform/window/messages.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qx::imp {

struct TGlossary_Entry {
    std::string short_form;
    std::string expansion;
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::uint8_t side = 1;  // 1 left, 0 right
};

class Difference {
public:
    using Row = std::array<std::string, 2>;
    enum class Mode { Words, Phrases };

    static constexpr const char* kCaption = "Glossary Differences";
    static constexpr const char* kLeftLabel = "Left:";
    static constexpr const char* kRightLabel = "Right:";
    static constexpr const char* kBrowse = "...";
    static constexpr const char* kWords = "&Words";
    static constexpr const char* kPhrases = "&Phrases";
    static constexpr const char* kClose = "&Close";
    static constexpr std::array<const char*, 3> kProduceItems = {
        "Produce \"Left + Right\" glossary", "Produce \"Left - Right\" glossary",
        "Produce \"Right - Left\" glossary"};
    static constexpr const char* kNoDifferences = "No Differencies";
    static constexpr const char* kNoPathsText = "Please select two glossaries before";
    static constexpr const char* kNoPathsCaption = "Show Glossary Differences";
    static constexpr std::array<const char*, 2> kStartRow = {"Click on Words to see the difference",
                                                            "Click on Phrases to see the difference"};
    static constexpr std::uint8_t kLeft = 1;
    static constexpr std::uint8_t kRight = 0;

    // `kind`: the window's glossary file kind; none makes one like the main window's "Glossary" kind that opens
    // workshop glossaries.
    explicit Difference(plat::Hwnd owner, std::unique_ptr<Base_File> kind = nullptr);

    // The hints of the path edits and buttons (left path, left "...", right path, right "...", Words, Phrases)
    // and the note, from the string table.
    static std::array<std::string, 6> Hints();
    static std::string Note();

    void Set_Left_Path(const std::string& path);
    void Set_Right_Path(const std::string& path);
    const std::string& left_path() const { return left_path_; }
    const std::string& right_path() const { return right_path_; }
    // The "..." buttons: true when a file was chosen (it becomes the path and the grid starts again).
    bool Choose_Left();
    bool Choose_Right();

    bool Compute();
    bool computed() const { return computed_; }
    void Show_Words();
    void Show_Phrases();
    void Set_Produce_Item(int item) { produce_item_ = item >= 0 && item < 3 ? item : 0; }
    int produce_item() const { return produce_item_; }
    bool Produce();
    const std::string& produce_name() const { return produce_name_; }

    plat::Hwnd owner() const { return owner_; }
    const std::vector<Row>& grid() const { return grid_; }
    Mode mode() const { return mode_; }
    const std::string& left_name() const { return left_name_; }
    const std::string& right_name() const { return right_name_; }
    const std::vector<const TGlossary_Entry*>& words_result() const { return words_result_; }
    const std::vector<const TGlossary_Entry*>& phrases_result() const { return phrases_result_; }

private:
    void reset_grid();
    void show();
    void read_side(const std::string& path, std::uint8_t side);
    std::string produce_proposal() const;
    bool write_produced(const std::string& path);

    plat::Hwnd owner_;
    std::unique_ptr<Base_File> kind_;
    std::string left_path_;
    std::string right_path_;
    bool computed_ = false;
    int produce_item_ = 0;
    std::string produce_name_;
    Mode mode_ = Mode::Words;
    std::string left_name_;
    std::string right_name_;
    // Deques: the results point into them.
    std::deque<TGlossary_Entry> right_words_;
    std::deque<TGlossary_Entry> right_phrases_;
    std::deque<TGlossary_Entry> left_words_;
    std::deque<TGlossary_Entry> left_phrases_;
    std::vector<const TGlossary_Entry*> words_result_;
    std::vector<const TGlossary_Entry*> phrases_result_;
    std::vector<Row> grid_;
};

void Show_Glossary_Differences(plat::Hwnd owner);

}  // namespace qx::imp
