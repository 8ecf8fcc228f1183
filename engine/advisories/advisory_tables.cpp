/*
 * Builds the word, phrase and glossary table controls as children of one host window, and
 * subclasses that window so table click messages become accepts, entry views, glossary switches or
 * popups. It also owns the single AdvisoryLists instance. Update_Advisories reloads glossary
 * sources and preferences into it, recomputes both lists and redraws both tables.
 * Create_Advisory_Tables must run before lists can be drawn or clicked; draw and the click
 * handlers skip any table that is absent. The remaining functions re-apply changed preferences to
 * existing tables, and reset_advisory_tables takes everything down so it can be created again.
 */
#include "engine/advisories/advisory_tables.h"

#include "core/glossary/active_glossaries.h"
#include "core/collections/collections.h"
#include "core/collections/glossary_entry.h"
#include "core/glossary/glossary.h"
#include "core/text/letters.h"
#include "core/preferences.h"
#include "core/tables/decor.h"
#include "engine/engine_services.h"
#include "engine/expansion/expansion_engine.h"
#include "engine/keys/keyboard_snapshot.h"
#include "platform/text/codepage.h"
#include "platform/window/gdi.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>

namespace qx {

namespace {

// Column lengths in bytes include the terminating zero that copy_cut writes, so a short form keeps
// at most 63 bytes and a text at most 255.
constexpr int kShortColumnLength = 64;
constexpr int kTextColumnLength = 256;
constexpr int kGlossaryNumberLength = 8;
constexpr int kGlossaryNameCharacters = 63;
// A glossary's name is its file's name, the system's bytes: up to four bytes a character.
constexpr int kGlossaryNameLength = 4 * kGlossaryNameCharacters + 1;
constexpr std::uint32_t kTableOptions = 256;

// The rows as the control stores them: the column texts packed at their declared lengths.
struct ExpansionRow {
    char short_form[kShortColumnLength];
    char text[kTextColumnLength];
};
struct GlossaryRow {
    char number[kGlossaryNumberLength];
    char name[kGlossaryNameLength];
};

template <size_t N>
void copy_cut(char (&to)[N], std::string_view from)
{
    // Cuts at N - 1 bytes so the zero always fits: a 300-byte text keeps its first 255 bytes.
    const size_t n = std::min(from.size(), N - 1);
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}

// The width in pixels of a row-number column `two_char_width` dialog units wide.
int number_column_pixels(int two_char_width) { return plat::mul_div(two_char_width, plat::dialog_base_unit_x(), 4); }

// A function-local static holds the lists. The pointer is null until Create_Advisory_Lists runs
// and again after Free_Advisory_Lists.
struct ListsHolder {
    std::unique_ptr<AdvisoryLists> lists;
};
ListsHolder& lists_holder()
{
    static ListsHolder h;
    return h;
}

}  // namespace

// ---- tables ----

void expansionTableT::Set_Up(const std::string& short_title, int short_width, int rows, bool numbers,
                             const std::string& text_title, bool show_short)
{
    Set_Column_Count(2);
    Define_Sized_Column(0, short_title, short_width, kShortColumnLength);
    Define_Text_Column(1, text_title, kTextColumnLength);
    if (!show_short)
        Hide_Column(0);
    // A table set up again (the options dialog's sample) keeps the control's options of before: a cleared
    // choice must take the number column away, not only leave it as it was.
    Apply_Numbers(numbers);
    Set_Options(kTableOptions);
    Select_All_Rows();
    const ExpansionRow empty{};
    // One row more than the visible count is appended, and that extra row, index rows, is marked
    // as never highlighted.
    Append_Rows(rows + 1, &empty);
    Set_No_Highlight_Row(rows);
    Apply_Header_Height(this);
    Apply_Header_Colors(this);
    Apply_Header_Font(this);
    Apply_Row_Colors(this);
    Apply_Advisory_Font(this);
    Show();
}

void expansionTableT::Put_Row(int row, std::string_view short_form, std::string_view text)
{
    ExpansionRow r{};
    copy_cut(r.short_form, short_form);
    copy_cut(r.text, text);
    Table::Put_Row(row, &r);
}

void expansionTableT::Apply_Numbers(bool on)
{
    if (!on) {
        Hide_Row_Number_Column();
        row_number_width = 0;
        return;
    }
    Show_Row_Number_Column();
    Size_Row_Number_Column();
    Apply_Number_Font(this);
    // The width is in pixels. place_of treats a click with x below it as on the number column, so
    // a hidden column (width 0) never catches clicks.
    row_number_width = number_column_pixels(Two_Char_Width());
}

void glossaryTableT::Set_Up(const std::string& number_title, const std::string& title, int rows)
{
    // The glossary number column is one dialog unit wider than two characters, and its pixel width
    // is set here because that column is always shown.
    const int number_width = Two_Char_Width() + 1;
    row_number_width = number_column_pixels(number_width);
    Set_Column_Count(2);
    Define_Flag322_Column(0, number_title, number_width, kGlossaryNumberLength);
    Define_Text_Column(1, title, kGlossaryNameLength);
    Show_Names_In_Column(1);
    Set_Options(kTableOptions);
    const GlossaryRow empty{};
    Append_Rows(rows, &empty);
    Apply_Header_Height(this);
    Apply_Header_Colors(this);
    Apply_Header_Font(this);
    Apply_Table_Colors(this);
    Apply_Advisory_Font(this);
    Show();
}

void glossaryTableT::Put_Row(int row, std::string_view number, std::string_view name)
{
    GlossaryRow r{};
    copy_cut(r.number, number);
    // The name is first cut to 63 whole characters. At four bytes at most per character, that
    // fills at most 252 bytes, which fits the 253-byte column together with its zero.
    copy_cut(r.name, plat::utf8_prefix(name, kGlossaryNameCharacters));
    Table::Put_Row(row, &r);
}

void AdvisoryTableOf::Put_Row(int row, std::string_view short_form, std::string_view text)
{
    table_.Put_Row(row, short_form, text);
}

AdvisoryTables& advisory_tables()
{
    static AdvisoryTables t;
    return t;
}

// ---- clicks ----

namespace {

struct ClickPlace {
    bool header = false;
    int row = 0;
    bool numbers = false;  // on the row-number column
};

ClickPlace place_of(plat::LParam lparam, int row_number_width)
{
    // The click position arrives packed in lparam, x in the low word and y in the high word.
    const int x = plat::loword(static_cast<std::uintptr_t>(lparam));
    const int y = plat::hiword(static_cast<std::uintptr_t>(lparam));
    const DecorState& d = decor();
    ClickPlace p;
    p.numbers = x < row_number_width;
    if (y <= d.header_height) {
        p.header = true;
        return p;
    }
    // Rows count below the header. With a header height of 20 and a row height of 16, y = 55 gives
    // (55 - 20) / 16 = row 2. A row height of 0 is treated as 1 to avoid dividing by zero, and the
    // result never exceeds kAdvisoryRows.
    p.row = std::min((y - d.header_height) / std::max(d.advisory_row_height, 1), kAdvisoryRows);
    return p;
}

// The click lands on a row that holds a candidate.
bool filled(const Table& table, const ClickPlace& p) { return !p.header && p.row <= table.last_row; }

// Accepting goes through the same path as typing the list's marker key. Focus returns to the
// client, and the keyboard is snapshotted before the marker is fed as a typed character.
void accept_by_marker(expansionTableT& table, int row, unsigned char marker)
{
    table.Highlight_Row(row);
    auto& s = engine_services();
    call_service(s.give_focus_to_client);
    Snapshot_Keyboard_State();
    call_service(s.typed_char, marker);
}

void view_row(expansionTableT& table, int row, Candidate (*choice)())
{
    // The highlight is moved first because the choice function reads the highlighted row, so it
    // then returns the clicked candidate.
    table.Highlight_Row(row);
    const Candidate c = choice();
    if (c.entry)
        call_service(engine_services().view_entry, c.entry, c.glossary);
}

void word_table_click(plat::WParam button, const ClickPlace& p, plat::Point at)
{
    expansionTableT& table = *advisory_tables().words;
    // A left click on a filled row accepts it. A right click on the header or number column opens
    // the lines popup, and on a filled row it views that entry.
    if (button == kClickLeftButton) {
        if (filled(table, p))
            accept_by_marker(table, p.row, letters().word_marker);
        return;
    }
    if (p.header || p.numbers)
        call_service(engine_services().lines_popup, kWordListId, at);
    else if (filled(table, p))
        view_row(table, p.row, Word_List_Choice);
}

void phrase_table_click(plat::WParam button, const ClickPlace& p, plat::Point at)
{
    expansionTableT& table = *advisory_tables().phrases;
    if (button == kClickLeftButton) {
        if (filled(table, p))
            accept_by_marker(table, p.row, letters().phrase_marker);
        return;
    }
    // The number column is tested before the header, so a right click where the two overlap opens
    // the lines popup rather than the phrase popup.
    if (p.numbers)
        call_service(engine_services().lines_popup, kPhraseListId, at);
    else if (p.header)
        call_service(engine_services().phrase_popup, at);
    else if (filled(table, p))
        view_row(table, p.row, Phrase_List_Choice);
}

void glossary_table_click(plat::WParam button, ClickPlace p, plat::Point at)
{
    glossaryTableT& table = *advisory_tables().glossaries;
    auto& s = engine_services();
    if (button == kClickRightButton) {
        if (p.numbers)
            call_service(s.lines_popup, kGlossaryListId, at);
        else
            call_service(s.glossary_popup, at);
        return;
    }
    if (p.header)
        return;
    // The glossary table scrolls, so the visible row is turned into an absolute row by adding the
    // top row before it is checked against the last filled row.
    p.row += table.Top_Row();
    if (!filled(table, p))
        return;
    // A click on the glossary already highlighted views it. Any other row is highlighted,
    // activated by its number counted from 1 (row 0 is glossary 1), and focus goes back to the
    // client.
    if (p.row == table.Highlighted_Row()) {
        call_service(s.view_current_glossary);
        return;
    }
    table.Highlight_Row(p.row);
    activate_glossary(p.row + 1);
    call_service(s.give_focus_to_client);
}

plat::LResult advisory_procedure(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam, plat::LParam lparam)
{
    AdvisoryTables& t = advisory_tables();
    if (message == kMsgWordTableClick || message == kMsgPhraseTableClick || message == kMsgGlossaryTableClick) {
        // Only left and right clicks act; other buttons are swallowed with 0. Each handler runs
        // only when its table exists.
        if (wparam != kClickLeftButton && wparam != kClickRightButton)
            return 0;
        // The popups open at the message's recorded point, not at the table-relative position in
        // lparam.
        const plat::Point at = plat::current_message().pt;
        if (message == kMsgWordTableClick && t.words)
            word_table_click(wparam, place_of(lparam, t.words->row_number_width), at);
        else if (message == kMsgPhraseTableClick && t.phrases)
            phrase_table_click(wparam, place_of(lparam, t.phrases->row_number_width), at);
        else if (message == kMsgGlossaryTableClick && t.glossaries)
            glossary_table_click(wparam, place_of(lparam, t.glossaries->row_number_width), at);
        return 0;
    }
    // All other messages go to the procedure that was replaced, or return 0 when there was none.
    return t.replaced ? t.replaced(hwnd, message, wparam, lparam) : 0;
}

}  // namespace

void Create_Advisory_Tables(const plat::PenwatchApi* penwatch)
{
    AdvisoryTables& t = advisory_tables();
    plat::WindowSpec spec;
    spec.class_name = "Static";
    // Without a registered "Static" class the window gets a procedure that does nothing.
    t.window = plat::is_class_registered(spec.class_name)
                   ? plat::create_window(spec)
                   : plat::create_window(spec, [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) {
                         return plat::LResult{0};
                     });
    // set_window_proc returns the previous procedure, which is kept so advisory_procedure can
    // forward other messages to it.
    t.replaced = plat::set_window_proc(t.window, advisory_procedure);
    call_service(engine_services().give_widget, t.window);

    const Preferences& prefs = preferences();
    constexpr std::uint32_t kStyles = plat::WS_CHILD | plat::WS_BORDER;
    t.words = std::make_unique<expansionTableT>();
    t.words->Create(t.window, kStyles);
    // Only the word table lets preferences hide its short column; the phrase table always shows
    // it.
    t.words->Set_Up("Short", prefs.word_units, kAdvisoryRows, prefs.word_numbers, "Words", prefs.show_word_shorts);
    t.phrases = std::make_unique<expansionTableT>();
    t.phrases->Create(t.window, kStyles);
    t.phrases->Set_Up("Short", prefs.phrase_units, kAdvisoryRows, prefs.phrase_numbers, "Phrases", true);
    t.glossaries = std::make_unique<glossaryTableT>();
    t.glossaries->Create(t.window, kStyles);
    t.glossaries->Set_Up("", "Glossaries", kGlossaryTableRows);
    // The glossary view wrapper is published through program_services, so other code reaches the
    // glossary table through it.
    t.glossary_view = std::make_unique<GlossaryTableOf>(*t.glossaries);
    program_services().glossary_table = t.glossary_view.get();

    // The pen hook is set up only when the API offers InstallMouseHook. It is then given the host
    // window and each table's handle.
    if (penwatch && penwatch->InstallMouseHook) {
        penwatch->InstallMouseHook();
        penwatch->ActivateMouseHook();
        penwatch->SetPenHandlerWindow(t.window);
        penwatch->SetWordWindow(t.words->handle);
        penwatch->SetPhraseWindow(t.phrases->handle);
        penwatch->SetGlossaryWindow(t.glossaries->handle);
    }
}

void Free_Advisory_Tables()
{
    AdvisoryTables& t = advisory_tables();
    // The published pointer is cleared only if it still points at this view, so a view set
    // elsewhere is left in place.
    if (program_services().glossary_table == t.glossary_view.get())
        program_services().glossary_table = nullptr;
    t.glossary_view.reset();
    // The tables' windows go with them: a table's widget is the table library's, which may be released later.
    for (Table* table : {static_cast<Table*>(t.words.get()), static_cast<Table*>(t.phrases.get()),
                         static_cast<Table*>(t.glossaries.get())})
        if (table && table->handle && plat::is_window(table->handle))
            plat::destroy_window(table->handle);
    t.words.reset();
    t.phrases.reset();
    t.glossaries.reset();
}

void Set_Advisory_Line_Count(int word_lines, int phrase_lines)
{
    AdvisoryTables& t = advisory_tables();
    // The line count is clamped to 1..kAdvisoryRows and stored as an index: 0 lines gives row 0,
    // and too many gives kAdvisoryRows - 1.
    if (t.words)
        t.words->last_usable_row = std::clamp(word_lines, 1, kAdvisoryRows) - 1;
    if (t.phrases)
        t.phrases->last_usable_row = std::clamp(phrase_lines, 1, kAdvisoryRows) - 1;
}

// ---- lists ----

void Create_Advisory_Lists()
{
    lists_holder().lists = std::make_unique<AdvisoryLists>();
    // Registers Refresh_Advisories so other code can ask for a full recompute. Free_Advisory_Lists
    // unregisters it.
    program_services().refresh_advisories = Refresh_Advisories;
}

void Free_Advisory_Lists()
{
    lists_holder().lists.reset();
    program_services().refresh_advisories = nullptr;
}

AdvisoryLists* advisory_lists() { return lists_holder().lists.get(); }

namespace {

void draw(const advisoryListT& list, expansionTableT* table)
{
    if (!table)
        return;
    AdvisoryTableOf target(*table);
    // Rows past last_usable_row are not drawn, which is how the configured line count limits the
    // visible list.
    Draw_Advisory_List(list, target, table->last_usable_row);
}

void draw_both(const AdvisoryLists& lists)
{
    draw(lists.words, advisory_tables().words.get());
    draw(lists.phrases, advisory_tables().phrases.get());
}

Candidate choice_of(const advisoryListT* list, const expansionTableT* table)
{
    if (!list || !table)
        return {};
    // The highlighted row is the index into the list's candidates.
    return List_Choice(*list, table->Highlighted_Row());
}

void move_highlight(int (*move)(int, int))
{
    AdvisoryTables& t = advisory_tables();
    if (!advisory_lists())
        return;
    for (expansionTableT* table : {t.words.get(), t.phrases.get()})
        if (table && table->last_row >= 0)
            table->Highlight_Row(move(table->Highlighted_Row(), table->last_row));
}

}  // namespace

void Update_Advisories(const AdvisoryUpdate& update)
{
    AdvisoryLists* lists = advisory_lists();
    if (!lists)
        return;
    // Sources and settings are reloaded on every update, so a glossary switch or a preference
    // change takes effect on the next keystroke.
    lists->current = Source_Of(Current_Glossary());
    lists->singles = Source_Of(Singles_Glossary());
    lists->pick_list = Source_Of(Pick_List_Glossary());
    lists->settings = Advisory_Settings_From(preferences());
    lists->Update(update, Current_Word(), Typed_Text());
    draw_both(*lists);
}

void Refresh_Advisories()
{
    AdvisoryUpdate update;
    // A refresh is handled as a fresh typed update.
    update.kind = kUpdateTyped;
    update.fresh = true;
    Update_Advisories(update);
}

void Clear_Advisories()
{
    AdvisoryLists* lists = advisory_lists();
    if (!lists)
        return;
    lists->Clear();
    draw_both(*lists);
}

void Advisory_Highlight_Down() { move_highlight(Highlight_Down); }
void Advisory_Highlight_Up() { move_highlight(Highlight_Up); }

Candidate Word_List_Choice()
{
    AdvisoryLists* lists = advisory_lists();
    return choice_of(lists ? &lists->words : nullptr, advisory_tables().words.get());
}

Candidate Phrase_List_Choice()
{
    AdvisoryLists* lists = advisory_lists();
    return choice_of(lists ? &lists->phrases : nullptr, advisory_tables().phrases.get());
}

const pairT* Find_Typo_Correction(std::string_view folded_word)
{
    const glossaryT* typos = Typo_Glossary();
    if (!typos || !typos->phrases || folded_word.empty())
        return nullptr;
    const phraseCollectionT& phrases = *typos->phrases;
    int32_t index = 0;
    // The search reports an index even when nothing matches, so the result counts only if that
    // index is in range and its short form equals the folded word exactly.
    phrases.Search(folded_word, {}, -1, &index);
    if (index < 0 || index >= phrases.Count() || phrases[index].short_form != folded_word)
        return nullptr;
    return &phrases[index];
}

// ---- settings re-applied ----

void Apply_Advisory_Fonts()
{
    AdvisoryTables& t = advisory_tables();
    Apply_Advisory_Font(t.words.get());
    Apply_Advisory_Font(t.phrases.get());
    Apply_Advisory_Font(t.glossaries.get());
}

void Apply_Advisory_Row_Colors()
{
    AdvisoryTables& t = advisory_tables();
    Apply_Row_Colors(t.words.get());
    Apply_Row_Colors(t.phrases.get());
}

void Apply_Word_Numbers()
{
    if (expansionTableT* table = advisory_tables().words.get())
        table->Apply_Numbers(preferences().word_numbers);
}

void Apply_Phrase_Numbers()
{
    if (expansionTableT* table = advisory_tables().phrases.get())
        table->Apply_Numbers(preferences().phrase_numbers);
}

void Apply_Show_Word_Shorts()
{
    expansionTableT* table = advisory_tables().words.get();
    if (!table)
        return;
    if (preferences().show_word_shorts) {
        // Column 1 is hidden while column 0 comes back so the text column keeps its place after it.
        table->Hide_Column(1);
        table->Show_Column(0);
        table->Show_Column(1);
    } else {
        table->Hide_Column(0);
    }
}

void Set_Word_Short_Width()
{
    if (expansionTableT* table = advisory_tables().words.get())
        table->Set_Column_Width(0, preferences().word_units);
}

void Set_Phrase_Short_Width()
{
    if (expansionTableT* table = advisory_tables().phrases.get())
        table->Set_Column_Width(0, preferences().phrase_units);
}

void reset_advisory_tables()
{
    // Lists go before tables and the host window goes last. The state is then reset to its
    // defaults, which also drops the saved window procedure, so the create functions can run
    // again.
    Free_Advisory_Lists();
    Free_Advisory_Tables();
    AdvisoryTables& t = advisory_tables();
    if (t.window && plat::is_window(t.window))
        plat::destroy_window(t.window);
    t = AdvisoryTables{};
}

}  // namespace qx
