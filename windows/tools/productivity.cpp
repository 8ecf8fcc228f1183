/*
 * Keeps the keystrokes typed and characters obtained in this session in one process-wide state,
 * adds them into the history stored in the main settings file, and turns both into the display
 * columns of the productivity window. Counts grow only through add_count, which stops at the
 * 64-bit maximum and never goes below 0. Stored text is read back through stored_count, so bad or
 * huge values still give a number. FormCreate adds the unsaved session to the stored history
 * before showing it; Save_Productivity_History writes that sum and zeroes the session. The runner
 * set through Set_Productivity_Runner decides how the form is shown.
 */
#include "windows/tools/productivity.h"

#include "core/hints/hint_pauses.h"
#include "core/install/environment.h"
#include "core/minidos/message_boxes.h"
#include "engine/engine_services.h"
#include "platform/dialogs/message_box.h"
#include "platform/input/vk.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/number_formats.h"
#include "platform/settings/profile.h"
#include "windows/tools/help_commands.h"
#include "windows/program/main_form.h"
#include "windows/program/window_services.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace qx {

namespace {

// The session and the runner sit in one struct so that reset_productivity can clear both with a
// single assignment.
struct ProductivityState {
    ProductivityCounts session;
    ProductivityRunner runner;
};

// Built on first use and shared by every function here.
ProductivityState& state()
{
    static ProductivityState s;
    return s;
}

constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();

// Adds without wrapping: a count that reached the top stays there.
std::int64_t add_count(std::int64_t total, std::int64_t n)
{
    // The test comes before the addition so the signed sum cannot overflow: with total = kMaxCount
    // - 2 and n = 5, the result is kMaxCount.
    if (n > 0 && total > kMaxCount - n)
        return kMaxCount;
    // A negative n can take the sum below zero, and the result is then 0: total 3 plus n = -5
    // gives 0.
    const std::int64_t sum = total + n;
    return sum < 0 ? 0 : sum;
}

// The leading decimal digits of a stored count; a negative value or anything else reads as 0, and a value
// beyond 64 bits as the largest count.
std::int64_t stored_count(const std::string& text)
{
    std::size_t i = 0;
    // Leading blanks and one plus sign are skipped. A minus sign ends the scan at once, so "-5"
    // gives 0.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    std::int64_t value = 0;
    // The scan stops at the first non-digit: "  +123abc" gives 123.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Stops before value * 10 + digit could pass kMaxCount, so "9223372036854775808" returns
        // kMaxCount instead of wrapping.
        if (value > (kMaxCount - digit) / 10)
            return kMaxCount;
        value = value * 10 + digit;
    }
    return value;
}

std::string percent_text(std::int64_t part, std::int64_t whole)
{
    if (whole <= 0)
        return "0%";
    // The product is taken in 128 bits because part * 100 can exceed 64 bits for large counts.
    // Division truncates, so 1 of 3 gives 33%.
    const __int128 p = static_cast<__int128>(part) * 100 / whole;
    return std::to_string(static_cast<long long>(p)) + "%";
}

const std::string& main_ini() { return installation().Main_Ini; }

}  // namespace

void Add_Keystrokes_Typed(std::int64_t n) { state().session.keys = add_count(state().session.keys, n); }

void Add_Characters_Obtained(std::int64_t n)
{
    state().session.characters = add_count(state().session.characters, n);
}

ProductivityCounts Session_Counts() { return state().session; }

std::string Today_Short_Date()
{
    std::string out;
    plat::format_date(plat::locale_formats(), plat::locale_formats().short_date, plat::local_now(), out);
    return out;
}

ProductivityHistory Read_Productivity_History()
{
    ProductivityHistory h;
    // A missing key falls back to "0", which stored_count reads as 0.
    h.counts.keys = stored_count(plat::get_profile_string(main_ini(), kProductivitySection, kHistoryKeysKey, "0"));
    h.counts.characters =
        stored_count(plat::get_profile_string(main_ini(), kProductivitySection, kHistoryCharactersKey, "0"));
    h.date = plat::get_profile_string(main_ini(), kProductivitySection, kHistoryDateKey, "");
    if (h.date.empty())
        h.date = Today_Short_Date();
    return h;
}

bool Write_Productivity_History(const ProductivityHistory& history)
{
    const std::string& ini = main_ini();
    // All three keys are written even if an earlier write fails; the result is true only when
    // every write succeeded.
    bool ok = plat::write_profile_string(ini, kProductivitySection, kHistoryKeysKey,
                                         std::to_string(history.counts.keys));
    ok = plat::write_profile_string(ini, kProductivitySection, kHistoryCharactersKey,
                                    std::to_string(history.counts.characters)) && ok;
    ok = plat::write_profile_string(ini, kProductivitySection, kHistoryDateKey, history.date) && ok;
    return ok;
}

void Save_Productivity_History()
{
    if (main_ini().empty())
        return;  // no installation: nowhere to keep a history
    // Re-reads the file first, so the session is added to whatever is stored at this moment.
    ProductivityHistory h = Read_Productivity_History();
    h.counts.keys = add_count(h.counts.keys, state().session.keys);
    h.counts.characters = add_count(h.counts.characters, state().session.characters);
    Write_Productivity_History(h);
    // Zeroed after being added to the history, so a later save or FormCreate does not count the
    // same session twice.
    state().session = {};
}

