#pragma once
// The client configurator: the per-client preferences of the application in front (UserPref.ini) and, on a
// hidden technical page, how text is delivered to its focused window (TechPref.ini). Every change is written at
// once and applied at once; Cancel takes back what the dialog wrote, and only that. While it is open
// the dialog follows the client context: another application coming forward refills it.
//
// Contract:
// - One instance at most: `Show_Client_Configurator` brings an open one forward. The form has a window of the
//   layer of class "QuillexClientConfigurator" that subscribes to the client context (0x8001 top, 0x8002
//   focus) while the form is open; each message refills its part, without running any change handler.
// - The controls are plain state here; a view (windows/qt/client_configurator_view.h) shows them, passes the
//   user's changes to the handlers and redraws on `on_filled`. Indexes of combo boxes are item indexes.
// - Each change writes its key with the explicit names of the contexts the form shows, then applies: a top
//   window that still exists is restored when minimised and Context_Changed(7, top, focus) runs; a vanished
//   one is neither restored nor applied.
// - At opening a copy of each settings file is written beside it with the extension ".old" for the user; one
//   that could not be made is not reported, and Cancel never reads it back. Both files are shared (another
//   user's quillex, the message API's link and unlink write them while the dialog is open), so Cancel after a
//   change puts back only the keys the dialog wrote, through the locked settings write (profile.h,
//   `ProfileUndo`): each to its line before the dialog's first write of it, a key it added removed (with a
//   section and a file it made, when nothing else is left in them); a key someone else wrote since keeps
//   their value. A file that could not be written back shows a box naming the file.
// - Main thread only. The Qt view is installed with `Set_Client_Configurator_Runner`; without a runner the
//   form is made, filled and closed again.
#include "engine/client/client_context.h"
#include "platform/settings/profile.h"
#include "platform/window/messages.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qx {

constexpr const char* kClientConfiguratorClass = "QuillexClientConfigurator";
constexpr unsigned kStrUseQuillexHint = 3000;
constexpr const char* kTechnicalHintPrefix = "Technical settings for window of class: ";

// The appearance combo boxes, top to bottom.
enum class AppearanceCombo { alignment, order, word_visibility, phrase_visibility, glossary_visibility,
                             horizontal_lines, word_lines, phrase_lines, glossary_lines };
constexpr int kAppearanceCount = 9;
// The technical combo boxes, top to bottom.
enum class TechnicalCombo { send_one_by_one, post_backspace, post_tab, post_return, post_other, command_text,
                            paste, level, throttle };
constexpr int kTechnicalCount = 9;

struct ComboSpec {
    const char* label;
    ClientPref pref;
    unsigned hint;  // 0: none
    std::vector<std::string> items;
};
const ComboSpec& Appearance_Spec(AppearanceCombo combo);
const ComboSpec& Technical_Spec(TechnicalCombo combo);

struct CheckState {
    bool checked = false;
    bool enabled = true;
};

struct ComboState {
    std::vector<std::string> items;
    int index = -1;
};

// What one context of the form shows.
struct ConfiguredWindow {
    ClientWindow window;
    std::string title;  // the top window's
    std::string path;   // the executable's full path
};

class TClientConfigForm {
public:
    explicit TClientConfigForm(plat::Hwnd owner);
    ~TClientConfigForm();
    TClientConfigForm(const TClientConfigForm&) = delete;
    TClientConfigForm& operator=(const TClientConfigForm&) = delete;

    // Creation: backups, the user page, the subscription, then both parts filled.
    void FormCreate();
    // Closing: unsubscribes, forgets the open instance, stops refilling, drops the window.
    void FormClose();

    plat::Hwnd handle() const { return handle_; }
    plat::Hwnd owner() const { return owner_; }
    plat::LResult Window_Proc(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam, plat::LParam lparam);

    // Filling (also on 0x8001 and 0x8002 while live).
    void Fill_Top_Part();
    void Fill_Focus_Part();
    void Update_Panels();

    // Change handlers: what the user did to a control.
    void useQuillexCheckBoxClick(bool checked);
    void quillexFollowsApplicationCheckBoxClick(bool checked);
    void automaticDockingCheckBoxClick(bool checked);
    void Appearance_Change(AppearanceCombo combo, int index);
    void suspendLinkingCheckBoxClick(bool checked);
    void disableCapitalizationCheckBoxClick(bool checked);
    void disableSpacingCheckBoxClick(bool checked);
    void disableControlSpaceCheckBoxClick(bool checked);
    void Technical_Change(TechnicalCombo combo, int index);

    // Actions and buttons. The key actions answer true when the key is theirs.
    bool Action_Key(int vk, bool ctrl, bool alt, bool shift);
    void showUserPanelAction();
    void showTechnicalPanelAction();
    void helpAction();
    void okButtonClick();
    void cancelButtonClick();

    // What the controls show.
    const ConfiguredWindow& top() const { return top_; }
    const ConfiguredWindow& focus() const { return focus_; }
    CheckState use_quillex;
    CheckState follows;
    CheckState docking;
    std::array<ComboState, kAppearanceCount> appearance;
    CheckState suspend_linking;
    CheckState disable_caps;
    CheckState disable_spacing;
    CheckState disable_ctrl_space;
    std::array<ComboState, kTechnicalCount> technical;
    bool positioning_visible = true;
    bool appearance_visible = true;
    bool linking_visible = true;
    bool focus_panel_visible = false;
    bool tabs_visible = false;
    bool technical_page = false;  // false: the user page is shown
    std::string technical_hint() const { return kTechnicalHintPrefix + focus_.window.class_name; }

    bool user_changed() const { return user_changed_; }
    bool technical_changed() const { return technical_changed_; }
    bool live() const { return live_; }
    // The dialog ended (OK or Cancel); the view closes.
    bool closed() const { return closed_; }

    // The view: redraw everything after a fill; bring the window forward; close it.
    std::function<void()> on_filled;
    std::function<void()> on_bring_forward;
    std::function<void()> on_close;

private:
    ClientNames names() const;
    void write_top(ClientPref pref, int value);
    void write_focus(ClientPref pref, int value, bool technical);
    void apply();
    void close_with(bool restore);
    static void keep_old_copy(const std::string& path);

    plat::Hwnd owner_;
    plat::Hwnd handle_ = 0;
    ConfiguredWindow top_;
    ConfiguredWindow focus_;
    plat::ProfileUndo undo_;  // every write of the dialog, for Cancel
    bool user_changed_ = false;
    bool technical_changed_ = false;
    bool live_ = false;
    bool closed_ = false;
};

// The open form, or null.
TClientConfigForm* Open_Client_Configurator();

using ClientConfiguratorRunner = std::function<void(TClientConfigForm& form)>;
void Set_Client_Configurator_Runner(ClientConfiguratorRunner runner);

// Brings the open form forward, or makes one and shows it modally with long hint pauses.
void Show_Client_Configurator(plat::Hwnd owner);
// The command: when the client context has a top window, the form owned by the main window; then the focus
// goes back. -1.
int Cmd_Client_Config();

}  // namespace qx
