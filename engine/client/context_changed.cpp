/*
 * Each report of a new foreground (top) window and focus window, given with a reason, ends in
 * Context_Changed, which drops repeats, reapplies the top and focus client contexts and then calls
 * only the engine services the change needs. File-local state in tracking() keeps the last reason
 * and windows, whether a report has passed the filter, the active layout, and whether an
 * arrangement was put off while the main window was minimized. Snapshots from current_settings,
 * taken before and after the contexts are applied, are compared with each other and with the
 * reason to choose which of the stations, docking, indicators and glossary views are refreshed.
 */
#include "engine/client/context_changed.h"

#include "core/preferences.h"
#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/engine_services.h"
#include "engine/keys/key_hooks.h"
#include "engine/trace.h"
#include "platform/desktop/desktop.h"
#include "platform/window/window.h"

#include <cstdio>

namespace qx {

namespace {

constexpr plat::MessageId kTraceOwnTool = 0x812C;
constexpr plat::MessageId kTraceShell = 0x8136;
constexpr plat::MessageId kTraceHidden = 0x8140;
constexpr plat::MessageId kTraceContext = 0x8190;

// `started` is true once a report has passed the filter and is cleared again by a hidden client;
// `last_reason` is stored even for reports dropped as repeats.
struct ContextTracking {
    bool started = false;
    int last_reason = 0;
    plat::Hwnd last_top = 0;
    plat::Hwnd last_focus = 0;
    plat::Hwnd last_focus_root = 0;
    bool arrangement_pending = false;
    ActiveLayout layout;
};

// One static instance for the process; reset_context_tracking replaces it as a whole, active
// layout included.
ContextTracking& tracking()
{
    static ContextTracking t;
    return t;
}

// What a change is compared against: the settings in force before it.
struct ClientSettings {
    ActiveLayout layout;
    plat::Hwnd top = 0;
    int glossary = 0;
    bool docking = false, linking = false, caps = false, spacing = false;
};

// Caps and spacing count as on only when both the general preference and the client's flag are on;
// the glossary number is 0 when no service provides it.
ClientSettings current_settings()
{
    ClientSettings s;
    s.layout = tracking().layout;
    s.top = tracking().last_top;
    const auto& number = engine_services().current_glossary_number;
    s.glossary = number ? number() : 0;
    s.docking = Client_Flag(ClientPref::AutomaticDocking);
    s.linking = Client_Flag(ClientPref::ActivateLinking);
    s.caps = preferences().auto_capitals && Client_Flag(ClientPref::EnableCaps);
    s.spacing = preferences().auto_spaces && Client_Flag(ClientPref::EnableSpacing);
    return s;
}

// A client value outside its range yields the general one, e.g. in_range(0, 1, 4, 2) gives 2,
// while in_range(3, 1, 4, 2) gives 3.
int in_range(int value, int low, int high, int general)
{
    return value >= low && value <= high ? value : general;
}

// 1 shows, 2 hides, and any other value (0 included) keeps the general setting.
bool visibility(int value, bool general)
{
    return value == 1 ? true : value == 2 ? false : general;
}

bool any_of(int reason, std::initializer_list<int> reasons)
{
    for (int r : reasons)
        if (r == reason)
            return true;
    return false;
}

}  // namespace

const ActiveLayout& Active_Layout()
{
    return tracking().layout;
}

void Set_Active_Horizontal_Lines(int lines)
{
    tracking().layout.horizontal_lines = lines;
}

void Set_Active_Layout(const ActiveLayout& layout)
{
    tracking().layout = layout;
    auto& p = preferences();
    p.current_alignment = layout.alignment;
    p.current_order = layout.order;
    p.active_words_visible = layout.words_visible;
    p.active_phrases_visible = layout.phrases_visible;
    p.active_glossary_visible = layout.glossary_visible;
}

bool Arrangement_Pending()
{
    return tracking().arrangement_pending;
}

void Apply_Top_Context(plat::Hwnd window)
{
    if (!plat::is_window(window))
        return;
    // The top context is set before the checks below, so that Client_Own_Tool, Client_Shell and
    // Client_Hidden judge the new window; for those windows, and when UseQuillex is off, the
    // active layout keeps its previous values.
    Set_Top_Context(window, plat::window_process(window), plat::window_thread(window));
    if (Client_Own_Tool() || Client_Shell() || Client_Hidden())
        return;
    if (!Client_Flag(ClientPref::UseQuillex)) {
        Unlink_Client();
        return;
    }
    auto& p = preferences();
    ActiveLayout& a = tracking().layout;
    a.alignment = in_range(Client_Value(ClientPref::AdvisoryAlignment), 1, 4, p.advisories_alignment);
    a.order = in_range(Client_Value(ClientPref::AdvisoryOrder), 1, 6, p.advisories_order);
    a.words_visible = visibility(Client_Value(ClientPref::WordAdvisoryVisibility), p.words_visible);
    a.phrases_visible = visibility(Client_Value(ClientPref::PhraseAdvisoryVisibility), p.phrases_visible);
    a.glossary_visible = visibility(Client_Value(ClientPref::GlossaryAdvisoryVisibility), p.glossary_visible);
    a.horizontal_lines = in_range(Client_Value(ClientPref::HorNbAdvisoryLines), 1, 20, p.horizontal_lines);
    a.word_lines = in_range(Client_Value(ClientPref::VerNbWordAdvisoryLines), 1, 20, p.word_lines);
    a.phrase_lines = in_range(Client_Value(ClientPref::VerNbPhraseAdvisoryLines), 1, 20, p.phrase_lines);
    a.glossary_lines = in_range(Client_Value(ClientPref::VerNbGlossaryAdvisoryLines), 1, 20, p.glossary_lines);
    p.current_alignment = a.alignment;
    p.current_order = a.order;
    p.active_words_visible = a.words_visible;
    p.active_phrases_visible = a.phrases_visible;
    p.active_glossary_visible = a.glossary_visible;
}

void Apply_Focus_Context(plat::Hwnd window)
{
    if (Client_Own_Tool() || Client_Shell() || Client_Hidden() || !plat::is_window(window))
        return;
    auto& t = tracking();
    // The previous root and thread are captured before Set_Focus_Context overwrites the focus
    // context; the client is relinked when it is not linked or the focus thread changed, and
    // Link_To_Client is told whether the root window changed.
    const plat::Hwnd previous_root = t.last_focus_root;
    const plat::ThreadId previous_thread = Client_Focus_Context().thread;
    const plat::ThreadId thread = plat::window_thread(window);
    Set_Focus_Context(window, plat::window_process(window), thread);
    t.last_focus_root = plat::root_window(window);
    if (!Client_Flag(ClientPref::UseQuillex)) {
        Unlink_Client();
        return;
    }
    if (Client_Flag(ClientPref::BypassOtherHooks))
        Reinstall_Keyboard_Hook();
    if (!Client_Linked() || thread != previous_thread) {
        Unlink_Client();
        Link_To_Client(t.last_focus_root != previous_root);
    }
    // An empty glossary text leaves the current glossary as it is.
    const std::string glossary = Client_Text(ClientText::Glossary);
    if (!glossary.empty())
        call_service(engine_services().make_glossary_current, glossary);
}

void Check_Linked_Client()
{
    // Only the lower layout has a linked client to lose.
    if (current_layout() == kLowerLayout && Linked_Client_Gone()) {
        Unlink_Client();
        call_service(engine_services().refresh_mini_indicators);
    }
}

void Follow_Client_Docking()
{
    if (current_layout() != kLowerLayout)
        return;
    const auto& s = engine_services();
    // Manual positioning wins over automatic docking; with neither flag, the program's window is
    // only refitted.
    if (Client_Flag(ClientPref::PositionQuillexManually))
        call_service(s.place_at_client_position);
    else if (Client_Flag(ClientPref::AutomaticDocking))
        call_service(s.dock_to_client);
    else
        call_service(s.refit_size);
}

void Context_Changed(int reason, plat::Hwnd top, plat::Hwnd focus)
{
    auto& t = tracking();
    Note_Layout(current_layout());
    // 1. A key typed in the same client, or the foreground report after a dialog, may repeat the last report.
    const bool possible_repeat =
        t.started && (reason == kReasonKeyTyped ||
                      (reason == kReasonForeground &&
                       (t.last_reason == kReasonOptionsClosed || t.last_reason == kReasonAdvisoryLines)));
    t.last_reason = reason;
    // A report is dropped only when both windows match the last ones.
    if (possible_repeat && top == t.last_top && focus == t.last_focus)
        return;
    t.started = true;
    Publish_Hot_Keys();

    // 2, 3.
    const ClientSettings before = current_settings();
    const bool top_changed = top != t.last_top;
    // On a possible repeat, only the context whose window changed is applied again.
    if (!(possible_repeat && !top_changed))
        Apply_Top_Context(top);
    if (!(possible_repeat && focus == t.last_focus))
        Apply_Focus_Context(focus);
    t.last_top = top;
    t.last_focus = focus;

    // 4. Windows the program does not serve.
    const auto tw = static_cast<plat::WParam>(top);
    const auto fw = static_cast<plat::LParam>(focus);
    if (Client_Own_Tool()) {
        Post_Trace(kTraceOwnTool, tw, fw);
        Check_Linked_Client();
        return;
    }
    if (Client_Shell()) {
        Post_Trace(kTraceShell, tw, fw);
        Check_Linked_Client();
        return;
    }
    if (Client_Hidden()) {
        Post_Trace(kTraceHidden, tw, fw);
        Check_Linked_Client();
        // Clearing `started` keeps the next report from being treated as a repeat of this one.
        t.started = false;
        return;
    }

    // 5.
    Post_Trace(kTraceContext + 10 * static_cast<plat::MessageId>(reason - 1), tw, fw);
    const auto& s = engine_services();
    // A new foreground window or a click drops the typing state, since what was typed no longer
    // belongs to the place being typed in.
    if (top_changed || reason == kReasonMouseClick) {
        if (Key_Trace_On()) {
            char line[96];
            std::snprintf(line, sizeof line, "%s (window 0x%lx): the typing state goes",
                          reason == kReasonMouseClick ? "a click" : "the client changed",
                          static_cast<unsigned long>(top));
            Trace_Key(line);
        }
        call_service(s.reset_typing_state);
    }

    // 6. The windows follow as far as the change asks.
    if (main_window_minimized()) {
        // While minimized nothing is arranged; the next report that gets here finds the flag set,
        // and every refresh condition below then holds.
        t.arrangement_pending = true;
        return;
    }
    const bool p = t.arrangement_pending;
    const ClientSettings after = current_settings();
    const ActiveLayout& a = before.layout;
    const ActiveLayout& b = after.layout;
    const bool layout_changed = !(a == b);
    // The reason numbers are the ContextReason values: 3 lower layout, 4 full screen, 5 options
    // closed, 6 advisory lines, 7 link request.
    if (p || any_of(reason, {3, 4, 5, 6, 7}) || layout_changed)
        call_service(s.arrange_stations);
    if (Client_Flag(ClientPref::UseQuillex) && (p || any_of(reason, {1, 3, 5, 6, 7}) || top_changed))
        Follow_Client_Docking();
    const bool lower = current_layout() == kLowerLayout;
    if (lower && (p || any_of(reason, {1, 3, 5, 7}) || top_changed || before.docking != after.docking ||
                  before.linking != after.linking || before.caps != after.caps || before.spacing != after.spacing))
        call_service(s.refresh_mini_indicators);
    if (!lower && (p || any_of(reason, {4, 5, 7})))
        call_service(s.refresh_maxi_indicators);
    if (p || any_of(reason, {3, 4, 5, 6, 7}) || a.glossary_visible != b.glossary_visible ||
        a.horizontal_lines != b.horizontal_lines || a.glossary_lines != b.glossary_lines ||
        before.glossary != after.glossary)
        call_service(s.refresh_glossary_views);
    // The postponed arrangement is cleared only after a full run through step 6.
    t.arrangement_pending = false;
}

void reset_context_tracking()
{
    tracking() = ContextTracking{};
}

}  // namespace qx
