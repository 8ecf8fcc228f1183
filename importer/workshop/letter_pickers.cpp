/*
 * Implements the letter pickers' click rules and cell displays, and the completion preview. Each
 * picker stores only counts: WordsPicker a front count of 1 to 4 and an end count of 0 to 3,
 * PhrasesPicker a front count and an end flag per sample word, and CompletionPicker a letter
 * count. The cell and text methods derive everything shown from these counts. Completion_Preview
 * writes the sample words into a temporary glossary, runs the completion pass and frequency
 * removal over it in place, and reads the short forms back.
 */
#include "importer/workshop/letter_pickers.h"

#include "core/install/environment.h"
#include "importer/tables/text_lines.h"
#include "importer/workshop/completion.h"
#include "importer/workshop/small_passes.h"
#include "platform/files/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace qx::imp {

namespace {

constexpr const char* kWordsSample = "binoculars";
constexpr const char* kCompletionSample = "decompress";
constexpr std::array<const char*, 2> kPhraseSamples{"family", "history"};
constexpr const char* kCompletionFile = "completion.tmp";

// The front rule: a plain cell takes every cell up to it, a highlighted one keeps those before it, never none.
int front_after_click(int count, int i)
{
    // With count 2, a click on cell 3 gives 4, a click on cell 1 gives 1, and a click on cell 0
    // also gives 1 through max.
    return i < count ? std::max(i, 1) : i + 1;
}

}  // namespace

void WordsPicker::Set(int front, int end)
{
    // Front stays at least 1 so "b" is always kept; end is held between 0 and 3.
    front_ = std::clamp(front, 1, kFrontCells);
    end_ = std::clamp(end, 0, kEndCells);
}

void WordsPicker::Front_Click(int i)
{
    if (i >= 0 && i < kFrontCells)
        front_ = front_after_click(front_, i);
}

void WordsPicker::End_Click(int i)
{
    if (i < 0 || i >= kEndCells)
        return;
    // The highlighted end cells are always the last `end_` ones.
    const bool highlighted = i >= kEndCells - end_;
    // With end_ 2 (r, s), clicking r (i=1, highlighted) leaves 3-1-1 = 1, only "s"; clicking a
    // (i=0, plain) gives 3.
    end_ = highlighted ? kEndCells - 1 - i : kEndCells - i;
}

std::string WordsPicker::Front_Text() const
{
    return std::string(kWordsSample, static_cast<std::size_t>(front_));
}

std::string WordsPicker::End_Text() const
{
    const std::string word = kWordsSample;
    // Takes the last end_ letters, so end_ 2 gives "rs" and end_ 0 gives "".
    return word.substr(word.size() - static_cast<std::size_t>(end_));
}

std::array<PickerCell, 10> WordsPicker::Cells() const
{
    std::array<PickerCell, 10> cells{};
    for (int i = 0; i < 10; ++i) {
        auto& cell = cells[static_cast<std::size_t>(i)];
        cell.letter = kWordsSample[i];
        // Cells 0 to 3 are front and 7 to 9 are end; c, u, l in between never respond.
        cell.clickable = i < kFrontCells || i >= 10 - kEndCells;
        cell.highlighted = i < front_ || i >= 10 - end_;
    }
    return cells;
}

void PhrasesPicker::Front_Click(int word, int i)
{
    if (i >= 0 && i < kFrontCells)
        front_[index(word)] = front_after_click(front_[index(word)], i);
}

void PhrasesPicker::End_Click(int word)
{
    // Any word number other than 0 toggles the second word, through index.
    end_[index(word)] = !end_[index(word)];
}

std::string PhrasesPicker::Word_Text(int word) const
{
    const std::string sample = kPhraseSamples[index(word)];
    // Front letters, then optionally the last letter: front 2 with the end on gives "fay" for
    // "family".
    std::string text = sample.substr(0, static_cast<std::size_t>(front_[index(word)]));
    if (end_[index(word)])
        text += sample.back();
    return text;
}

std::vector<PickerCell> PhrasesPicker::Cells(int word) const
{
    const std::string sample = kPhraseSamples[index(word)];
    std::vector<PickerCell> cells(sample.size());
    const int last = static_cast<int>(sample.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        auto& cell = cells[static_cast<std::size_t>(i)];
        cell.letter = sample[static_cast<std::size_t>(i)];
        cell.clickable = i < kFrontCells || i == last;
        cell.highlighted = i < front_[index(word)] || (i == last && end_[index(word)]);
    }
    return cells;
}

void CompletionPicker::Click(int position)
{
    if (position < 1 || position > kClickableCells)
        return;
    // With letters_ 4, position 5 gives 5, position 4 gives 3 and position 3 gives 2; position 2
    // gives max(1, 2) = 2, so d and e always stay.
    letters_ = position > letters_ ? position : std::max(position - 1, 2);
}

std::array<PickerCell, 10> CompletionPicker::Cells() const
{
    std::array<PickerCell, 10> cells{};
    for (int i = 0; i < 10; ++i) {
        auto& cell = cells[static_cast<std::size_t>(i)];
        cell.letter = kCompletionSample[i];
        cell.clickable = i < kClickableCells;
        // Cells are 0-based while Click takes 1-based positions, so letters_ 3 highlights d, e, c.
        cell.highlighted = i < letters_;
    }
    return cells;
}

const std::vector<std::string>& Completion_Sample_Words()
{
    static const std::vector<std::string> words{"decompensation", "decompress",   "decompressed", "decompressing",
                                                "decompression",  "decongestion", "decorticated "};
    return words;
}

std::vector<std::string> Completion_Preview(int letters, bool by_frequencies)
{
    // A minimal glossary with one words section; each entry line is the first letter, a TAB, then
    // the word.
    std::string list = "[Words]\r\n\r\n";
    for (const auto& word : Completion_Sample_Words())
        list += std::string(1, word[0]) + "\t" + word + "\r\n";
    list += "\r\n[end]\r\n";

    const std::string file = installation().Temp_Folder + "/" + kCompletionFile;
    std::vector<std::string> shorts;
    // The pass and the frequency removal both read and write the same file; any failed step leaves
    // the result empty.
    if (plat::replace_file_atomically(file, list) && Build_Completion_Entries(file, file, letters, by_frequencies) &&
        Remove_Frequencies(file, file)) {
        if (auto bytes = plat::read_whole_file(file)) {
            for (const auto& line : Split_Text_Lines(*bytes)) {
                // Lines that do not start with a letter, such as empty lines and section headers,
                // are skipped.
                if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0])))
                    continue;
                shorts.push_back(line.substr(0, line.find('\t')));
            }
        }
    }
    // Removed whether or not the steps succeeded.
    std::remove(file.c_str());
    return shorts;
}

int Completion_Scroll_Step(int memo_height, int box_height)
{
    const int words = static_cast<int>(Completion_Sample_Words().size());
    // Integer division: with a memo of 300, a box of 160 and 7 words, the step is 20.
    return (memo_height - box_height) / words;
}

}  // namespace qx::imp
