/*
 * Backs the per-client configuration dialog: a TClientConfigForm holds the state of every control,
 * and a runner installed by the view shows it modally and calls its change handlers. FormCreate
 * keeps ".old" copies of both settings files, subscribes the form's window to client context
 * messages and fills both parts; each later message refills its part while the form is live. Every
 * change handler stores the control's state and writes one key through write_top or write_focus,
 * which log it in undo_; apply then re-runs the context change for the top window. A file-local
 * state holds the one open form and the runner.
 */
#include "windows/tools/client_configurator.h"

#include "core/hints/hint_pauses.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/input/vk.h"
#include "platform/text/screen_text.h"
#include "platform/window/window.h"
#include "windows/tools/help_commands.h"
#include "windows/program/main_form.h"
#include "windows/program/window_services.h"

#include <cstdlib>
#include <optional>
#include <strings.h>

namespace qx {

namespace {

constexpr const char* kCaption = "Client Configurator";

// Shared by every form: open points at the form between FormCreate and FormClose, which lets
// Show_Client_Configurator bring it forward instead of making a second one.
struct ConfiguratorState {
    TClientConfigForm* open = nullptr;
    ClientConfiguratorRunner runner;
};

ConfiguratorState& state()
{
    static ConfiguratorState s;
    return s;
}

std::vector<std::string> numbers(std::initializer_list<int> values)
{
    std::vector<std::string> out;
    for (int v : values)
        out.push_back(std::to_string(v));
    return out;
}

// "default" sits at index 0, then "1" to "20" at the index equal to their number, so a stored line
// count is its own index.
std::vector<std::string> line_items()
{
    std::vector<std::string> out{"default"};
    for (int i = 1; i <= 20; ++i)
        out.push_back(std::to_string(i));
    return out;
}

const std::vector<std::string> kVisibility{"default", "yes", "no"};

// Entries follow AppearanceCombo's order, and the stored value of each is the item index itself,
// so item order is value order.
const std::array<ComboSpec, kAppearanceCount> kAppearance{{
    {"Advisory Alignment:", ClientPref::AdvisoryAlignment, 3030, {"default", "top", "bottom", "left", "right"}},
    {"Advisory Order:", ClientPref::AdvisoryOrder, 3040, {"default", "PWG", "PGW", "WPG", "WGP", "GPW", "GWP"}},
    {"Word Advisory Visibility:", ClientPref::WordAdvisoryVisibility, 3050, kVisibility},
    {"Phrase Advisory Visibility:", ClientPref::PhraseAdvisoryVisibility, 3060, kVisibility},
    {"Glossary List Visibility:", ClientPref::GlossaryAdvisoryVisibility, 3070, kVisibility},
    {"Horizontal Advisory Lines:", ClientPref::HorNbAdvisoryLines, 3080, line_items()},
    {"Vertical Word Advisory Lines:", ClientPref::VerNbWordAdvisoryLines, 3090, line_items()},
    {"Vertical Phrase Advisory Lines:", ClientPref::VerNbPhraseAdvisoryLines, 3100, line_items()},
    {"Vertical Glossary List Lines:", ClientPref::VerNbGlossaryAdvisoryLines, 3110, line_items()},
}};

// Entries follow TechnicalCombo's order; Level and Throttle store the number their item shows,
// every other combo stores its item index plus one, so "Paste:" item "1" at index 0 stores 1.
const std::array<ComboSpec, kTechnicalCount> kTechnical{{
    {"Send one by one:", ClientPref::SendOneByOneMethod, 0, numbers({1, 2, 3})},
    {"Post backspace:", ClientPref::PostBackspaceMethod, 0, numbers({1, 2, 3, 4, 5})},
    {"Post tab:", ClientPref::PostTabMethod, 0, numbers({1, 2, 3, 4, 5})},
    {"Post return:", ClientPref::PostReturnMethod, 0, numbers({1, 2, 3, 4, 5})},
    {"Post other:", ClientPref::PostOtherCharacterMethod, 0, numbers({1, 2})},
    {"Command text:", ClientPref::SendCommandTextMethod, 0, numbers({1, 2, 3})},
    {"Paste:", ClientPref::PasteMethod, 0, numbers({1, 2})},
    {"Level:", ClientPref::CopyPasteLevel, 0, numbers({0, 16, 32, 64, 128, 256, 512, 1024, 16384})},
    {"Throttle:", ClientPref::Throttle, 0,
     numbers({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 250, 300})},
}};

// The technical combo boxes whose text is the value (the others select value - 1).
bool holds_values(TechnicalCombo combo) { return combo == TechnicalCombo::level || combo == TechnicalCombo::throttle; }

// Selects the item whose text is the value; a value without one gets an item of its own, in number order.
void select_value(ComboState& combo, int value)
{
    const std::string text = std::to_string(value);
    for (std::size_t i = 0; i < combo.items.size(); ++i) {
        if (combo.items[i] == text) {
            combo.index = static_cast<int>(i);
            return;
        }
    }
    // Items are in ascending number order, so the new one goes before the first larger number:
    // Throttle value 45 lands at index 5, just before "50".
    std::size_t at = 0;
    while (at < combo.items.size() && std::atoi(combo.items[at].c_str()) <= value)
        ++at;
    // The item stays in this form's list, so a later fill with the same value finds it by its
    // text.
    combo.items.insert(combo.items.begin() + static_cast<std::ptrdiff_t>(at), text);
    combo.index = static_cast<int>(at);
}

// Swaps the part from the last dot for ".old", or appends ".old" when no dot follows the last
// slash: "/a/UserPref.ini" gives "/a/UserPref.old", "/a.b/c" gives "/a.b/c.old".
std::string old_copy_path(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_extension ? path.substr(0, dot) : path) + ".old";
}

}  // namespace

