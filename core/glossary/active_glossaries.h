#pragma once
// The active glossaries: the ordered list of up to 50 glossaries the user works with, one of them current, and
// the four special glossaries loaded beside them (pick list, singles, shorts, typo correction). The list is kept
// in [Active Glossaries] of the main settings file; every glossary object comes from the open-glossary pool.
//
// Contract:
// - `active_glossary_list()` holds the state; `reset_active_glossary_list()` forgets it without releasing
//   anything (tests reset the pool too).
// - Indexes count from 0; slots 0 to count - 1 are occupied, without gaps. The current index is -1 when there
//   is no current glossary, and always -1 for an empty list.
// - Nothing is saved before the list was read at start (`loaded`) or after all glossaries were closed at the end
//   (`closing`).
// - Paths are kept and saved as the settings give them; comparisons of paths and short names ignore the case of
//   ASCII letters. "%username%" and "%USERNAME%" in a path read from the settings stand for the user's name.
// - What lies above the core (views, splash, layout, the engine's client glossary) is reached through
//   core/program_services.h. Boxes go through the message-box service, owned by the main window.
#include "core/glossary/glossary.h"
#include "core/program_services.h"

#include <array>
#include <string>
#include <vector>

namespace qx {

constexpr int kMaxActiveGlossaries = 50;
constexpr const char* kActiveGlossariesSection = "Active Glossaries";

struct ActiveGlossary {
    // The file's name without folder and extension, first letter in capitals: the system's bytes, shown through
    // `plat::path_to_qstring` or `plat::shown_name`.
    std::string short_name;
    std::string path;
    glossaryT* glossary = nullptr;
};

struct SpecialGlossary {
    std::string path;  // the file it was loaded from; empty when none
    glossaryT* glossary = nullptr;
};

struct Active_Glossary_List {
    std::vector<ActiveGlossary> entries;  // at most kMaxActiveGlossaries
    int current = -1;
    bool loaded = false;
    bool closing = false;
    // By kind: 1 pick list, 2 singles, 3 shorts, 4 typo correction (slot 0 unused).
    std::array<SpecialGlossary, 5> specials;
};

Active_Glossary_List& active_glossary_list();
void reset_active_glossary_list();

// Start and end.
void Load_Active_Glossaries();
void Close_All_Glossaries();

// List operations.
bool Load_Active_Glossary(const std::string& path, int index, bool show_status);
bool Reload_Active_Glossary(int index, bool show_status);
bool Remove_Active_Glossary(int index);
bool Select_Active_Glossary(int index);
void Activate_Glossary_By_Number(int number);
void Activate_Glossary_By_Short_Name(const std::string& name);
void Activate_Glossary_Path(const std::string& path);
void Set_Current_By_Path(const std::string& path);
int Find_Active_By_Short_Name(const std::string& name);
int Find_Active_By_Path(const std::string& path);
glossaryT* Find_Active_Glossary_Object(const std::string& path);
int Active_Glossary_Count();
glossaryT* Current_Glossary();
// Empty when there is no current glossary.
std::string Current_Active_Short_Name();
std::string Current_Glossary_Path();
int Current_Glossary_Position();
glossaryT* Pick_List_Glossary();
glossaryT* Singles_Glossary();
glossaryT* Shorts_Glossary();
glossaryT* Typo_Glossary();
bool Is_Special_Glossary(const std::string& path, int& kind);
void List_Active_Glossary_Paths(std::vector<std::string>& paths);
bool Reorder_Active_Glossaries(const std::vector<std::string>& paths);

// Menu commands.
bool Open_Glossary(const std::string& path);
void Reload_Current_Glossary();
void Reload_All_Glossaries();
bool Close_Current_Active_Glossary();
void Close_Glossary_By_Path(const std::string& path);
bool Replace_Current_Glossary(const std::string& new_path);

// Special glossaries (re-read when their options change).
void Load_Pick_List_Glossary();
void Load_Singles_Glossary();
void Load_Shorts_Glossary();
void Load_Typo_Glossary();

// Persistence.
bool Save_Active_Glossary_List();
bool Save_Current_Glossary_Name();
bool Write_Current_Glossary_Name(const std::string& name);
int Read_Current_Glossary_Index();
// "" for a missing or empty key or "###"; the user name is expanded.
std::string Read_Active_Glossary_Key(int number);
// A null path deletes the key.
bool Write_Active_Glossary_Key(int number, const std::string* path);
std::string Read_Singles_Path();
void Expand_User_Name(std::string& path);
std::string Glossary_Short_Name(const std::string& path);

// Views.
void Refresh_Glossary_Views();
void Fill_Glossary_List_Table();
void Fill_Glossary_Combo(GlossaryComboView& combo);

}  // namespace qx
