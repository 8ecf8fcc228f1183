#pragma once
// The workshop's letter pickers: a sample word spelled in one-letter cells, whose highlighted cells tell how many
// letters of each part of a word go into the short forms a pass makes. Plain state that the main window shows
// and the passes read.
//
// Contract:
// - Words ("binoculars"): front cells b, i, n, o; c, u, l are not clickable; end cells a, r, s. A click on a
//   plain front cell highlights every front cell up to it; a click on a highlighted one keeps only the cells
//   before it, never fewer than "b". A click on a plain end cell highlights it and every end cell after it; a
//   click on a highlighted one keeps only those after it ("s" clears them). Display: front text + end text.
// - Phrases ("family", "history"): per word three front cells under the Words front rule and one end cell that
//   toggles alone. Display: front 1 + end 1 + front 2 + end 2.
// - Completion ("decompress"): cells d, e, c, o, m, p clickable, cells 1 and 2 always highlighted. A click on a
//   plain cell 3 to 6 makes N its position; a click on a highlighted cell makes N its position - 1, at least 2.
// - The starting selections: "b" and no end; "f" and "h" without ends; N = 2.
#include <array>
#include <string>
#include <vector>

namespace qx::imp {

// A highlighted cell's colour as red, green, blue; a plain cell takes the tooltip background.
constexpr unsigned char kPickerHighlightRed = 255;
constexpr unsigned char kPickerHighlightGreen = 223;
constexpr unsigned char kPickerHighlightBlue = 223;

struct PickerCell {
    char letter = 0;
    bool clickable = false;
    bool highlighted = false;
};

class WordsPicker {
public:
    static constexpr int kFrontCells = 4;
    static constexpr int kEndCells = 3;
    WordsPicker() { Set(1, 0); }

    // Cell i of the front part (0 = "b") or of the end part (0 = "a").
    void Front_Click(int i);
    void End_Click(int i);
    void Set(int front, int end);

    int Front_Count() const { return front_; }
    int End_Count() const { return end_; }
    std::string Front_Text() const;
    std::string End_Text() const;
    std::string Display() const { return Front_Text() + End_Text(); }
    std::string Step_Caption() const { return "Convert words " + Front_Text() + "-" + End_Text(); }
    // All ten cells of "binoculars", in order.
    std::array<PickerCell, 10> Cells() const;

private:
    int front_ = 1;
    int end_ = 0;
};

class PhrasesPicker {
public:
    static constexpr int kFrontCells = 3;
    PhrasesPicker() = default;

    // word 0 is "family", 1 "history".
    void Front_Click(int word, int i);
    void End_Click(int word);

    int Front_Count(int word) const { return front_[index(word)]; }
    int End_Count(int word) const { return end_[index(word)] ? 1 : 0; }
    std::string Word_Text(int word) const;
    std::string Display() const { return Word_Text(0) + Word_Text(1); }
    std::string Step_Caption() const { return "Convert phrases " + Word_Text(0) + "-" + Word_Text(1); }
    // The cells of the word, in order.
    std::vector<PickerCell> Cells(int word) const;

private:
    static std::size_t index(int word) { return word == 0 ? 0 : 1; }
    std::array<int, 2> front_{1, 1};
    std::array<bool, 2> end_{false, false};
};

class CompletionPicker {
public:
    static constexpr int kClickableCells = 6;
    // Cell position 1 to 10 ("d" is 1).
    void Click(int position);
    int Letters() const { return letters_; }
    std::string Step_Caption() const { return "Completion by " + std::to_string(letters_) + " letters"; }
    std::array<PickerCell, 10> Cells() const;

private:
    int letters_ = 2;
};

// The sample words of the Completion page, in order.
const std::vector<std::string>& Completion_Sample_Words();
// The short forms the sample words get with N letters: the completion pass run on them in "completion.tmp" of
// the Temp folder, frequencies removed, each line that starts with a letter cut at its first TAB; the file is
// deleted afterwards. Empty when the pass could not write its file.
std::vector<std::string> Completion_Preview(int letters, bool by_frequencies);
// The pixels the Completion page's shared scroll bar moves both memos for one position.
int Completion_Scroll_Step(int memo_height, int box_height);

}  // namespace qx::imp