const ComboSpec& Appearance_Spec(AppearanceCombo combo) { return kAppearance[static_cast<int>(combo)]; }
const ComboSpec& Technical_Spec(TechnicalCombo combo) { return kTechnical[static_cast<int>(combo)]; }

// Each form copies the item lists, since select_value may add items to its technical ones.
TClientConfigForm::TClientConfigForm(plat::Hwnd owner) : owner_(owner)
{
    for (int i = 0; i < kAppearanceCount; ++i)
        appearance[i].items = kAppearance[i].items;
    for (int i = 0; i < kTechnicalCount; ++i)
        technical[i].items = kTechnical[i].items;
}

// Closing here as well keeps the subscription, the window and the shared open pointer from
// outliving the form.
TClientConfigForm::~TClientConfigForm()
{
    if (live_ || handle_)
        FormClose();
}

// A file that cannot be read gets no copy, and nothing is reported.
void TClientConfigForm::keep_old_copy(const std::string& path)
{
    // The user's own copy beside the file, to compare or to go back to by hand; Cancel never reads it back: the
    // file is shared with other programs, and the copy would take back what they wrote since.
    if (const std::optional<std::string> bytes = plat::read_whole_file(path))
        plat::replace_file_atomically(old_copy_path(path), *bytes);
}

void TClientConfigForm::FormCreate()
{
    plat::WindowSpec spec;
    spec.class_name = kClientConfiguratorClass;
    spec.title = kCaption;
    spec.owner = owner_;
    // The procedure captures this, so the form must stay at one address while its window exists.
    handle_ = plat::create_window(spec, [this](plat::Hwnd h, plat::MessageId m, plat::WParam w, plat::LParam l) {
        return Window_Proc(h, m, w, l);
    });
    state().open = this;
    live_ = true;
    // Reset at each opening, so Cancel considers only what this opening wrote.
    user_changed_ = false;
    technical_changed_ = false;
    // Taken before any write of the dialog, so the copies hold the files as they were at opening.
    keep_old_copy(installation().UserPref_Ini);
    keep_old_copy(installation().TechPref_Ini);
    tabs_visible = false;
    technical_page = false;
    // From here on, top and focus context messages reach Window_Proc and refill the parts.
    Subscribe_Client_Context(handle_, kTopContextChanged, kFocusContextChanged);
    // Top goes first: Fill_Focus_Part compares the focus executable with top_'s to decide whether
    // the focus panel shows.
    Fill_Top_Part();
    Fill_Focus_Part();
}

void TClientConfigForm::FormClose()
{
    // Guarded so that a repeated call neither unsubscribes nor destroys a second time.
    if (handle_) {
        Unsubscribe_Client_Context(handle_);
        plat::destroy_window(handle_);
        handle_ = 0;
    }
    if (state().open == this)
        state().open = nullptr;
    live_ = false;
}

plat::LResult TClientConfigForm::Window_Proc(plat::Hwnd, plat::MessageId message, plat::WParam, plat::LParam)
{
    // Messages arriving after close, with live_ false, refill nothing; every message answers 0.
    if (message == kTopContextChanged && live_)
        Fill_Top_Part();
    else if (message == kFocusContextChanged && live_)
        Fill_Focus_Part();
    return 0;
}

void TClientConfigForm::Fill_Top_Part()
{
    top_.window = Client_Top_Context();
    top_.title = plat::window_text(top_.window.window);
    top_.path.clear();
    Get_Process_Exe_Path(top_.window.process, top_.window.thread, top_.path);
    use_quillex.checked = Client_Flag(ClientPref::UseQuillex);
    // The box shows the inverse of PositionQuillexManually, and its handler writes the inverse
    // back: following the application stores 0.
    follows.checked = !Client_Flag(ClientPref::PositionQuillexManually);
    docking.checked = Client_Flag(ClientPref::AutomaticDocking);
    for (int i = 0; i < kAppearanceCount; ++i) {
        const int value = Client_Value(kAppearance[i].pref);
        // Values without an item of their own mean the general setting, as "default" does.
        appearance[i].index = value >= 0 && value < static_cast<int>(appearance[i].items.size()) ? value : 0;
    }
    // Runs after the checks are read, since which panels show and whether docking is enabled
    // depend on them.
    Update_Panels();
    if (on_filled)
        on_filled();
}

