/*
 * Compares two glossary files and lists the word and phrase expansions found in only one of them,
 * and can write a new glossary from that result. Compute reads both sides through the sweeper into
 * per-side entry lists, then pairs entries by expansion without case; the result is cached until a
 * path changes. Show_Words and Show_Phrases fill a two-column grid from the cached result. Produce
 * writes a glossary from the result together with the sides' own entries.
 */
#include "importer/workshop/difference.h"

#include "core/strings/string_table.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/strings/difference_strings.h"
#include "importer/workshop/exporter.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/workshop_kit.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <unordered_map>

namespace qx::imp {

namespace {

// The main window's kind 17: the glossary to open in the workshop.
constexpr std::size_t kOpenGlossaryKind = 16;

// Returns the text after the last forward or back slash, or the whole path when it has none.
std::string file_name_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string base_name_of(const std::string& path)
{
    std::string folder, name, extension;
    Split_At_Last_Dot(path, folder, name, extension);
    return name;
}

// Names of different lengths are never equal; only same-length names are compared without case.
bool same_without_case(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && Compare_Without_Case(a, b) == 0;
}

// Adding an expansion the result holds already takes the held one out: what stays was found an odd number of
// times, and it is the last one added. So the expansions are counted by their lower-case forms (equal without
// regard to case), and only what stays is sorted.
std::vector<const TGlossary_Entry*> odd_ones(const std::deque<TGlossary_Entry>& right,
                                             const std::deque<TGlossary_Entry>& left)
{
    struct Seen {
        std::size_t times = 0;
        const TGlossary_Entry* last = nullptr;
    };
    // The keys are views into the entries' own expansions, so the entries must stay where they are
    // while the map is in use.
    std::unordered_map<std::string_view, Seen, Lower_Case_Hash, Same_In_Lower_Case> seen;
    seen.reserve(right.size() + left.size());
    // Right is counted before left. An expansion found once on each side counts 2 and drops out;
    // one found twice on the right and once on the left stays, as the left entry.
    for (const auto* side : {&right, &left}) {
        for (const TGlossary_Entry& e : *side) {
            Seen& s = seen[e.expansion];
            ++s.times;
            s.last = &e;
        }
    }
    std::vector<const TGlossary_Entry*> result;
    // The map's iteration order is unspecified, which is why the result is sorted afterwards.
    for (const auto& [text, s] : seen)
        if (s.times % 2 == 1)
            result.push_back(s.last);
    std::sort(result.begin(), result.end(), [](const TGlossary_Entry* a, const TGlossary_Entry* b) {
        return Compare_Without_Case(a->expansion, b->expansion) < 0;
    });
    return result;
}

}  // namespace

// Without a file kind the window uses the main window's glossary-open kind; the grid starts with
// the header and the start row.
Difference::Difference(plat::Hwnd owner, std::unique_ptr<Base_File> kind) : owner_(owner), kind_(std::move(kind))
{
    if (!kind_)
        kind_ = std::make_unique<Full_Base_file>(owner, main_window_file_kinds()[kOpenGlossaryKind]);
    reset_grid();
}

std::array<std::string, 6> Difference::Hints()
{
    return {res_string(kStrLeftPathHint),  res_string(kStrLeftBrowseHint), res_string(kStrRightPathHint),
            res_string(kStrRightBrowseHint), res_string(kStrWordsHint),     res_string(kStrPhrasesHint)};
}

std::string Difference::Note()
{
    return res_string(kStrDifferenceNote);
}

void Difference::reset_grid()
{
    grid_.assign({Row{kLeftLabel, kRightLabel}, Row{kStartRow[0], kStartRow[1]}});
    // The header row names the sides as the edits do, without their colons.
    grid_[0][0].pop_back();
    grid_[0][1].pop_back();
}

void Difference::Set_Left_Path(const std::string& path)
{
    if (path != left_path_)
        computed_ = false;
    left_path_ = path;
}

void Difference::Set_Right_Path(const std::string& path)
{
    if (path != right_path_)
        computed_ = false;
    right_path_ = path;
}

// A cancelled dialog leaves path, cache and grid as they were; choosing even the same file clears
// the cache, so the file is read again.
bool Difference::Choose_Left()
{
    if (!kind_->Execute_Open())
        return false;
    Set_Left_Path(kind_->Get_File_Name());
    computed_ = false;
    reset_grid();
    return true;
}

bool Difference::Choose_Right()
{
    if (!kind_->Execute_Open())
        return false;
    Set_Right_Path(kind_->Get_File_Name());
    computed_ = false;
    reset_grid();
    return true;
}

// Each collector appends the current sweep line to this side's list and tags it with the side;
// words get weight 0. The lambdas capture the lists by reference and run only inside
// Sweep_Glossary.
void Difference::read_side(const std::string& path, std::uint8_t side)
{
    std::deque<TGlossary_Entry>& words = side == kLeft ? left_words_ : right_words_;
    std::deque<TGlossary_Entry>& phrases = side == kLeft ? left_phrases_ : right_phrases_;
    SweepHandlers collectors = Empty_Sweep_Handlers();
    collectors[kSlotWordEntry] = [&words, side] {
        const SweepLine& l = sweep_line();
        words.push_back({l.short_form, l.expansion, l.first_frequency, 0, side});
    };
    collectors[kSlotPhraseEntry] = [&phrases, side] {
        const SweepLine& l = sweep_line();
        phrases.push_back({l.short_form, l.expansion, l.first_frequency, l.second_frequency, side});
    };
    Sweep_Glossary(path, std::string(), collectors);
}

bool Difference::Compute()
{
    if (computed_)
        return true;
    if (left_path_.empty() || right_path_.empty()) {
        QuietMessageBox(owner_, kNoPathsText, kNoPathsCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    const Hourglass hourglass;
    words_result_.clear();
    phrases_result_.clear();
    // The results hold pointers into these deques, so they are cleared first; swapping with an
    // empty deque then releases the old entries.
    for (auto* list : {&right_words_, &right_phrases_, &left_words_, &left_phrases_})
        std::deque<TGlossary_Entry>().swap(*list);
    // Reading right before left matches the order in which odd_ones counts the sides.
    read_side(right_path_, kRight);
    read_side(left_path_, kLeft);
    left_name_ = file_name_of(left_path_);
    right_name_ = file_name_of(right_path_);
    // Equal file names are told apart in the header: "a.glo" on both sides gives "a.glo" and
    // "a.glo (2)".
    if (same_without_case(left_name_, right_name_))
        right_name_ += " (2)";
    words_result_ = odd_ones(right_words_, left_words_);
    phrases_result_ = odd_ones(right_phrases_, left_phrases_);
    computed_ = true;
    return true;
}

void Difference::show()
{
    if (!Compute())
        return;
    const auto& result = mode_ == Mode::Words ? words_result_ : phrases_result_;
    grid_.clear();
    grid_.reserve(result.size() + 1);
    grid_.push_back({left_name_, right_name_});
    for (const TGlossary_Entry* entry : result) {
        if (entry->side == kLeft)
            grid_.push_back({entry->expansion, std::string()});
        else
            grid_.push_back({std::string(), entry->expansion});
    }
    // An empty result still gets a row, so the grid never shows only its header.
    if (result.empty())
        grid_.push_back({kNoDifferences, kNoDifferences});
}

void Difference::Show_Words()
{
    mode_ = Mode::Words;
    show();
}

void Difference::Show_Phrases()
{
    mode_ = Mode::Phrases;
    show();
}

// Item 1 proposes left minus right, item 2 right minus left, and any other value the sum; for
// example, bases "med" and "law" with item 1 give "med - law.glo".
std::string Difference::produce_proposal() const
{
    const std::string left = base_name_of(left_path_);
    std::string right = base_name_of(right_path_);
    if (same_without_case(left, right))
        right += " (2)";
    switch (produce_item_) {
    case 1:
        return left + " - " + right + ".glo";
    case 2:
        return right + " - " + left + ".glo";
    default:
        return left + " + " + right + ".glo";
    }
}

bool Difference::write_produced(const std::string& path)
{
    TGlossary glossary;
    glossary.Init(path);
    // The new glossary gets one section with numbers 6 and 5, named after the target's base name;
    // a refusal ends with a box and no file.
    if (!glossary.AddSection(6, 5, plat::path_for_display(base_name_of(path)))) {
        QuietMessageBox(0, "Glossary Creation Failed", "Producing new glossary: " + plat::shown_name(path),
                        plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    auto add_word = [&glossary](const TGlossary_Entry& e) { glossary.AddWord(e.first, e.short_form, e.expansion); };
    auto add_phrase = [&glossary](const TGlossary_Entry& e) {
        glossary.AddPhrase(e.second, e.first, e.expansion, e.short_form);
    };
    // Item 2 takes the right-only entries and items 0 and 1 the left-only ones; item 0 first adds
    // all of the right side, so its file holds right plus what only the left had.
    const std::uint8_t wanted = produce_item_ == 2 ? kRight : kLeft;
    if (produce_item_ == 0) {
        for (const TGlossary_Entry& e : right_words_)
            add_word(e);
        for (const TGlossary_Entry& e : right_phrases_)
            add_phrase(e);
    }
    // The result entries point into the per-side lists that Compute filled, so those lists must
    // not change before this point.
    for (const TGlossary_Entry* e : words_result_)
        if (e->side == wanted)
            add_word(*e);
    for (const TGlossary_Entry* e : phrases_result_)
        if (e->side == wanted)
            add_phrase(*e);
    return glossary.SaveCondensed();
}

bool Difference::Produce()
{
    if (!Compute())
        return false;
    // Compute runs first so the proposal and the entries reflect the current paths; a cancelled
    // save dialog ends without writing.
    if (!kind_->Execute_Save(produce_proposal()))
        return false;
    produce_name_ = kind_->Get_File_Name();
    bool written = false;
    {
        const Hourglass hourglass;
        // Silent_Abort from the builder counts as not written; the hourglass ends before the done
        // message is shown.
        try {
            written = write_produced(produce_name_);
        } catch (const Silent_Abort&) {
            written = false;
        }
    }
    if (written)
        Show_Produce_Done(produce_name_);
    return written;
}

void Show_Glossary_Differences(plat::Hwnd owner)
{
    Difference window(owner);
    window_runner<Difference>().Show(window);
}

}  // namespace qx::imp
