/*
 * Maps each client preference and text to a key in the user or technical preference file, and
 * reads or writes it there. The kPrefs and kTexts tables give each entry its key, file and section
 * kind. Client_Section_Name turns the section kind into a section name from the current
 * ClientNames, and Client_Pref_File turns the file into a path. Reads use a sentinel for a missing
 * key and fall back to the caller's value. Flags read back as -1 or 0, the way the map keeps them,
 * and are written as "1" or "0".
 */
#include "engine/client/client_prefs.h"

#include "core/collections/glossary_entry.h"
#include "core/install/environment.h"
#include "platform/settings/profile.h"

#include <array>
#include <charconv>

namespace qx {
namespace {

constexpr PrefFile U = PrefFile::user;
constexpr PrefFile T = PrefFile::tech;
constexpr PrefContext Top = PrefContext::top;
constexpr PrefContext Focus = PrefContext::focus;
using S = PrefSection;

// In the order of ClientPref, which is the order of the map.
constexpr std::array<ClientPrefSpec, kClientPrefCount> kPrefs = {{
    {"UseQuillex", U, S::top_exe, 584, 1, true, Top},
    {"AdvisoryAlignment", U, S::top_exe, 852, 0, false, Top},
    {"AdvisoryOrder", U, S::top_exe, 856, 0, false, Top},
    {"WordAdvisoryVisibility", U, S::top_exe, 860, 0, false, Top},
    {"PhraseAdvisoryVisibility", U, S::top_exe, 864, 0, false, Top},
    {"GlossaryAdvisoryVisibility", U, S::top_exe, 868, 0, false, Top},
    {"PositionQuillexManually", U, S::top_exe, 872, 0, true, Top},
    {"AutomaticDocking", U, S::top_exe_class, 876, 1, true, Top},
    {"QuillexX", U, S::top_exe, 880, 0, false, Top},
    {"QuillexY", U, S::top_exe, 884, 0, false, Top},
    {"QuillexW", U, S::top_exe, 888, 0, false, Top},
    {"HorNbAdvisoryLines", U, S::top_exe, 892, 0, false, Top},
    {"VerNbWordAdvisoryLines", U, S::top_exe, 896, 0, false, Top},
    {"VerNbPhraseAdvisoryLines", U, S::top_exe, 900, 0, false, Top},
    {"VerNbGlossaryAdvisoryLines", U, S::top_exe, 904, 0, false, Top},
    {"EnableCount", T, S::top_exe_class, 908, 1, true, Top},
    {"FullRTF", T, S::top_exe_class, 912, 0, true, Top},
    {"TabCommandId", T, S::top_exe_class, 916, 0, false, Top},
    {"ReturnCommandId", T, S::top_exe_class, 920, 0, false, Top},
    {"CopyCommandId", T, S::top_exe_class, 924, 0, false, Top},
    {"PasteCommandId", T, S::top_exe_class, 928, 0, false, Top},
    {"SelectAllCommandId", T, S::top_exe_class, 932, 0, false, Top},
    {"LeftCommandId", T, S::top_exe_class, 936, 0, false, Top},
    {"SelectAllMethod", T, S::top_exe_class, 940, 1, false, Top},
    {"CopySelectionMethod", T, S::top_exe_class, 944, 1, false, Top},
    {"LeftArrowMethod", T, S::top_exe_class, 948, 1, false, Top},
    {"ActivateLinking", U, S::focus_exe, 1756, 1, true, Focus},
    {"EnableSpacing", U, S::top_focus_classes, 1760, 1, true, Focus},
    {"EnableCaps", U, S::top_focus_classes, 1764, 1, true, Focus},
    {"EnableCtrlSpace", U, S::focus_exe_class, 1768, 1, true, Focus},
    {"ClipTab", T, S::focus_exe_class, 1772, 0, true, Focus},
    {"ClipPara", T, S::focus_exe_class, 1776, 0, true, Focus},
    {"DoubleFinalPara", T, S::focus_exe_class, 1780, 0, true, Focus},
    {"CopyPasteLevel", T, S::focus_exe, 1784, 64, false, Focus},
    {"SendOneByOneMethod", T, S::focus_exe_class, 1788, 1, false, Focus},
    {"PostBackspaceMethod", T, S::focus_exe_class, 1792, 1, false, Focus},
    {"PostTabMethod", T, S::focus_exe_class, 1796, 1, false, Focus},
    {"PostReturnMethod", T, S::focus_exe_class, 1800, 1, false, Focus},
    {"PostOtherCharacterMethod", T, S::focus_exe_class, 1804, 1, false, Focus},
    {"SendCommandTextMethod", T, S::focus_exe_class, 1808, 1, false, Focus},
    {"PasteMethod", T, S::focus_exe_class, 1812, 1, false, Focus},
    {"Throttle", T, S::top_focus_exe, 1816, 0, false, Focus},
    {"BypassOtherHooks", T, S::focus_exe, 1820, 0, true, Focus},
}};

// client_text_spec indexes this table by the ClientText value, so its rows must follow that enum's
// order, as kPrefs follows ClientPref.
constexpr std::array<ClientTextSpec, 2> kTexts = {{
    {"ProductLabel", T, S::top_exe_class, 588, Top},
    {"Glossary", U, S::focus_exe, 1492, Focus},
}};

// A missing key comes back as this default, so readers can tell it from a key set to an empty
// value. A value that is literally "###" reads as missing too.
constexpr const char* kMissing = "###";

// A flag is written as "1" for any nonzero value, so a stored true of -1 becomes "1". Other values
// are written in decimal, so -5 becomes "-5".
std::string client_pref_text(const ClientPrefSpec& spec, int value)
{
    return spec.flag ? (value != 0 ? "1" : "0") : std::to_string(value);
}

}  // namespace

const ClientPrefSpec& client_pref_spec(ClientPref pref) { return kPrefs[static_cast<size_t>(pref)]; }

const ClientTextSpec& client_text_spec(ClientText text) { return kTexts[static_cast<size_t>(text)]; }

// Classes that begin with "afx" in any letter case share one section: "AfxWnd42" and "afxFrame"
// both give "afx".
std::string Section_Class_Name(std::string_view class_name)
{
    if (starts_with_nocase(class_name, "afx"))
        return "afx";
    return std::string(class_name);
}

// Joins the exe and class names with "::". For top exe "a.exe", top class "AfxWnd", focus exe
// "b.exe" and focus class "Edit", top_focus_classes gives "a.exe::afx::b.exe::Edit". Any value
// outside the listed kinds gives an empty name.
std::string Client_Section_Name(PrefSection section, const ClientNames& names)
{
    const std::string top_class = Section_Class_Name(names.top_class);
    const std::string focus_class = Section_Class_Name(names.focus_class);
    switch (section) {
    case S::top_exe:
        return names.top_exe;
    case S::top_exe_class:
        return names.top_exe + "::" + top_class;
    case S::focus_exe:
        return names.focus_exe;
    case S::focus_exe_class:
        return names.focus_exe + "::" + focus_class;
    case S::top_focus_exe:
        return names.top_exe + "::" + names.focus_exe;
    case S::top_focus_classes:
        return names.top_exe + "::" + top_class + "::" + names.focus_exe + "::" + focus_class;
    }
    return {};
}

const std::string& Client_Pref_File(PrefFile file)
{
    return file == PrefFile::user ? installation().UserPref_Ini : installation().TechPref_Ini;
}

// from_chars accepts no leading '+', so one is skipped here, and the rest must be entirely a
// number. "+12" gives 12. "12x", "+", " 12" and "" give the fallback, and so does a number outside
// int, through the range error.
int Client_Pref_Value(std::string_view text, int fallback)
{
    if (text.empty())
        return fallback;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return fallback;
    return value;
}

// Flags are kept as -1 for true. Only 1 becomes -1; 0, 2 or -1 read from the file all become 0.
// Non-flag values pass through unchanged.
int Client_Pref_Stored(const ClientPrefSpec& spec, int value)
{
    if (!spec.flag)
        return value;
    return value == 1 ? -1 : 0;
}

int Read_Client_Pref(ClientPref pref, const ClientNames& names, int fallback)
{
    const ClientPrefSpec& spec = client_pref_spec(pref);
    const std::string text = plat::get_profile_string(Client_Pref_File(spec.file),
                                                      Client_Section_Name(spec.section, names), spec.key, kMissing,
                                                      kPrefValueBuffer);
    // The fallback also goes through Client_Pref_Stored, so a flag's fallback must be given as 1
    // or 0. A fallback of 1 gives -1, while a fallback of -1 would give 0.
    return Client_Pref_Stored(spec, Client_Pref_Value(text == kMissing ? std::string_view{} : text, fallback));
}

std::string Read_Client_Text(ClientText text, const ClientNames& names)
{
    const ClientTextSpec& spec = client_text_spec(text);
    std::string value = plat::get_profile_string(Client_Pref_File(spec.file), Client_Section_Name(spec.section, names),
                                                 spec.key, kMissing, kPrefTextBuffer);
    // A missing key reads as an empty string.
    return value == kMissing ? std::string{} : value;
}

bool Write_Client_Pref(ClientPref pref, const ClientNames& names, int value)
{
    const ClientPrefSpec& spec = client_pref_spec(pref);
    return plat::write_profile_string(Client_Pref_File(spec.file), Client_Section_Name(spec.section, names), spec.key,
                                      client_pref_text(spec, value));
}

// Same file, section, key and text as the plain overload, but the write goes through undo.write.
bool Write_Client_Pref(ClientPref pref, const ClientNames& names, int value, plat::ProfileUndo& undo)
{
    const ClientPrefSpec& spec = client_pref_spec(pref);
    return undo.write(Client_Pref_File(spec.file), Client_Section_Name(spec.section, names), spec.key,
                      client_pref_text(spec, value));
}

bool Write_Client_Text(ClientText text, const ClientNames& names, const std::string& value)
{
    const ClientTextSpec& spec = client_text_spec(text);
    // The text is written as given, with no conversion.
    return plat::write_profile_string(Client_Pref_File(spec.file), Client_Section_Name(spec.section, names), spec.key,
                                      value);
}

}  // namespace qx