void TClientConfigForm::Update_Panels()
{
    // Outside the lower layout the use box is disabled and appearance alone shows; in it, all
    // three panels follow the use box.
    if (current_layout() != kLowerLayout) {
        use_quillex.enabled = false;
        positioning_visible = false;
        linking_visible = false;
        appearance_visible = true;
    } else {
        use_quillex.enabled = true;
        positioning_visible = appearance_visible = linking_visible = use_quillex.checked;
    }
    docking.enabled = follows.checked;
    // The capitalisation and spacing boxes can be changed only while the general automatic
    // capitals and spaces preferences are on.
    disable_caps.enabled = preferences().auto_capitals;
    disable_spacing.enabled = preferences().auto_spaces;
}

void TClientConfigForm::Fill_Focus_Part()
{
    focus_.window = Client_Focus_Context();
    focus_.title = plat::window_text(focus_.window.window);
    focus_.path.clear();
    Get_Process_Exe_Path(focus_.window.process, focus_.window.thread, focus_.path);
    // Shown only when the focus window belongs to another executable than the top one, compared
    // without case, so "APP.EXE" and "app.exe" count as the same.
    focus_panel_visible = strcasecmp(focus_.window.exe.c_str(), top_.window.exe.c_str()) != 0;
    suspend_linking.checked = !Client_Flag(ClientPref::ActivateLinking);
    const Preferences& p = preferences();
    // With automatic spaces off in general the box shows unchecked and disabled, whatever the
    // client key holds; capitals work the same way.
    disable_spacing = p.auto_spaces ? CheckState{!Client_Flag(ClientPref::EnableSpacing), true} : CheckState{false, false};
    disable_caps = p.auto_capitals ? CheckState{!Client_Flag(ClientPref::EnableCaps), true} : CheckState{false, false};
    disable_ctrl_space.checked = !Client_Flag(ClientPref::EnableCtrlSpace);
    for (int i = 0; i < kTechnicalCount; ++i) {
        const int value = Client_Value(kTechnical[i].pref);
        if (holds_values(static_cast<TechnicalCombo>(i))) {
            select_value(technical[i], value);
        } else {
            // Stored values start at 1, and one without an item selects nothing: Paste value 3
            // gives index 2, beyond its two items, so -1.
            const int index = value - 1;
            technical[i].index = index >= 0 && index < static_cast<int>(technical[i].items.size()) ? index : -1;
        }
    }
    if (on_filled)
        on_filled();
}

ClientNames TClientConfigForm::names() const
{
    // The names of the contexts last filled, so a write goes to the windows the dialog shows.
    return ClientNames{top_.window.exe, top_.window.class_name, focus_.window.exe, focus_.window.class_name};
}

void TClientConfigForm::write_top(ClientPref pref, int value)
{
    user_changed_ = true;
    // Logged in undo_, so Cancel can put this key back.
    Write_Client_Pref(pref, names(), value, undo_);
    apply();
}

void TClientConfigForm::write_focus(ClientPref pref, int value, bool is_technical)
{
    (is_technical ? technical_changed_ : user_changed_) = true;
    Write_Client_Pref(pref, names(), value, undo_);
    apply();
}

void TClientConfigForm::apply()
{
    const plat::Hwnd top = top_.window.window;
    // A missing or vanished top window is neither restored nor sent the change.
    if (!top || !plat::is_window(top))
        return;
    if (plat::is_iconic(top))
        plat::show_window(top, plat::SW_RESTORE);
    Context_Changed(kReasonLinkRequest, top, focus_.window.window);
}

void TClientConfigForm::useQuillexCheckBoxClick(bool checked)
{
    use_quillex.checked = checked;
    Update_Panels();
    write_top(ClientPref::UseQuillex, checked ? 1 : 0);
}

void TClientConfigForm::quillexFollowsApplicationCheckBoxClick(bool checked)
{
    follows.checked = checked;
    Update_Panels();
    write_top(ClientPref::PositionQuillexManually, checked ? 0 : 1);
}

void TClientConfigForm::automaticDockingCheckBoxClick(bool checked)
{
    docking.checked = checked;
    write_top(ClientPref::AutomaticDocking, checked ? 1 : 0);
}

