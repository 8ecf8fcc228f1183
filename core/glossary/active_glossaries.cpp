/*
 * Keeps the program's active glossaries in one static Active_Glossary_List: an ordered list of
 * general glossaries with a current index, plus four special glossaries in fixed slots. Glossary
 * objects come from the pool through Acquire_Glossary and go back through Release_Glossary
 * whenever an entry or slot is dropped. The list is read from and written to keys of the main
 * settings file. Saving is refused until Load_Active_Glossaries has run and after
 * Close_All_Glossaries. After each change a menu command saves, tells the client which glossary it
 * is on through program_services hooks, and refreshes the table, the combo and the advisories.
 */
#include "core/glossary/active_glossaries.h"

#include "core/collections/glossary_entry.h"
#include "core/glossary/glossary_files.h"
#include "core/glossary/glossary_pool.h"
#include "core/glossary/glossary_reader.h"
#include "core/glossary/glossary_strings.h"
#include "core/history_lists.h"
#include "core/install/environment.h"
#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/files/user_name.h"
#include "platform/input/keyboard_state.h"
#include "platform/settings/profile.h"

#include <algorithm>

namespace qx {
namespace {

constexpr unsigned kStrInternalError = 800;
constexpr unsigned kStrListFull = 803;
constexpr unsigned kStrListFullCaption = 804;
constexpr unsigned kStrCannotCloseCaption = 805;
constexpr unsigned kStrNoCurrentToClose = 806;
constexpr unsigned kStrOnlyOneActive = 807;
constexpr unsigned kStrCannotSaveList = 809;
constexpr unsigned kStrNoCurrent = 811;
constexpr unsigned kStrAlreadyActiveCaption = 834;
// The refusal of each special kind, by kind 1 to 4.
constexpr unsigned kStrSpecialRefused[] = {0, 841, 851, 861, 871};

constexpr unsigned kExclamation = plat::MB_OK | plat::MB_ICONEXCLAMATION;
// The default handed to get_profile_string, so a key that is absent can be told apart from one
// that is present but empty.
constexpr const char* kMissing = "###";
constexpr const char* kCurrentKey = "Current";
constexpr const char* kDefaultCurrent = "Address";
constexpr const char* kActiveKeyPrefix = "ActiveGlossary";
constexpr const char* kSinglesKey = "Singles";
// Only the first eight rows of the table get a number label; later rows show the name alone.
constexpr int kLabelledRows = 8;
// The key code passed to get_async_key_state to learn whether the left mouse button is held.
constexpr int kVkLButton = 0x01;

const std::string& main_ini() { return installation().Main_Ini; }
plat::Hwnd owner() { return program_services().main_window; }

// Equal length plus a case-blind prefix match means case-blind equality: "address" matches
// "Address" but not "Addresses".
bool same_text(std::string_view a, std::string_view b) { return a.size() == b.size() && starts_with_nocase(a, b); }

// Two paths name one glossary when they are one file, as the pool sees it: on this system names that differ
// only in case are two files, so comparing them without case would reload or refuse the wrong glossary.
bool same_path(const std::string& a, const std::string& b) { return same_file_path(a, b); }

int count() { return static_cast<int>(active_glossary_list().entries.size()); }
bool valid_index(int index) { return index >= 0 && index < count(); }

void status(const plat::ScreenText& text)
{
    if (program_services().splash_status)
        program_services().splash_status(text);
}

void set_client_glossary(const std::string& path)
{
    if (program_services().set_client_glossary)
        program_services().set_client_glossary(path);
}

void missing_file_box(const std::string& path)
{
    Res_Path_Message_Box(owner(), kStrCannotFindFile, path, plat::MB_OK | plat::MB_ICONSTOP, kStrFilesErrorCaption);
}

// The first file of the list that exists, or "".
std::string first_existing(std::initializer_list<std::string> candidates)
{
    for (const std::string& path : candidates)
        if (glossary_file_present(path))
            return path;
    return {};
}

// The old glossary of the slot is always released first. An empty path leaves the slot empty, and
// the path is recorded only when the pool gave an object, so a failed load never makes
// Is_Special_Glossary match.
void load_special(int kind, const std::string& path)
{
    SpecialGlossary& special = active_glossary_list().specials[static_cast<size_t>(kind)];
    Release_Glossary(special.glossary);
    special = SpecialGlossary{};
    if (path.empty())
        return;
    special.glossary = Acquire_Glossary(path, kind);
    if (special.glossary)
        special.path = path;
}

// Every general glossary loaded later merges the shorts file in, while a shorts glossary is loaded.
void load_shorts(const std::string& path)
{
    load_special(kShortsGlossary, path);
    // Mirrors the slot, so the stored shorts path is empty whenever no shorts glossary was loaded.
    glossary_store_settings().shorts_path = active_glossary_list().specials[kShortsGlossary].path;
}

std::string special_file(const char* name)
{
    // The installation's glossary folder is tried before the Glossary folder under the data root.
    return first_existing({installation().Glossary_Folder + "/" + name, installation().Data_Root + "/Glossary/" + name});
}

// How many rows the glossary table shows: the advisory line count of its orientation.
int glossary_table_lines()
{
    const Preferences& p = preferences();
    // Top and bottom alignments lay the table out horizontally, so they use that line count.
    const bool horizontal = p.current_alignment == kAlignTop || p.current_alignment == kAlignBottom;
    return horizontal ? p.horizontal_lines : p.glossary_lines;
}

}  // namespace

Active_Glossary_List& active_glossary_list()
{
    static Active_Glossary_List list;
    return list;
}

void reset_active_glossary_list() { active_glossary_list() = Active_Glossary_List{}; }

// ---- start and end ----

void Load_Active_Glossaries()
{
    Active_Glossary_List& list = active_glossary_list();
    // Removing from the end keeps the indices valid, and each entry's glossary goes back to the
    // pool.
    while (count() > 0)
        Remove_Active_Glossary(count() - 1);
    list.current = -1;
    // Specials are loaded before the general list, so Load_Active_Glossary can refuse their files,
    // and the shorts file is merged into every general glossary loaded after it.
    Load_Pick_List_Glossary();
    Load_Singles_Glossary();
    Load_Shorts_Glossary();
    Load_Typo_Glossary();
    // Reading stops at the first absent key. A key whose file is missing is skipped with a box,
    // but the keys after it are still read.
    for (int n = 0; n < kMaxActiveGlossaries; ++n) {
        const std::string path = Read_Active_Glossary_Key(n);
        if (path.empty())
            break;
        // Each glossary is appended at count(), and each load makes itself current until the saved
        // current name overrides that.
        Load_Active_Glossary(path, count(), true);
    }
    list.current = Read_Current_Glossary_Index();
    list.loaded = true;
    // Saving at once drops the files that were missing (and the special glossaries) from the settings.
    Save_Active_Glossary_List();
    Refresh_Glossary_Views();
}

void Close_All_Glossaries()
{
    Active_Glossary_List& list = active_glossary_list();
    // Every special slot is released and emptied.
    for (int kind = kPickListGlossary; kind <= kTypoGlossary; ++kind)
        load_special(kind, {});
    glossary_store_settings().shorts_path.clear();
    while (count() > 0)
        Remove_Active_Glossary(count() - 1);
    // Once closing is set, Save_Active_Glossary_List refuses, so the emptied list never overwrites
    // the settings.
    list.closing = true;
}

// ---- list operations ----

bool Load_Active_Glossary(const std::string& path, int index, bool show_status)
{
    int kind = 0;
    // A special glossary's file is refused silently here; Open_Glossary is the path that shows a
    // box for it.
    if (Is_Special_Glossary(path, kind))
        return false;
    // Entries are only ever appended; a full list takes no more.
    if (index != count() || count() >= kMaxActiveGlossaries)
        return false;
    const std::string short_name = Glossary_Short_Name(path);
    if (show_status)
        status("Loading glossary " + plat::shown_name(short_name) + "...");
    if (!glossary_file_present(path)) {
        missing_file_box(path);
        return false;
    }
    glossaryT* glossary = Acquire_Glossary(path, kGeneralGlossary);
    if (!glossary)
        return false;  // the pool has said why
    Active_Glossary_List& list = active_glossary_list();
    list.entries.push_back(ActiveGlossary{short_name, path, glossary});
    // A newly loaded glossary becomes current.
    list.current = index;
    return true;
}

bool Reload_Active_Glossary(int index, bool show_status)
{
    if (!valid_index(index))
        return false;
    ActiveGlossary& entry = active_glossary_list().entries[static_cast<size_t>(index)];
    if (show_status)
        status("Reloading glossary " + plat::shown_name(entry.short_name) + "...");
    // Reloads in place: the entry keeps its object, so pointers handed out earlier stay valid.
    entry.glossary->Reload();
    active_glossary_list().current = index;
    return true;
}

bool Remove_Active_Glossary(int index)
{
    if (!valid_index(index))
        return false;
    Active_Glossary_List& list = active_glossary_list();
    Release_Glossary(list.entries[static_cast<size_t>(index)].glossary);
    list.entries.erase(list.entries.begin() + index);
    // Example with current 3: removing index 1 moves current to 2. Removing index 3 itself keeps 3
    // (the next entry) unless that is now past the end, in which case current becomes the last
    // entry, or -1 when the list is empty.
    if (index < list.current)
        --list.current;
    else if (list.current >= count())
        list.current = count() - 1;
    return true;
}

bool Select_Active_Glossary(int index)
{
    if (!valid_index(index))
        return false;
    active_glossary_list().current = index;
    // Selecting saves the current name at once and then tells the client which path is current.
    Save_Current_Glossary_Name();
    set_client_glossary(active_glossary_list().entries[static_cast<size_t>(index)].path);
    return true;
}

void Activate_Glossary_By_Number(int number)
{
    // Numbers are one-based: 1 selects index 0. Out-of-range numbers do nothing.
    if (Select_Active_Glossary(number - 1))
        Refresh_Glossary_Views();
}

void Activate_Glossary_By_Short_Name(const std::string& name)
{
    if (Select_Active_Glossary(Find_Active_By_Short_Name(name)))
        Refresh_Glossary_Views();
}

void Activate_Glossary_Path(const std::string& path)
{
    if (Select_Active_Glossary(Find_Active_By_Path(path)))
        Refresh_Glossary_Views();
}

void Set_Current_By_Path(const std::string& path)
{
    // Only moves the index; nothing is saved, the client is not told and the views are not
    // refreshed.
    const int index = Find_Active_By_Path(path);
    if (index >= 0)
        active_glossary_list().current = index;
}

int Find_Active_By_Short_Name(const std::string& name)
{
    const auto& entries = active_glossary_list().entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (same_text(entries[i].short_name, name))
            return static_cast<int>(i);
    return -1;
}

int Find_Active_By_Path(const std::string& path)
{
    const auto& entries = active_glossary_list().entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (same_path(entries[i].path, path))
            return static_cast<int>(i);
    return -1;
}

glossaryT* Find_Active_Glossary_Object(const std::string& path)
{
    const int index = Find_Active_By_Path(path);
    return index < 0 ? nullptr : active_glossary_list().entries[static_cast<size_t>(index)].glossary;
}

int Active_Glossary_Count() { return count(); }

glossaryT* Current_Glossary()
{
    const int current = active_glossary_list().current;
    return valid_index(current) ? active_glossary_list().entries[static_cast<size_t>(current)].glossary : nullptr;
}

std::string Current_Active_Short_Name()
{
    const int current = active_glossary_list().current;
    return valid_index(current) ? active_glossary_list().entries[static_cast<size_t>(current)].short_name : "";
}

std::string Current_Glossary_Path()
{
    const int current = active_glossary_list().current;
    return valid_index(current) ? active_glossary_list().entries[static_cast<size_t>(current)].path : "";
}

int Current_Glossary_Position()
{
    const int current = active_glossary_list().current;
    return valid_index(current) ? current + 1 : 0;
}

glossaryT* Pick_List_Glossary() { return active_glossary_list().specials[kPickListGlossary].glossary; }
glossaryT* Singles_Glossary() { return active_glossary_list().specials[kSinglesGlossary].glossary; }
glossaryT* Shorts_Glossary() { return active_glossary_list().specials[kShortsGlossary].glossary; }
glossaryT* Typo_Glossary() { return active_glossary_list().specials[kTypoGlossary].glossary; }

bool Is_Special_Glossary(const std::string& path, int& kind)
{
    for (int k = kPickListGlossary; k <= kTypoGlossary; ++k) {
        const SpecialGlossary& special = active_glossary_list().specials[static_cast<size_t>(k)];
        // Only a slot that holds a glossary can match, so an emptied slot with a stale path never
        // does.
        if (special.glossary && same_path(special.path, path)) {
            kind = k;
            return true;
        }
    }
    return false;
}

void List_Active_Glossary_Paths(std::vector<std::string>& paths)
{
    // Appends to the caller's vector without clearing it first.
    for (const ActiveGlossary& entry : active_glossary_list().entries)
        paths.push_back(entry.path);
}

bool Reorder_Active_Glossaries(const std::vector<std::string>& paths)
{
    Active_Glossary_List& list = active_glossary_list();
    // A length mismatch is refused without a box; the list stays as it was.
    if (paths.empty() || static_cast<int>(paths.size()) != count())
        return false;
    // Each path takes the first entry of its name that no earlier path took, so the new order holds every
    // entry exactly once (a path listed twice is active twice) and no glossary is lost or held twice.
    std::vector<int> order;
    std::vector<bool> taken(paths.size(), false);
    for (const std::string& path : paths) {
        int found = -1;
        for (int i = 0; i < count() && found < 0; ++i)
            if (!taken[static_cast<size_t>(i)] && same_path(list.entries[static_cast<size_t>(i)].path, path))
                found = i;
        if (found < 0) {
            Res_Message_Box(owner(), kStrCannotSaveList, kStrInternalError, kExclamation);
            return false;
        }
        taken[static_cast<size_t>(found)] = true;
        order.push_back(found);
    }
    const auto current = std::find(order.begin(), order.end(), list.current);
    // Refused when there is no current glossary, leaving the list unchanged.
    if (list.current < 0 || current == order.end()) {
        Res_Message_Box(owner(), kStrNoCurrent, kStrInternalError, kExclamation);
        return false;
    }
    std::vector<ActiveGlossary> entries;
    for (int i : order)
        entries.push_back(std::move(list.entries[static_cast<size_t>(i)]));
    list.entries = std::move(entries);
    // The current glossary keeps its identity. Example: order {2, 0, 1} with current 0 makes the
    // new current 1.
    list.current = static_cast<int>(current - order.begin());
    Save_Active_Glossary_List();
    Refresh_Glossary_Views();
    return true;
}

// ---- menu commands ----

bool Open_Glossary(const std::string& path)
{
    int kind = 0;
    if (Is_Special_Glossary(path, kind)) {
        // The message is chosen by the slot kind (1 to 4) that Is_Special_Glossary reported.
        Res_Message_Box(owner(), kStrSpecialRefused[kind], kStrAlreadyActiveCaption, kExclamation);
        return false;
    }
    const int active = Find_Active_By_Path(path);
    if (active >= 0) {
        // Opening a glossary that is already active reloads it instead of adding a second entry.
        Reload_Active_Glossary(active, false);
    } else if (count() >= kMaxActiveGlossaries) {
        Res_Message_Box(owner(), kStrListFull, kStrListFullCaption, kExclamation);
        return false;
    } else if (!Load_Active_Glossary(path, count(), false)) {
        // The history entry is dropped only when the file is gone; any other refusal keeps it.
        if (!glossary_file_present(path))
            Remove_Glossary_History(path);
        return false;
    }
    // An active glossary is never kept in the history list.
    Remove_Glossary_History(path);
    Save_Active_Glossary_List();
    set_client_glossary(path);
    Refresh_Glossary_Views();
    return true;
}

void Reload_Current_Glossary()
{
    if (Reload_Active_Glossary(active_glossary_list().current, false))
        Refresh_Glossary_Views();
}

void Reload_All_Glossaries()
{
    // Captured before any reload, because each reload makes its own index current.
    const int current = active_glossary_list().current;
    if (program_services().open_splash)
        program_services().open_splash("Reloading all glossaries...");
    for (int i = 0; i < count(); ++i)
        if (i != current)
            Reload_Active_Glossary(i, true);
    // The current glossary last, so that it is current again afterwards.
    Reload_Active_Glossary(current, true);
    if (program_services().close_splash)
        program_services().close_splash();
    Refresh_Glossary_Views();
}

bool Close_Current_Active_Glossary()
{
    const int current = active_glossary_list().current;
    if (!valid_index(current)) {
        Res_Message_Box(owner(), kStrNoCurrentToClose, kStrCannotCloseCaption, kExclamation);
        return false;
    }
    // The last active glossary cannot be closed, so the list is never emptied by this command.
    if (count() == 1) {
        Res_Message_Box(owner(), kStrOnlyOneActive, kStrCannotCloseCaption, kExclamation);
        return false;
    }
    // The path is taken before removal, while it is still the current one.
    Add_Glossary_History(Current_Glossary_Path());
    Remove_Active_Glossary(current);
    Save_Active_Glossary_List();
    // An empty path tells the client that no glossary is chosen, even though
    // Remove_Active_Glossary moved current to a neighbour.
    set_client_glossary("");
    Refresh_Glossary_Views();
    return true;
}

void Close_Glossary_By_Path(const std::string& path)
{
    // An unknown path gives -1, so nothing is removed and nothing is saved. The views are not
    // refreshed here either way.
    if (Remove_Active_Glossary(Find_Active_By_Path(path)))
        Save_Active_Glossary_List();
}

bool Replace_Current_Glossary(const std::string& new_path)
{
    Active_Glossary_List& list = active_glossary_list();
    if (!valid_index(list.current))
        return false;
    ActiveGlossary& entry = list.entries[static_cast<size_t>(list.current)];
    // The new file is taken before the old object goes, so a refusal of the pool leaves the entry whole.
    glossaryT* glossary = Acquire_Glossary(new_path, kGeneralGlossary);
    if (!glossary)
        return false;
    Add_Glossary_History(entry.path);
    Release_Glossary(entry.glossary);
    entry = ActiveGlossary{Glossary_Short_Name(new_path), new_path, glossary};
    Save_Active_Glossary_List();
    set_client_glossary(new_path);
    Refresh_Glossary_Views();
    return true;
}

// ---- special glossaries ----

void Load_Pick_List_Glossary() { load_special(kPickListGlossary, special_file("PickList.glo")); }
// Goes through load_shorts, so the stored shorts path follows the load.
void Load_Shorts_Glossary() { load_shorts(special_file("Shorts.glo")); }
void Load_Typo_Glossary() { load_special(kTypoGlossary, special_file("TypoCorrect.glo")); }

void Load_Singles_Glossary()
{
    const std::string path = Read_Singles_Path();
    // A singles file named in the settings but missing empties the slot; there is no fallback
    // folder.
    load_special(kSinglesGlossary, glossary_file_present(path) ? path : std::string{});
}

// ---- persistence ----

bool Save_Active_Glossary_List()
{
    const Active_Glossary_List& list = active_glossary_list();
    // Before loading or after closing nothing is written, and the result is false.
    if (!list.loaded || list.closing)
        return false;
    bool ok = Save_Current_Glossary_Name();
    for (int n = 0; n < kMaxActiveGlossaries; ++n)
        ok = Write_Active_Glossary_Key(n, n < count() ? &list.entries[static_cast<size_t>(n)].path : nullptr) && ok;
    return ok;
}

bool Save_Current_Glossary_Name()
{
    const int current = active_glossary_list().current;
    // With no current glossary nothing is written, and this counts as success.
    if (!valid_index(current))
        return true;
    return Write_Current_Glossary_Name(active_glossary_list().entries[static_cast<size_t>(current)].short_name);
}

bool Write_Current_Glossary_Name(const std::string& name)
{
    return plat::write_profile_string(main_ini(), kActiveGlossariesSection, kCurrentKey, name);
}

int Read_Current_Glossary_Index()
{
    // An empty list has no current glossary, whatever the settings name.
    if (count() == 0)
        return -1;
    const std::string name =
        plat::get_profile_string(main_ini(), kActiveGlossariesSection, kCurrentKey, kDefaultCurrent, kMaxPath + 1);
    const int index = Find_Active_By_Short_Name(name);
    return index < 0 ? 0 : index;
}

std::string Read_Active_Glossary_Key(int number)
{
    std::string path = plat::get_profile_string(main_ini(), kActiveGlossariesSection,
                                                kActiveKeyPrefix + std::to_string(number), kMissing, kMaxPath + 1);
    // An absent key gives an empty path, which ends the loading loop in Load_Active_Glossaries.
    if (path == kMissing)
        return {};
    Expand_User_Name(path);
    return path;
}

bool Write_Active_Glossary_Key(int number, const std::string* path)
{
    const std::string key = kActiveKeyPrefix + std::to_string(number);
    // A null path deletes the key instead of writing it.
    if (!path)
        return plat::delete_profile_key(main_ini(), kActiveGlossariesSection, key);
    return plat::write_profile_string(main_ini(), kActiveGlossariesSection, key, *path);
}

std::string Read_Singles_Path()
{
    std::string path =
        plat::get_profile_string(main_ini(), kActiveGlossariesSection, kSinglesKey, kMissing, kMaxPath + 1);
    if (path == kMissing)
        return {};
    Expand_User_Name(path);
    return path;
}

void Expand_User_Name(std::string& path)
{
    static const std::string kLower = "%username%";
    static const std::string kUpper = "%USERNAME%";
    // Only the all-lower and all-upper spellings of the token are expanded; mixed case is left as
    // it is.
    if (path.find(kLower) == std::string::npos && path.find(kUpper) == std::string::npos)
        return;
    const std::string user = plat::user_name().substr(0, kMaxPath);
    std::string result = path;
    for (const std::string* token : {&kLower, &kUpper}) {
        // Replaced from left to right; a user name that itself holds the token is not expanded again.
        for (size_t at = result.find(*token); at != std::string::npos; at = result.find(*token, at + user.size())) {
            result.replace(at, token->size(), user);
            // Stopping here skips the final assignment, so a path whose expansion reaches kMaxPath
            // stays exactly as read.
            if (result.size() >= kMaxPath)
                return;
        }
    }
    path = result;
}

// Example: "D:\\glo\\legal.v2.glo" becomes "Legal.v2": the last path part, minus its last
// extension, with a leading ASCII lower-case letter raised.
std::string Glossary_Short_Name(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// ---- views ----

void Refresh_Glossary_Views()
{
    // Each hook is optional; the table is filled only when a table view exists.
    Fill_Glossary_List_Table();
    if (program_services().glossary_combo)
        if (GlossaryComboView* combo = program_services().glossary_combo())
            Fill_Glossary_Combo(*combo);
    if (program_services().refresh_advisories)
        program_services().refresh_advisories();
}

void Fill_Glossary_List_Table()
{
    GlossaryTableView* table = program_services().glossary_table;
    if (!table)
        return;
    const Active_Glossary_List& list = active_glossary_list();
    table->fit_to_panel();
    // With no entries the last row is -1.
    table->set_last_row(count() - 1);
    for (int row = 0; row < kMaxActiveGlossaries; ++row) {
        const bool filled = row < count();
        // Empty rows up to kMaxActiveGlossaries are cleared, so removed glossaries leave no names
        // behind.
        const std::string label = filled && row < kLabelledRows ? std::to_string(row + 1) : std::string{};
        table->set_row(row, label, filled ? list.entries[static_cast<size_t>(row)].short_name : std::string{});
    }
    table->set_highlight(valid_index(list.current) ? list.current : -1);

    const int lines = glossary_table_lines();
    const int top = table->top_row();
    // How many filled rows lie from the top row down.
    const int below = count() - top;
    // Scrolled down while everything would fit: back to the top, unless the user is dragging the scroll bar.
    const bool button_down = plat::get_async_key_state(kVkLButton) < 0;
    // Example: 10 visible lines, 6 entries, top row 3: below is 3, and 10 > 3, so the table
    // scrolls back to row 0.
    if (!button_down && top != 0 && lines > below)
        table->set_top_row(0);
    // Keeps the current row in view. Example: 5 lines, top 0, current 7 sets the top row to 3.
    if (valid_index(list.current)) {
        const int shown_top = table->top_row();
        if (list.current < shown_top)
            table->set_top_row(list.current);
        else if (lines > 0 && list.current > shown_top + lines - 1)
            table->set_top_row(list.current - lines + 1);
    }
}

void Fill_Glossary_Combo(GlossaryComboView& combo)
{
    // The combo stands in for the glossary table when the table is hidden.
    combo.set_visible(!preferences().active_glossary_visible);
    // Without a window only the visibility is set; there are no items to fill.
    if (!combo.has_window())
        return;
    std::vector<std::string> names;
    for (const ActiveGlossary& entry : active_glossary_list().entries)
        names.push_back(entry.short_name);
    // With no valid current glossary, -1 is passed for the selected item.
    combo.set_items(names, valid_index(active_glossary_list().current) ? active_glossary_list().current : -1);
}

}  // namespace qx
