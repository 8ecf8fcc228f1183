#include "engine/client/message_api.h"

#include "core/glossary/active_glossaries.h"
#include "core/minidos/message_boxes.h"
#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/client/client_prefs.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/ipc/shared_memory.h"
#include "platform/window/message_queue.h"
#include "platform/window/remote_window.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace qx {

namespace {

struct MessageApi {
    plat::Hwnd window = 0;
    std::unique_ptr<plat::SharedMemory> map;
};

MessageApi& api()
{
    static MessageApi state;
    return state;
}

// A text field of the map, read no further than its width even when its terminator is missing.
bool read_field(std::size_t offset, std::size_t width, std::string& out)
{
    const auto& map = api().map;
    if (!map)
        return false;
    const char* p = reinterpret_cast<const char*>(map->data() + offset);
    out.assign(p, strnlen(p, width));
    return true;
}

// Writes a zero-terminated text into a field, cut to fit, and clears the rest of the field.
bool write_field(std::size_t offset, std::size_t width, const std::string& text)
{
    const auto& map = api().map;
    if (!map)
        return false;
    unsigned char* p = map->data() + offset;
    std::memset(p, 0, width);
    std::memcpy(p, text.data(), std::min(text.size(), width - 1));
    return true;
}

// The windows the user works in now: the foreground window and the focus window of its thread.
void current_windows(plat::Hwnd& top, plat::Hwnd& focus)
{
    top = plat::foreground_window();
    focus = top ? plat::thread_focus_window(plat::window_thread(top)) : 0;
    if (!focus)
        focus = top;
}

void relink_current_windows()
{
    plat::Hwnd top = 0, focus = 0;
    current_windows(top, focus);
    Context_Changed(kReasonLinkRequest, top, focus);
}

// Without the windows of the layouts, the layout value alone changes, so that linking follows it.
void switch_layout(int layout)
{
    const auto& s = engine_services();
    const auto& routine = layout == kLowerLayout ? s.set_lower_layout : s.set_full_screen;
    if (routine)
        routine();
    else
        program_services().layout = [layout] { return layout; };
}

void unlink_focus_client()
{
    ClientNames names;
    names.focus_exe = Client_Focus_Context().exe;
    if (!names.focus_exe.empty())
        Write_Client_Pref(ClientPref::ActivateLinking, names, 0);
    relink_current_windows();
}

void set_advisory_lines(plat::LParam lines)
{
    if (lines < 1 || lines > 20) {
        Res_Message_Box(engine_services().main_window, kStrLinesOutOfRange, kStrAdvisoryOptions,
                        plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return;
    }
    const int n = static_cast<int>(lines);
    const auto& s = engine_services();
    if (s.set_hor_advisory_lines) {
        s.set_hor_advisory_lines(n);
        return;
    }
    Set_Active_Horizontal_Lines(n);
    Set_Client_Hor_Nb_Advisory_Lines(n);
    call_service(s.arrange_stations);
}

// The glossary commands keep the program's rule: while a modal dialog is open they only bring it forward.
bool modal_refuses()
{
    if (!modal_dialog_open())
        return false;
    call_service(engine_services().bring_active_form_forward);
    return true;
}

void close_current_glossary()
{
    const auto& s = engine_services();
    if (s.close_current_glossary) {
        s.close_current_glossary();
        return;
    }
    if (modal_refuses())
        return;
    if (Current_Glossary())
        Close_Current_Active_Glossary();
    call_service(s.give_focus_to_client);
}

void reopen_current_glossary()
{
    const auto& s = engine_services();
    if (s.reopen_current_glossary) {
        s.reopen_current_glossary();
        return;
    }
    if (modal_refuses())
        return;
    Reload_Current_Glossary();
    call_service(s.give_focus_to_client);
}

void add_entry()
{
    if (modal_refuses())
        return;
    std::string expansion;
    read_field(api_field::kEntryText, api_field::kTextWidth, expansion);
    call_service(engine_services().add_glossary_entry, expansion);
    // The viewer may have run a loop in which the area was unmapped.
    write_field(api_field::kEntryText, api_field::kTextWidth, {});
}

// The parameters arrive 64 bits wide (from other processes too): a value with bits beyond a handle or a
// glossary number names nothing, rather than whatever its low bits spell.
plat::Hwnd window_param(plat::LParam lparam)
{
    return lparam > 0 && lparam <= plat::LParam{UINT32_MAX} ? static_cast<plat::Hwnd>(lparam) : 0;
}

void activate_number(plat::LParam lparam)
{
    if (lparam >= 1 && lparam <= plat::LParam{INT32_MAX})
        Activate_Glossary_By_Number(static_cast<int>(lparam));
}

bool is_text_message(plat::MessageId message)
{
    switch (message) {
    case kApiLinkByName:
    case kApiOpenGlossary:
    case kApiActivateShortName:
    case kApiActivateLongName:
    case kApiCurrentShortName:
    case kApiCurrentLongName:
    case kApiAddEntry:
        return true;
    default:
        return false;
    }
}

}  // namespace

void Link_Client_Window(plat::Hwnd window)
{
    // A window that is gone has no executable whose section could be written.
    if (!window || !plat::is_window(window))
        return;
    if (current_layout() != kLowerLayout)
        switch_layout(kLowerLayout);
    ClientNames names;
    if (!Get_Process_Exe_Name(plat::window_process(window), plat::window_thread(window), names.focus_exe) ||
        names.focus_exe.empty())
        return;
    Write_Client_Pref(ClientPref::ActivateLinking, names, 1);
    relink_current_windows();
}

plat::LResult API_Server_Message(plat::MessageId message, plat::WParam, plat::LParam lparam)
{
    if (is_text_message(message) && !api().map)
        return 0;
    const auto& s = engine_services();
    std::string text;
    switch (message) {
    case plat::WM_CLOSE:
        api().map.reset();
        return 0;
    case kApiAskClose:
        if (plat::is_window(s.main_window))
            call_service(s.force_close);
        return 0;
    case kApiLink:
        Link_Client_Window(window_param(lparam));
        return 0;
    case kApiUnlink:
        unlink_focus_client();
        return 0;
    case kApiStartState:
        call_service(s.reset_typing_state);
        return 0;
    case kApiLinkByName:
        read_field(api_field::kLinkTitle, api_field::kPathWidth, text);
        // Every title holds the empty text; an empty request names no window.
        if (!text.empty())
            Link_Client_Window(Find_Window_By_Title(text));
        return 0;
    case kApiMinimize:
        if (plat::is_window(s.main_window))
            plat::send_message(s.main_window, plat::WM_SYSCOMMAND, kScMinimize, 0);
        return 0;
    case kApiRestore:
        if (plat::is_window(s.main_window)) {
            plat::post_message(s.main_window, plat::WM_SYSCOMMAND, kScRestore, 0);
            plat::set_foreground_window(s.main_window);
        }
        return 0;
    case kApiLowerLayout:
        switch_layout(kLowerLayout);
        return 0;
    case kApiFullScreen:
        switch_layout(kFullScreenLayout);
        return 0;
    case kApiTopMost:
        if (current_layout() == kLowerLayout)
            set_main_topmost(true);
        return 0;
    case kApiNonTop:
        set_main_topmost(false);
        return 0;
    case kApiGetAdvisoryLines:
        return Active_Layout().horizontal_lines;
    case kApiSetAdvisoryLines:
        set_advisory_lines(lparam);
        return 0;
    case kApiOpenGlossary:
        read_field(api_field::kOpenPath, api_field::kPathWidth, text);
        if (!text.empty() && plat::file_exists(plat::to_native_path(text)))
            Open_Glossary(text);
        return 0;
    case kApiViewGlossary:
        call_service(s.view_glossary_at_choice);
        return 0;
    case kApiActivateShortName:
        read_field(api_field::kShortName, api_field::kPathWidth, text);
        Activate_Glossary_By_Short_Name(text);
        return 0;
    case kApiActivateLongName:
        read_field(api_field::kLongName, api_field::kPathWidth, text);
        Activate_Glossary_Path(text);
        return 0;
    case kApiActivateNumber:
        activate_number(lparam);
        return 0;
    case kApiCurrentShortName:
        // Without a current glossary the field is left empty.
        write_field(api_field::kShortName, api_field::kPathWidth, Current_Active_Short_Name());
        return 0;
    case kApiCurrentLongName:
        write_field(api_field::kLongName, api_field::kPathWidth, Current_Glossary_Path());
        return 0;
    case kApiCurrentNumber:
        return Current_Glossary_Position();
    case kApiAddEntry:
        add_entry();
        return 0;
    case kApiAltEqualEntry:
        call_service(s.alt_equal_entry);
        return 0;
    case kApiCloseGlossary:
        close_current_glossary();
        return 0;
    case kApiReopenGlossary:
        reopen_current_glossary();
        return 0;
    default:
        return 0;
    }
}

plat::Hwnd Create_API_Server(plat::Hwnd owner, const std::string& map_name)
{
    auto& state = api();
    if (state.window)
        return state.window;
    plat::WindowSpec spec;
    spec.class_name = kApiWindowClass;
    spec.title = kApiWindowCaption;
    spec.owner = owner;
    spec.style = plat::WS_POPUP;
    state.window = plat::create_window(spec, [](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
        return API_Server_Message(m, w, l);
    });
    if (!state.window)
        return 0;
    // A fresh area is all zero bytes, the texts and the reserved fields included; an area another program
    // made first keeps what it holds. When none can be had, the text messages are refused.
    if (!state.map)
        state.map = plat::SharedMemory::open(map_name, kApiMapSize);
    plat::accept_remote_messages(state.window);
    return state.window;
}

void Destroy_API_Server()
{
    auto& state = api();
    if (state.window)
        plat::destroy_window(state.window);
    state.window = 0;
}

plat::Hwnd API_Server_Window()
{
    return api().window;
}

bool API_Map_Open()
{
    return api().map != nullptr;
}

void reset_message_api()
{
    Destroy_API_Server();
    api().map.reset();
}

}  // namespace qx
