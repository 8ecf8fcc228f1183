/*
 * Builds and refreshes the options dialog's sample advisory table and routes its colour and font
 * choosers. One shared OptionSamples record, reached through option_samples(), holds the panel,
 * the owned table, the font being previewed and the view callbacks. Create_Sample_Table must run
 * first: every fill and refresh returns early while the table or its window handle is missing. A
 * refresh runs set_up, which clears and reshapes the table from the preferences and the check
 * boxes, then fill, which writes three fixed rows. Picks go through chooser(), which uses an
 * installed backend or else the scripted queue; colour picks then redraw the colour labels, and an
 * accepted font pick redraws through Show_Font_Samples.
 */
#include "windows/options/option_samples.h"

#include "core/preferences.h"
#include "core/tables/decor.h"
#include "core/tables/panel.h"
#include "engine/advisories/advisory_tables.h"
#include "platform/window/window.h"

#include <algorithm>

namespace qx {

namespace {

// Row count passed to Set_Up. fill writes only three rows and marks the last one with last_row.
constexpr int kSampleRows = 6;
// Width of column 1, the full-text column. Column 0 takes the word or phrase units from the
// preferences.
constexpr int kSampleTextUnits = 150;
constexpr std::uint32_t kPanelStyles = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER;
constexpr std::uint32_t kTableStyles = plat::WS_CHILD | plat::WS_BORDER;
// The table is inset by this many pixels on each side of its panel. For a 200 by 100 anchor, the
// table's rectangle is {2, 2, 198, 98}.
constexpr int kPanelBorder = 2;
// Floor on the sample row height. Show_Font_Samples takes the larger of this and the font's pixel
// height plus padding.
constexpr int kMinimumRowHeight = 12;

// The search is case-sensitive, which is why callers pass two spellings. A style such as "Bold
// Italic" passes both the bold test and the italic test.
bool has_either(const std::string& text, const char* a, const char* b)
{
    return text.find(a) != std::string::npos || text.find(b) != std::string::npos;
}

struct PhraseSample {
    const char* short_form;
    const char* text;
};
// Exactly three entries, because fill takes a reference to an array of three.
constexpr PhraseSample kPhraseSamples[] = {
    {"awa", "as well as"}, {"awp", "at which point"}, {"awdt", "attention was drawn to"}};
// All three word samples share one short form, so the sample shows one short form with several
// expansions.
constexpr PhraseSample kWordSamples[] = {
    {"gaent", "gastroenteritis"}, {"gaent", "gastroenterologist"}, {"gaent", "gastroenterology"}};

// A function-local static, so set_sample_chooser_backend and chooser() share it. Returning a
// reference lets the setter assign through it. The pointed-to backend is not owned.
SampleChooserBackend*& backend()
{
    static SampleChooserBackend* b = nullptr;
    return b;
}

// A null pointer falls back to the scripted singleton, so setting nullptr reverts to it.
SampleChooserBackend& chooser() { return backend() ? *backend() : scripted_sample_choosers(); }

// Calls a std::function only when it holds a target. Unregistered views are therefore skipped
// instead of throwing bad_function_call.
template <typename F>
void call(const F& f)
{
    if (f)
        f();
}

// A registered check-box callback wins. Otherwise the values come from the preferences, in
// SampleChecks' field order: word numbers, phrase numbers, show word shorts.
SampleChecks checks()
{
    const auto& s = option_samples();
    if (s.check_boxes)
        return s.check_boxes();
    const auto& p = preferences();
    return SampleChecks{p.word_numbers, p.phrase_numbers, p.show_word_shorts};
}

// The table set up as the advisory tables are, with the short column `units` wide.
void set_up(const char* title, int units, bool numbers, bool show_short)
{
    auto& s = option_samples();
    // Quietly does nothing before Create_Sample_Table, or when the table's window was not created.
    if (!s.table || !s.table->handle)
        return;
    expansionTableT& t = *s.table;
    // The old rows are cleared and last_row set to -1, meaning no row, before the table is
    // reshaped for phrases or words.
    t.Clear_Rows();
    t.last_row = -1;
    t.Set_Up("Short", units, kSampleRows, numbers, title, show_short);
    t.Set_Column_Width(1, kSampleTextUnits);
    // reset_option_samples and Create_Sample_Table null this pointer before the table is
    // destroyed, so decor never keeps a pointer to a destroyed table.
    decor().sample_table = &t;
}

void fill(const PhraseSample (&samples)[3])
{
    auto& s = option_samples();
    if (!s.table || !s.table->handle)
        return;
    int row = 0;
    for (const PhraseSample& sample : samples)
        s.table->Put_Row(row++, sample.short_form, sample.text);
    // After the three samples, row is 3, so last_row becomes 2.
    s.table->last_row = row - 1;
    Apply_Row_Colors(s.table.get());
    s.table->Highlight_Row(0);
}

}  // namespace

// Each call is recorded with its initial and custom colours before it is answered, even when the
// answer is a cancel. Answers come off the queue in FIFO order. An empty queue returns nullopt, as
// a cancelled dialog would.
std::optional<plat::ColorRef> ScriptedSampleChoosers::choose_color(plat::Hwnd, plat::ColorRef initial,
                                                                   const std::array<plat::ColorRef, 16>& custom)
{
    color_calls_.push_back(ColorCall{initial, custom});
    if (colors_.empty())
        return std::nullopt;
    const plat::ColorRef c = colors_.front();
    colors_.pop_front();
    return c;
}

// Works like choose_color: the call is recorded first, then the next queued font is returned, or
// nullopt when none is left.
std::optional<AdvisoryFontChoice> ScriptedSampleChoosers::choose_font(plat::Hwnd, const AdvisoryFontChoice& initial)
{
    font_calls_.push_back(initial);
    if (fonts_.empty())
        return std::nullopt;
    AdvisoryFontChoice f = fonts_.front();
    fonts_.pop_front();
    return f;
}

// Drops both the queued answers and the recorded calls.
void ScriptedSampleChoosers::reset()
{
    colors_.clear();
    fonts_.clear();
    color_calls_.clear();
    font_calls_.clear();
}

ScriptedSampleChoosers& scripted_sample_choosers()
{
    static ScriptedSampleChoosers s;
    return s;
}

void set_sample_chooser_backend(SampleChooserBackend* b) { backend() = b; }

OptionSamples& option_samples()
{
    static OptionSamples s;
    return s;
}

// The decor pointer is cleared only when it points at this table, and before the table is
// destroyed. Assigning a default record then destroys the table through its unique_ptr, empties
// every view callback and resets the font.
void reset_option_samples()
{
    auto& s = option_samples();
    if (decor().sample_table == s.table.get())
        decor().sample_table = nullptr;
    if (s.panel)
        plat::destroy_window(s.panel);
    s = OptionSamples{};
}

// Each registrar replaces any earlier callback. An empty std::function unregisters the view,
// because call() then skips it.
void Set_Color_Sample_Labels(std::function<void()> labels) { option_samples().color_labels = std::move(labels); }
void Set_Font_Sample_Labels(std::function<void()> labels) { option_samples().font_labels = std::move(labels); }
void Set_Units_Scroll_Bars(std::function<void(int, int)> bars) { option_samples().units_bars = std::move(bars); }
void Set_Sample_Check_Boxes(std::function<SampleChecks()> boxes) { option_samples().check_boxes = std::move(boxes); }

void Create_Sample_Table(plat::Hwnd dialog, const plat::Rect& anchor)
{
    auto& s = option_samples();
    if (decor().sample_table == s.table.get())
        decor().sample_table = nullptr;
    // The old table is released before its panel window is destroyed.
    s.table.reset();
    if (s.panel)
        plat::destroy_window(s.panel);
    s.panel = Create_Panel(dialog, anchor, kPanelStyles);
    // On failure the table stays null, so later refreshes do nothing. If the table's handle is
    // null, the object is kept but also skipped.
    if (!s.panel)
        return;
    s.table = std::make_unique<expansionTableT>();
    s.table->Create(s.panel, kTableStyles);
    if (!s.table->handle)
        return;
    plat::move_window(s.table->handle, plat::Rect{kPanelBorder, kPanelBorder, anchor.width() - kPanelBorder,
                                                  anchor.height() - kPanelBorder});
    s.showing_words = false;
    // The first sample is always the phrases, with line numbers and the short column shown,
    // whatever the check boxes say. The Refresh_* routines apply the boxes later.
    set_up("Phrases", preferences().phrase_units, true, true);
    Fill_Sample_Phrases();
}

void Fill_Sample_Phrases() { fill(kPhraseSamples); }
void Fill_Sample_Words() { fill(kWordSamples); }

void Refresh_Word_Sample()
{
    // The check boxes are read before set_up, so both line numbers and the short column follow
    // them.
    const SampleChecks c = checks();
    option_samples().showing_words = true;
    set_up("Words", preferences().word_units, c.word_numbers, c.show_word_shorts);
    Fill_Sample_Words();
}

void Refresh_Word_Sample_Again() { Refresh_Word_Sample(); }

void Refresh_Phrase_Sample()
{
    option_samples().showing_words = false;
    // Only phrase_numbers comes from the check boxes; the short column is always shown for
    // phrases.
    set_up("Phrases", preferences().phrase_units, checks().phrase_numbers, true);
    Fill_Sample_Phrases();
}

void Show_Font_Samples()
{
    auto& s = option_samples();
    if (s.table && s.table->handle) {
        // The sample shows the font being chosen; the advisory tables keep theirs until the page is left.
        const AdvisoryFontChoice& f = s.font;
        plat::LogFont font;
        font.height = -Points_To_Pixels(f.size);
        font.weight = has_either(f.style, "Bold", "bold") ? plat::FW_BOLD : plat::FW_NORMAL;
        font.italic = has_either(f.style, "Italic", "italic") ? 1 : 0;
        // Only the first 31 characters of the face name are kept.
        font.set_face(f.name.substr(0, 31));
        s.table->Set_Cell_Font(font);
        // The row height is at least 12 pixels. It grows with the point size as
        // Points_To_Pixels(size) + Row_Padding(size) once that sum passes 12.
        s.table->Set_Row_Height(std::max(kMinimumRowHeight, Points_To_Pixels(f.size) + Row_Padding(f.size)));
    }
    // Runs even when there is no table, so the font labels still follow `font`.
    call(s.font_labels);
}

void Reload_Color_Samples()
{
    Read_Advisory_Colors();
    Show_Color_Samples();
    call(option_samples().color_labels);
}

void Reload_Font_Samples()
{
    Read_Advisory_Font();
    const auto& p = preferences();
    // The sample starts from the stored preference font once Read_Advisory_Font has refreshed it.
    option_samples().font = AdvisoryFontChoice{p.font_name, p.font_style, p.font_size};
    Show_Font_Samples();
}

std::optional<plat::ColorRef> Choose_Color(plat::ColorRef initial, const std::array<plat::ColorRef, 16>* custom)
{
    // A null custom uses kDefaultCustomColors. The owner is decor().options_dialog, which
    // FormCreate sets and FormClose sets back to 0.
    return chooser().choose_color(decor().options_dialog, initial, custom ? *custom : kDefaultCustomColors);
}

void Choose_Highlight_Color()
{
    // A cancel (nullopt) leaves the colour as it was, but the labels are redrawn either way.
    if (auto c = Choose_Color(decor().sample_highlight, nullptr))
        Set_Sample_Highlight(*c);
    call(option_samples().color_labels);
}

void Choose_Advisory_Color()
{
    if (auto c = Choose_Color(decor().sample_advisory, nullptr))
        Set_Sample_Advisory(*c);
    call(option_samples().color_labels);
}

void Choose_Odd_Row_Color()
{
    // Only the odd-row chooser gets custom colours, built from the advisory colour. The other two
    // choosers use the defaults.
    const auto custom = Build_Custom_Colors(decor().sample_advisory);
    if (auto c = Choose_Color(decor().sample_odd, &custom))
        Set_Sample_Odd_Row(*c);
    call(option_samples().color_labels);
}

void Choose_Advisory_Font()
{
    auto& s = option_samples();
    // The chooser starts from the previewed font. On a cancel nothing changes and the font labels
    // are not redrawn.
    if (auto f = chooser().choose_font(decor().options_dialog, s.font)) {
        s.font = *f;
        Show_Font_Samples();
    }
}

void Default_Advisory_Font()
{
    // Changes only the previewed font. The preferences are not touched here.
    option_samples().font = AdvisoryFontChoice{"System", "Bold", 10};
    Show_Font_Samples();
}

}  // namespace qx
