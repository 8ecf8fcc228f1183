/*
 * Keeps the record of the client context in shared memory. It holds the top-level window and the
 * focus window in use, with their process, thread, executable and class; flags for own tools,
 * shell, hidden and console windows; the client preferences read for them; and a table of
 * subscriber windows. Set_Top_Context and Set_Focus_Context fill the record, and the setters write
 * single preferences into the map and the stored preferences; both then send the top or focus
 * message to the subscribers. Integers are 4 bytes, low byte first, and texts are 261 zero-filled
 * bytes. While the map is closed, readers answer empty or default values.
 */
#include "engine/client/client_context.h"

#include "core/collections/glossary_entry.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"
#include "platform/ipc/shared_memory.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace qx {
namespace {

using namespace ctx_offset;

constexpr const char* kOpenFailedCaption = "CLIENTCTXT.Initializations failed";
// The last byte of a text field is always zero, so a field holds at most 260 characters.
constexpr int kTextField = 261;
constexpr size_t kMaxTitle = 260;

struct ClientContextState {
    std::unique_ptr<plat::SharedMemory> map;
    // Opened only by the program that creates the map: when the program finds it new while the map itself
    // survived (another process held it), the run that filled the map has ended, crashed or not.
    std::unique_ptr<plat::SharedMemory> creator;
};

ClientContextState& state()
{
    static ClientContextState s;
    return s;
}

// The helpers below write through this unchecked; each routine that reaches them has tested
// map_data() first.
unsigned char* map_data() { return state().map ? state().map->data() : nullptr; }

std::int32_t get_int(int offset)
{
    const unsigned char* p = map_data() + offset;
    // Bytes 01 02 00 00 read as 513.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

void put_int(int offset, std::int64_t value)
{
    // Only the low 32 bits are kept.
    const auto v = static_cast<std::uint32_t>(value);
    unsigned char* p = map_data() + offset;
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

std::string get_text(int offset)
{
    const char* p = reinterpret_cast<const char*>(map_data() + offset);
    // The bound of 260 keeps a read inside the field even when the field holds no zero.
    return std::string(p, strnlen(p, kTextField - 1));
}

void put_text(int offset, const std::string& text)
{
    unsigned char* p = map_data() + offset;
    // Zeroing the whole field first leaves no tail of a longer earlier text.
    std::memset(p, 0, kTextField);
    std::memcpy(p, text.data(), std::min<size_t>(text.size(), kTextField - 1));
}

// Equal length plus a case-blind prefix gives case-blind equality: "CMD.EXE" equals "cmd.exe", but
// "cmd.exe2" does not.
bool same_name(std::string_view a, std::string_view b) { return a.size() == b.size() && starts_with_nocase(a, b); }

template <size_t N>
bool one_of(std::string_view name, const std::array<const char*, N>& names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return same_name(name, n); });
}

void notify(bool top)
{
    if (!map_data())
        return;
    for (int slot = 0; slot < kSubscriberSlots; ++slot) {
        // Each slot holds the window at +0, the top message at +4 and the focus message at +8.
        const int base = kSubscribers + slot * kSubscriberSize;
        const auto window = static_cast<plat::Hwnd>(get_int(base));
        // Empty slots and slots whose window is gone are skipped but not cleared.
        if (window == 0 || !plat::is_window(window))
            continue;
        const auto message = static_cast<plat::MessageId>(get_int(base + (top ? 4 : 8)));
        // Abort-if-hung with a timeout keeps a hung subscriber from stalling the program.
        plat::send_message_timeout(window, message, 0, 0, plat::SMTO_ABORTIFHUNG, kSubscriberTimeoutMs, nullptr);
    }
}

void clear_context(int window, int process, int thread, int exe, int class_name)
{
    put_int(window, 0);
    put_int(process, 0);
    put_int(thread, 0);
    put_text(exe, {});
    put_text(class_name, {});
}

void clear_contexts_silently()
{
    clear_context(kTopWindow, kTopProcess, kTopThread, kTopExe, kTopClass);
    clear_context(kFocusWindow, kFocusProcess, kFocusThread, kFocusExe, kFocusClass);
}

void read_context_prefs(PrefContext context, const ClientNames& names, plat::Hwnd top_window)
{
    for (int i = 0; i < kClientPrefCount; ++i) {
        const auto pref = static_cast<ClientPref>(i);
        const ClientPrefSpec& spec = client_pref_spec(pref);
        // Only the preferences of the given context are written; the other context's values stay
        // as they are.
        if (spec.context != context)
            continue;
        int fallback = spec.fallback;
        if (pref == ClientPref::UseQuillex) {
            fallback = preferences().use_qx_globally ? 1 : 0;
        } else if (pref == ClientPref::AutomaticDocking) {
            // Narrow windows and pop-ups (dialogs, palettes) are poor hosts for a docked program.
            const plat::Rect rect = plat::window_rect(top_window);
            // A 300-pixel-wide window, or any pop-up, gets 0; a 400-pixel-wide window that is not
            // a pop-up gets 1.
            fallback = rect.width() >= 400 && (plat::window_style(top_window) & plat::WS_POPUP) == 0 ? 1 : 0;
        }
        put_int(spec.offset, Read_Client_Pref(pref, names, fallback));
    }
    for (ClientText text : {ClientText::ProductLabel, ClientText::Glossary}) {
        const ClientTextSpec& spec = client_text_spec(text);
        if (spec.context == context)
            put_text(spec.offset, Read_Client_Text(text, names));
    }
}

bool window_exists(int offset)
{
    const auto window = static_cast<plat::Hwnd>(get_int(offset));
    return window != 0 && plat::is_window(window);
}

void set_top_pref(ClientPref pref, int value)
{
    // Nothing is written unless a live top window is recorded. The map gets the stored form, with
    // flags reduced to 0 or 1, and the stored preferences get the value as given.
    if (!map_data() || !window_exists(kTopWindow))
        return;
    const ClientPrefSpec& spec = client_pref_spec(pref);
    put_int(spec.offset, Client_Pref_Stored(spec, spec.flag ? (value != 0 ? 1 : 0) : value));
    Write_Client_Pref(pref, Client_Context_Names(), value);
    notify(true);
}

void set_focus_pref(ClientPref pref, int value)
{
    // Focus preferences also need the recorded focus window to be alive.
    if (!map_data() || !window_exists(kTopWindow) || !window_exists(kFocusWindow))
        return;
    const ClientPrefSpec& spec = client_pref_spec(pref);
    put_int(spec.offset, Client_Pref_Stored(spec, spec.flag ? (value != 0 ? 1 : 0) : value));
    Write_Client_Pref(pref, Client_Context_Names(), value);
    notify(false);
}

std::string base_name(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool Open_Client_Context_Map(const std::string& name)
{
    ClientContextState& s = state();
    // A second open while the map is held changes nothing.
    if (s.map)
        return true;
    std::string error;
    auto map = plat::SharedMemory::open(name, kClientContextMapSize, &error);
    if (!map) {
        plat::message_box(0, "CreateFileMapping failed", kOpenFailedCaption, plat::MB_OK);
        return false;
    }
    auto creator = plat::SharedMemory::open(name + ".Creator", 1, &error);
    if (!creator) {
        plat::message_box(0, "MapViewOfFile failed", kOpenFailedCaption, plat::MB_OK);
        return false;
    }
    // If either mapping is new, no running program has filled the record, so the subscriber table
    // and both contexts are zeroed; the preference fields are left as found.
    const bool fresh = map->created() || creator->created();
    s.map = std::move(map);
    s.creator = std::move(creator);
    if (fresh) {
        std::memset(map_data() + kSubscribers, 0, kSubscriberSize * kSubscriberSlots);
        clear_contexts_silently();
    }
    return true;
}

bool Close_Client_Context_Map()
{
    if (!map_data())
        return true;
    // Subscribers hear of the cleared contexts before the mappings go.
    Clear_Client_Contexts();
    // The last holder's close removes the name (platform/ipc/shared_memory.h), so nothing of this run outlives
    // the program unless another process still reads the map.
    state().map.reset();
    state().creator.reset();
    return true;
}

bool Client_Context_Map_Open() { return map_data() != nullptr; }

void reset_client_context()
{
    // Drops both mappings without clearing the record or notifying anyone, unlike
    // Close_Client_Context_Map.
    state().map.reset();
    state().creator.reset();
}

void Clear_Client_Contexts()
{
    if (!map_data())
        return;
    clear_contexts_silently();
    notify(true);
    notify(false);
}

void Set_Top_Context(plat::Hwnd window, plat::ProcessId process, plat::ThreadId thread)
{
    if (!map_data())
        return;
    std::string exe;
    Get_Process_Exe_Name(process, thread, exe);
    const std::string class_name = plat::window_class(window).substr(0, kTextField - 1);
    const bool lower = current_layout() == kLowerLayout;

    static const std::array<const char*, 2> kOwnTools = {"qxobserver.exe", "qxgentrace.exe"};
    static const std::array<const char*, 3> kShellPrograms = {"dwm.exe", "sidebar.exe", "taskmgr.exe"};
    static const std::array<const char*, 2> kFolderWindows = {"CabinetWClass", "ExploreWClass"};

    // The program's own windows count as an own tool only in the lower layout; the two tool
    // executables always count.
    const bool own_tool = (lower && process == plat::current_process_id()) || one_of(exe, kOwnTools);
    // Flags store -1 for true and 0 for false.
    put_int(kOwnTool, own_tool ? -1 : 0);
    bool shell = false;
    bool hidden = false;
    if (!own_tool) {
        // explorer.exe counts as shell except for its folder windows: class CabinetWClass under
        // explorer.exe is a real client.
        shell = (same_name(exe, "explorer.exe") && !one_of(class_name, kFolderWindows)) || one_of(exe, kShellPrograms);
        put_int(kShell, shell ? -1 : 0);
        if (!shell) {
            hidden = lower && !plat::is_window_visible(window);
            put_int(kHidden, hidden ? -1 : 0);
        }
    }
    // An own tool, a shell or a hidden window leaves the previous top context in place, but
    // subscribers are still told.
    if (!own_tool && !shell && !hidden) {
        put_int(kTopWindow, window);
        put_int(kTopProcess, process);
        put_int(kTopThread, thread);
        put_text(kTopExe, exe);
        put_text(kTopClass, class_name);
        ClientNames names = Client_Context_Names();
        read_context_prefs(PrefContext::top, names, window);
    }
    notify(true);
}

void Set_Focus_Context(plat::Hwnd window, plat::ProcessId process, plat::ThreadId thread)
{
    // While any of the three flags is set, focus changes are not recorded and nobody is notified.
    if (!map_data() || get_int(kOwnTool) != 0 || get_int(kShell) != 0 || get_int(kHidden) != 0)
        return;
    std::string exe;
    Get_Process_Exe_Name(process, thread, exe);
    put_int(kFocusWindow, window);
    put_int(kFocusProcess, process);
    put_int(kFocusThread, thread);
    put_text(kFocusExe, exe);
    put_text(kFocusClass, plat::window_class(window).substr(0, kTextField - 1));
    // A case-blind match on cmd.exe or ntvdm.exe marks a console.
    put_int(kConsole, same_name(exe, "cmd.exe") || same_name(exe, "ntvdm.exe") ? -1 : 0);
    // The window passed for the fallbacks is the recorded top window, not the focus window.
    read_context_prefs(PrefContext::focus, Client_Context_Names(), static_cast<plat::Hwnd>(get_int(kTopWindow)));
    notify(false);
}

void Subscribe_Client_Context(plat::Hwnd window, plat::MessageId top_message, plat::MessageId focus_message)
{
    if (!map_data())
        return;
    // The first empty slot is taken. With every slot full the subscription is silently dropped,
    // and nothing checks for repeats, so a window that subscribes twice is told twice.
    for (int slot = 0; slot < kSubscriberSlots; ++slot) {
        const int base = kSubscribers + slot * kSubscriberSize;
        if (get_int(base) != 0)
            continue;
        put_int(base, window);
        put_int(base + 4, top_message);
        put_int(base + 8, focus_message);
        return;
    }
}

void Unsubscribe_Client_Context(plat::Hwnd window)
{
    if (!map_data() || window == 0)
        return;
    for (int slot = 0; slot < kSubscriberSlots; ++slot) {
        const int base = kSubscribers + slot * kSubscriberSize;
        if (static_cast<plat::Hwnd>(get_int(base)) == window) {
            // Only the first slot holding the window is cleared.
            std::memset(map_data() + base, 0, kSubscriberSize);
            return;
        }
    }
}

ClientWindow Client_Top_Context()
{
    if (!map_data())
        return {};
    return {static_cast<plat::Hwnd>(get_int(kTopWindow)), static_cast<plat::ProcessId>(get_int(kTopProcess)),
            static_cast<plat::ThreadId>(get_int(kTopThread)), get_text(kTopExe), get_text(kTopClass)};
}

ClientWindow Client_Focus_Context()
{
    if (!map_data())
        return {};
    return {static_cast<plat::Hwnd>(get_int(kFocusWindow)), static_cast<plat::ProcessId>(get_int(kFocusProcess)),
            static_cast<plat::ThreadId>(get_int(kFocusThread)), get_text(kFocusExe), get_text(kFocusClass)};
}

bool Client_Own_Tool() { return map_data() && get_int(kOwnTool) != 0; }
bool Client_Shell() { return map_data() && get_int(kShell) != 0; }
bool Client_Hidden() { return map_data() && get_int(kHidden) != 0; }
bool Client_Console() { return map_data() && get_int(kConsole) != 0; }

int Client_Value(ClientPref pref)
{
    const ClientPrefSpec& spec = client_pref_spec(pref);
    if (map_data())
        return get_int(spec.offset);
    // With the map closed, the four enabling preferences answer -1, CopyPasteLevel answers 64 and
    // every other preference 0.
    switch (pref) {
    case ClientPref::ActivateLinking:
    case ClientPref::EnableSpacing:
    case ClientPref::EnableCaps:
    case ClientPref::EnableCtrlSpace:
        return -1;
    case ClientPref::CopyPasteLevel:
        return 64;
    default:
        return 0;
    }
}

bool Client_Flag(ClientPref pref) { return Client_Value(pref) != 0; }

std::string Client_Text(ClientText text)
{
    return map_data() ? get_text(client_text_spec(text).offset) : std::string{};
}

ClientNames Client_Context_Names()
{
    if (!map_data())
        return {};
    return {get_text(kTopExe), get_text(kTopClass), get_text(kFocusExe), get_text(kFocusClass)};
}

// These top-context setters do nothing unless a live top window is recorded (set_top_pref).
void Set_Client_Advisory_Alignment(int value) { set_top_pref(ClientPref::AdvisoryAlignment, value); }
void Set_Client_Word_Advisory_Visibility(int value) { set_top_pref(ClientPref::WordAdvisoryVisibility, value); }
void Set_Client_Phrase_Advisory_Visibility(int value) { set_top_pref(ClientPref::PhraseAdvisoryVisibility, value); }
void Set_Client_Glossary_Advisory_Visibility(int value)
{
    set_top_pref(ClientPref::GlossaryAdvisoryVisibility, value);
}
void Set_Client_Automatic_Docking(int value) { set_top_pref(ClientPref::AutomaticDocking, value); }
void Set_Client_Quillex_X(int value) { set_top_pref(ClientPref::QuillexX, value); }
void Set_Client_Quillex_Y(int value) { set_top_pref(ClientPref::QuillexY, value); }
void Set_Client_Quillex_W(int value) { set_top_pref(ClientPref::QuillexW, value); }
void Set_Client_Hor_Nb_Advisory_Lines(int value) { set_top_pref(ClientPref::HorNbAdvisoryLines, value); }
void Set_Client_Ver_Nb_Word_Advisory_Lines(int value) { set_top_pref(ClientPref::VerNbWordAdvisoryLines, value); }
void Set_Client_Ver_Nb_Phrase_Advisory_Lines(int value) { set_top_pref(ClientPref::VerNbPhraseAdvisoryLines, value); }
void Set_Client_Ver_Nb_Glossary_Advisory_Lines(int value)
{
    set_top_pref(ClientPref::VerNbGlossaryAdvisoryLines, value);
}

void Set_Client_Glossary(const std::string& glossary)
{
    if (!map_data() || !window_exists(kTopWindow) || !window_exists(kFocusWindow))
        return;
    // Names longer than 260 characters are cut to fit the text field.
    const std::string value = glossary.substr(0, kMaxTitle);
    put_text(client_text_spec(ClientText::Glossary).offset, value);
    Write_Client_Text(ClientText::Glossary, Client_Context_Names(), value);
    notify(false);
}

// These setters also need a live focus window, and they notify the focus subscribers only.
void Set_Client_Activate_Linking(int value) { set_focus_pref(ClientPref::ActivateLinking, value); }
void Set_Client_Enable_Spacing(int value) { set_focus_pref(ClientPref::EnableSpacing, value); }
void Set_Client_Enable_Caps(int value) { set_focus_pref(ClientPref::EnableCaps, value); }

bool Get_Process_Exe_Path(plat::ProcessId process, plat::ThreadId thread, std::string& path)
{
    // The desktop layer's process table knows the simulated programs and reads /proc for real ones; a program
    // of one process runs no 16-bit tasks, so the thread is not needed to tell them apart.
    path = plat::process_exe_path(process).substr(0, kMaxTitle);
    // False when the platform gives no path; the path is cut to 260 characters.
    return !path.empty();
}

bool Get_Process_Exe_Name(plat::ProcessId process, plat::ThreadId thread, std::string& name)
{
    std::string path;
    if (!Get_Process_Exe_Path(process, thread, path)) {
        name.clear();
        return false;
    }
    // The text after the last backslash or slash: "C:\bin\cmd.exe" gives "cmd.exe".
    name = base_name(path);
    return true;
}

plat::Hwnd Find_Window_By_Title(const std::string& text)
{
    for (plat::Hwnd window : plat::top_level_windows()) {
        const std::string title = plat::window_text(window).substr(0, kMaxTitle);
        // The first top-level window whose title, over its first 260 characters, contains the text
        // with case counting; 0 when none does.
        if (title.find(text) != std::string::npos)
            return window;
    }
    return 0;
}

}  // namespace qx
