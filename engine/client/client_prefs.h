#pragma once
// Per-client preferences: what the user (UserPref.ini) and a technician (TechPref.ini) set for one application,
// found under sections named after the application's executable and window classes.
//
// Contract:
// - Section names: [exe], [exe::class], [top exe::focus exe] and [top exe::top class::focus exe::focus class]. A
//   class name that begins with "afx" (any case) stands as "afx" in a section name, since such classes are
//   numbered anew on every run of their application.
// - Values are read as text of at most 80 characters. A whole decimal integer (optional sign) is taken; anything
//   else, a missing key included, gives the key's default. A flag is on only for the value 1; the context map
//   stores it as -1 (on) or 0. Values are written as decimal text, flags as "1" or "0".
// - Texts (`ProductLabel`, `Glossary`) are read into 260-byte buffers (at most 259 characters); a missing key
//   leaves them empty.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {
class ProfileUndo;
}

namespace qx {

// The integer preferences in the order of the context map.
enum class ClientPref : int {
    UseQuillex,
    AdvisoryAlignment,
    AdvisoryOrder,
    WordAdvisoryVisibility,
    PhraseAdvisoryVisibility,
    GlossaryAdvisoryVisibility,
    PositionQuillexManually,
    AutomaticDocking,
    QuillexX,
    QuillexY,
    QuillexW,
    HorNbAdvisoryLines,
    VerNbWordAdvisoryLines,
    VerNbPhraseAdvisoryLines,
    VerNbGlossaryAdvisoryLines,
    EnableCount,
    FullRTF,
    TabCommandId,
    ReturnCommandId,
    CopyCommandId,
    PasteCommandId,
    SelectAllCommandId,
    LeftCommandId,
    SelectAllMethod,
    CopySelectionMethod,
    LeftArrowMethod,
    ActivateLinking,
    EnableSpacing,
    EnableCaps,
    EnableCtrlSpace,
    ClipTab,
    ClipPara,
    DoubleFinalPara,
    CopyPasteLevel,
    SendOneByOneMethod,
    PostBackspaceMethod,
    PostTabMethod,
    PostReturnMethod,
    PostOtherCharacterMethod,
    SendCommandTextMethod,
    PasteMethod,
    Throttle,
    BypassOtherHooks,
};
constexpr int kClientPrefCount = static_cast<int>(ClientPref::BypassOtherHooks) + 1;

enum class ClientText : int { ProductLabel, Glossary };

enum class PrefFile { user, tech };

enum class PrefSection {
    top_exe,            // [top exe]
    top_exe_class,      // [top exe::top class]
    focus_exe,          // [focus exe]
    focus_exe_class,    // [focus exe::focus class]
    top_focus_exe,      // [top exe::focus exe]
    top_focus_classes,  // [top exe::top class::focus exe::focus class]
};

// Which context reads a preference: the top context (the foreground window) or the focus context.
enum class PrefContext { top, focus };

struct ClientPrefSpec {
    const char* key;
    PrefFile file;
    PrefSection section;
    int offset;    // in the context map
    int fallback;  // default (UseQuillex and AutomaticDocking compute theirs)
    bool flag;
    PrefContext context;
};

struct ClientTextSpec {
    const char* key;
    PrefFile file;
    PrefSection section;
    int offset;
    PrefContext context;
};

const ClientPrefSpec& client_pref_spec(ClientPref pref);
const ClientTextSpec& client_text_spec(ClientText text);

// The names a section is built from.
struct ClientNames {
    std::string top_exe;
    std::string top_class;
    std::string focus_exe;
    std::string focus_class;
};

std::string Section_Class_Name(std::string_view class_name);
std::string Client_Section_Name(PrefSection section, const ClientNames& names);
// UserPref.ini or TechPref.ini of the installation.
const std::string& Client_Pref_File(PrefFile file);

constexpr size_t kPrefValueBuffer = 81;
constexpr size_t kPrefTextBuffer = 260;

// A value as read from the file (`text` is what the file holds, or nothing for a missing key).
int Client_Pref_Value(std::string_view text, int fallback);
// The value the map stores: a flag becomes -1 or 0.
int Client_Pref_Stored(const ClientPrefSpec& spec, int value);

// Reads one preference for the given names; `fallback` replaces the table's default (for the computed ones).
int Read_Client_Pref(ClientPref pref, const ClientNames& names, int fallback);
std::string Read_Client_Text(ClientText text, const ClientNames& names);
// Writes one preference into the file and section it is read from; false when the file could not be written.
bool Write_Client_Pref(ClientPref pref, const ClientNames& names, int value);
// The same write, noted in `undo` so that it can be taken back.
bool Write_Client_Pref(ClientPref pref, const ClientNames& names, int value, plat::ProfileUndo& undo);
bool Write_Client_Text(ClientText text, const ClientNames& names, const std::string& value);

}  // namespace qx