void TClientConfigForm::Appearance_Change(AppearanceCombo combo, int index)
{
    const int i = static_cast<int>(combo);
    // An index outside the list writes nothing.
    if (index < 0 || index >= static_cast<int>(appearance[i].items.size()))
        return;
    appearance[i].index = index;
    write_top(kAppearance[i].pref, index);
}

void TClientConfigForm::suspendLinkingCheckBoxClick(bool checked)
{
    suspend_linking.checked = checked;
    // Checked means suspended, so ActivateLinking gets 0; the three disable boxes below store
    // their enable key in the same inverted way.
    write_focus(ClientPref::ActivateLinking, checked ? 0 : 1, false);
}

void TClientConfigForm::disableCapitalizationCheckBoxClick(bool checked)
{
    disable_caps.checked = checked;
    write_focus(ClientPref::EnableCaps, checked ? 0 : 1, false);
}

void TClientConfigForm::disableSpacingCheckBoxClick(bool checked)
{
    disable_spacing.checked = checked;
    write_focus(ClientPref::EnableSpacing, checked ? 0 : 1, false);
}

void TClientConfigForm::disableControlSpaceCheckBoxClick(bool checked)
{
    disable_ctrl_space.checked = checked;
    write_focus(ClientPref::EnableCtrlSpace, checked ? 0 : 1, false);
}

void TClientConfigForm::Technical_Change(TechnicalCombo combo, int index)
{
    const int i = static_cast<int>(combo);
    if (index < 0 || index >= static_cast<int>(technical[i].items.size()))
        return;
    technical[i].index = index;
    // Writes the number the item shows: Paste item "2" stores 2, Throttle item "150" stores 150.
    write_focus(kTechnical[i].pref, std::atoi(technical[i].items[index].c_str()), true);
}

bool TClientConfigForm::Action_Key(int vk, bool ctrl, bool alt, bool shift)
{
    // F1 with or without Shift, but not with Ctrl or Alt.
    if (vk == plat::kVkF1 && !ctrl && !alt) {
        helpAction();
        return true;
    }
    if (ctrl && alt && !shift && vk == 'U') {
        showUserPanelAction();
        return true;
    }
    // Ctrl+T with exactly one of Alt and Shift: Ctrl+Alt+T or Ctrl+Shift+T, not both and not
    // neither.
    if (ctrl && vk == 'T' && (alt != shift)) {
        showTechnicalPanelAction();
        return true;
    }
    return false;
}

void TClientConfigForm::showUserPanelAction()
{
    tabs_visible = true;
    technical_page = false;
    if (on_filled)
        on_filled();
}

void TClientConfigForm::showTechnicalPanelAction()
{
    tabs_visible = true;
    technical_page = true;
    if (on_filled)
        on_filled();
}

void TClientConfigForm::helpAction() { call_service(window_services().help_topic, kHelpClientConfigurator); }

void TClientConfigForm::okButtonClick() { close_with(false); }

// Without any write, Cancel closes as OK does.
void TClientConfigForm::cancelButtonClick() { close_with(user_changed_ || technical_changed_); }

void TClientConfigForm::close_with(bool put_back)
{
    if (put_back) {
        // Only the keys this dialog wrote go back, each under the settings files' lock: another user's quillex
        // and the message API write the same files meanwhile, and keep what they wrote.
        for (const std::string& path : undo_.put_back())
            plat::message_box(handle_, "The settings file " + plat::shown_name(path) +
                                           " could not be put back as it was when the dialog opened.",
                              kCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        // Applied again after the keys go back, as after each change.
        apply();
    }
    // Only marks the end and tells the view; the window stays until FormClose.
    closed_ = true;
    if (on_close)
        on_close();
}

TClientConfigForm* Open_Client_Configurator() { return state().open; }

void Set_Client_Configurator_Runner(ClientConfiguratorRunner runner) { state().runner = std::move(runner); }

void Show_Client_Configurator(plat::Hwnd owner)
{
    // A second call brings the open form forward rather than making another.
    if (TClientConfigForm* open = state().open) {
        if (open->on_bring_forward)
            open->on_bring_forward();
        else
            plat::bring_window_to_top(open->handle());
        return;
    }
    // Long hint pauses last while the dialog is shown and are restored after the form is
    // destroyed.
    Set_Long_Hint_Pauses();
    {
        // The form lives in this scope only; the runner shows it modally and returns when the view
        // closes, then FormClose drops the window.
        TClientConfigForm form(owner);
        form.FormCreate();
        if (state().runner)
            state().runner(form);
        form.FormClose();
    }
    Restore_Hint_Pauses();
}

int Cmd_Client_Config()
{
    // With no top window in the client context no dialog opens, yet the focus still goes back and
    // -1 is answered.
    if (Client_Top_Context().window != 0)
        Show_Client_Configurator(engine_services().main_window);
    Return_Focus();
    return -1;
}

}  // namespace qx