std::string Characters_Per_Keystroke(std::int64_t keys, std::int64_t characters)
{
    // With no keystrokes the ratio is taken as 1, which shows as "1.00".
    long double ratio = keys == 0 ? 1.0L : static_cast<long double>(characters) / static_cast<long double>(keys);
    // Seven significant digits first, then two decimals.
    char digits[64];
    // Example: 10 characters over 3 keys is 3.3333333…, printed as 3.333333e+00 and read back as
    // 3.333333.
    std::snprintf(digits, sizeof digits, "%.6Le", ratio);
    ratio = std::strtold(digits, nullptr);
    // Rounds half away from zero to whole hundredths: 3.333333 * 100 + 0.5 = 333.83, truncated to
    // 333, which formats as 3.33 with the locale's separators.
    const __int128 hundredths = static_cast<__int128>(ratio * 100.0L + (ratio < 0 ? -0.5L : 0.5L));
    std::string text = plat::format_decimal(plat::locale_formats(), hundredths, 2, 2, true);
    if (text.size() > 12)
        text.resize(12);
    return text;
}

ProductivityColumn Productivity_Column(const ProductivityCounts& counts, const std::string& date)
{
    const std::int64_t k = counts.keys;
    const std::int64_t c = counts.characters;
    // Saved is the part of the obtained characters beyond the keys typed, floored at 0. Example:
    // 100 keys and 250 characters give saved 150, percent saved 60%, gain 150% and ratio 2.50.
    const std::int64_t s = c > k ? c - k : 0;
    ProductivityColumn col;
    col.date = date;
    col.keys = std::to_string(k);
    col.saved = std::to_string(s);
    col.obtained = std::to_string(c);
    col.percent = percent_text(s, c);
    col.gain = percent_text(s, k);
    col.ratio = Characters_Per_Keystroke(k, c);
    return col;
}

const std::array<const char*, 7> TProductivity_form::kLabels = {
    "Start Date:",        "Keystrokes Typed:", "Keystrokes Saved:",        "Characters Obtained:",
    "Percent Saved:",     "Productivity Gain:", "Characters per Keystroke:"};

void TProductivity_form::FormCreate()
{
    const ProductivityHistory h = Read_Productivity_History();
    const ProductivityCounts session = state().session;
    // The history column shows the stored totals plus the unsaved session, under the stored start
    // date.
    ProductivityCounts total{add_count(h.counts.keys, session.keys), add_count(h.counts.characters, session.characters)};
    history_ = Productivity_Column(total, h.date);
    session_ = Productivity_Column(session, Today_Short_Date());
}

bool TProductivity_form::Reset_ButtonClick()
{
    const int answer = Res_Message_Box(handle, kStrProductivityResetQuestion, kStrProductivityResetCaption,
                                       plat::MB_YESNO | plat::MB_ICONQUESTION);
    // Any answer other than No goes on to reset.
    if (answer == plat::ID_NO)
        return false;
    // The stored history restarts at 0 with today's date. The session counts stay in memory for
    // the next save.
    Write_Productivity_History(ProductivityHistory{{}, Today_Short_Date()});
    // With the stored history now 0, history plus session equals the session, so the session
    // column is copied as it is.
    history_ = session_;
    return true;
}

std::vector<std::string> TProductivity_form::Print_Lines() const
{
    // Cuts or pads each caption to kPrintLabelWidth and then adds a tab, so the printed values
    // line up.
    auto label = [](const std::string& caption) {
        std::string line = caption.substr(0, kPrintLabelWidth);
        line.resize(kPrintLabelWidth, ' ');
        return line + "\t";
    };
    // Each column prints a heading, a rule, the date, the three counts and the three figures in
    // kLabels order, with spacer lines between the groups.
    auto column = [&](const char* heading, const ProductivityColumn& col, std::vector<std::string>& out) {
        out.push_back(label(heading));
        out.push_back("-------");
        out.push_back("   ");
        out.push_back(label(kLabels[0]) + col.date);
        out.push_back("   ");
        out.push_back(label(kLabels[1]) + col.keys);
        out.push_back(label(kLabels[2]) + col.saved);
        out.push_back(label(kLabels[3]) + col.obtained);
        out.push_back("   ");
        out.push_back(label(kLabels[4]) + col.percent);
        out.push_back(label(kLabels[5]) + col.gain);
        out.push_back(label(kLabels[6]) + col.ratio);
        out.push_back("   ");
    };
    std::vector<std::string> lines{"   "};
    column("SESSION", session_, lines);
    lines.push_back("   ");
    column("HISTORY", history_, lines);
    return lines;
}

bool TProductivity_form::FormKeyDown(int vk)
{
    // Esc returns true so the view closes the window. F1 opens the help topic and, like any other
    // key, returns false.
    if (vk == plat::kVkEscape)
        return true;
    if (vk == plat::kVkF1)
        call_service(window_services().help_topic, kHelpProductivity);
    return false;
}

void Set_Productivity_Runner(ProductivityRunner runner) { state().runner = std::move(runner); }

void Show_Productivity()
{
    // Hint pauses stay long while the form exists; they are restored only after the inner block
    // has destroyed the form.
    Set_Long_Hint_Pauses();
    {
        TProductivity_form form(engine_services().main_window);
        form.FormCreate();
        // Without a runner, the form is built and filled but never shown.
        if (state().runner)
            state().runner(form);
    }
    Restore_Hint_Pauses();
}

int Cmd_Productivity()
{
    Show_Productivity();
    Return_Focus();
    return -1;
}

void reset_productivity() { state() = ProductivityState{}; }

}  // namespace qx
