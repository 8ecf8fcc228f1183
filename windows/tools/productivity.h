#pragma once
// Productivity: the keys the user typed and the characters that reached the client in this session, a running
// history of both since a start date in the main settings file ([Tools]), and the window that shows the two
// side by side with the figures derived from them (keystrokes saved, percent saved, productivity gain,
// characters per keystroke), prints them and resets the history.
//
// Contract:
// - Counts are 64-bit everywhere: in the session, in the history and in every figure, so a history of
//   billions of keys neither wraps nor reads back as 0. The history keys stay decimal text; a value that is
//   not a number or is negative reads as 0.
// - The session counts reach the file only through `Save_Productivity_History` (the main window's close) or
//   stay when a reset writes the history as zero.
// - Figures of a column with keys k and characters c: saved s = max(c - k, 0); percent saved s x 100 div c
//   and gain s x 100 div k (0 for a zero divisor), each followed by "%"; characters per keystroke c / k (1
//   for k = 0) to 7 significant digits, with 2 decimals and the locale's separators, cut to 12 characters.
//   Dates are today's in the locale's short form.
// - The window is a plain object that a runner shows modally (windows/qt/productivity_view.h); without a
//   runner `Show_Productivity` makes it, fills it and lets it go.
// - Main thread only. `reset_productivity()` sets the session to 0 and forgets the runner (tests).
#include "platform/window/messages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qx {

// String numbers of the window (core/strings/productivity.inc).
constexpr unsigned kStrProductivityHintFirst = 2201;  // 2201 to 2209: the session, history and figure labels
constexpr unsigned kStrProductivityResetHint = 2210;
constexpr unsigned kStrProductivityResetQuestion = 2211;
constexpr unsigned kStrProductivityResetCaption = 2212;
constexpr unsigned kStrProductivityNote = 2213;
constexpr unsigned kStrProductivityCloseHint = 2214;
constexpr unsigned kStrProductivityPrintHint = 2215;

constexpr const char* kProductivitySection = "Tools";
constexpr const char* kHistoryKeysKey = "History KeysTyped";
constexpr const char* kHistoryCharactersKey = "History Characters";
constexpr const char* kHistoryDateKey = "History Date";
constexpr const char* kProductivityPrintTitle = "Productivity Summary:";
constexpr std::size_t kPrintLabelWidth = 27;

struct ProductivityCounts {
    std::int64_t keys = 0;
    std::int64_t characters = 0;
};

struct ProductivityHistory {
    ProductivityCounts counts;
    std::string date;
};

// One column of the window: the seven edits from top to bottom.
struct ProductivityColumn {
    std::string date;
    std::string keys;
    std::string saved;
    std::string obtained;
    std::string percent;
    std::string gain;
    std::string ratio;
    bool operator==(const ProductivityColumn&) const = default;
};

// The session.
void Add_Keystrokes_Typed(std::int64_t n);
void Add_Characters_Obtained(std::int64_t n);
ProductivityCounts Session_Counts();

// The history in the main settings file.
ProductivityHistory Read_Productivity_History();
bool Write_Productivity_History(const ProductivityHistory& history);
// Adds the session to the history, writes it, and starts the session again at 0.
void Save_Productivity_History();

// Today in the locale's short date form.
std::string Today_Short_Date();
ProductivityColumn Productivity_Column(const ProductivityCounts& counts, const std::string& date);
std::string Characters_Per_Keystroke(std::int64_t keys, std::int64_t characters);

class TProductivity_form {
public:
    // The captions of the labels, top to bottom, as the window shows them.
    static const std::array<const char*, 7> kLabels;

    explicit TProductivity_form(plat::Hwnd owner) : owner_(owner) {}

    // Reads the history and fills both columns.
    void FormCreate();
    const ProductivityColumn& session() const { return session_; }
    const ProductivityColumn& history() const { return history_; }

    // The window's handle, for the boxes it owns (the view sets it).
    plat::Hwnd handle = 0;
    plat::Hwnd owner() const { return owner_; }

    // Asks; unless the answer is No, the history restarts today at 0 and its column takes the session's.
    // True when it reset.
    bool Reset_ButtonClick();
    // The lines that Print puts into its rich edit.
    std::vector<std::string> Print_Lines() const;
    // Esc: true (the window closes). F1: help context 2250.
    bool FormKeyDown(int vk);

private:
    plat::Hwnd owner_;
    ProductivityColumn session_;
    ProductivityColumn history_;
};

using ProductivityRunner = std::function<void(TProductivity_form& form)>;
void Set_Productivity_Runner(ProductivityRunner runner);

// The window, modal, with long hint pauses while it is open.
void Show_Productivity();
// The Tools command: the window, then the focus back to the client or the editor; -1.
int Cmd_Productivity();

void reset_productivity();

}  // namespace qx
