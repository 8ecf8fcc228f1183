/*
 * Keeps the tip-of-the-day logic apart from widgets. TTip_Form reads the tip numbered by the
 * last_tip preference from the tips file, wraps it in the rich-text heading, advances and saves
 * last_tip, and calls on_tip so a view can redraw. Show_Tip_Of_Day runs FormCreate, FormShow, the
 * installed runner and then FormClose on a form owned by the main window. Next, right presses, the
 * check box and F1 reach the form through its handlers.
 */
#include "windows/tools/tip_of_day.h"

#include "core/hints/hint_pauses.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "engine/engine_services.h"
#include "platform/files/files.h"
#include "platform/input/vk.h"
#include "platform/settings/profile.h"
#include "windows/tools/help_commands.h"
#include "windows/program/main_form.h"
#include "windows/program/window_services.h"

#include <cctype>

namespace qx {

namespace {

TipRunner& runner()
{
    // A function-local static is built on first use, so Set_Tip_Runner can run before or after
    // other static set-up.
    static TipRunner r;
    return r;
}

// Case-insensitive check of the first four characters: "THIS is the last tip." and "Thistle" both
// count, while "Thi" and "the" do not.
bool begins_with_this(const std::string& text)
{
    static const char kThis[] = "this";
    if (text.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != kThis[i])
            return false;
    return true;
}

void keep_in_range(int& number)
{
    // Only 1 to kLastTipNumber survives. For example, 0 and 201 become 1, while 200 stays.
    if (number < 1 || number > kLastTipNumber)
        number = 1;
}

}  // namespace

std::string Tips_File()
{
    const std::string& folder = installation().Program_Folder;
    return (folder.empty() ? plat::program_folder() : folder) + "/" + kTipsFileName;
}

void TTip_Form::FormCreate() { Set_Long_Hint_Pauses(); }

void TTip_Form::FormShow()
{
    show_tips_ = preferences().tips_du_jour;
    Show_Tip();
}

void TTip_Form::FormClose() { Restore_Hint_Pauses(); }

void TTip_Form::Show_Tip()
{
    Preferences& p = preferences();
    // A number no tip has (the 0 of a fresh installation, one past the last) starts the tips again at the first,
    // rather than showing the fallback under a number nobody can look up.
    shown_number_ = p.last_tip;
    keep_in_range(shown_number_);
    // The key is "tip" followed by the number, such as "tip7"; a missing key gives kDefaultTip.
    tip_text_ = plat::get_profile_string(Tips_File(), kTipsSection, "tip" + std::to_string(shown_number_),
                                         kDefaultTip, kTipLimit + 1);
    // A key present with an empty value also falls back to the default tip.
    if (tip_text_.empty())
        tip_text_ = kDefaultTip;
    rtf_ = std::string(kTipHeading) + tip_text_ + " }";
    // Advance.
    p.last_tip = begins_with_this(tip_text_) ? 1 : shown_number_ + 1;
    keep_in_range(p.last_tip);
    Write_Tip_Prefs();
    // On the first call from FormShow no view has set on_tip yet, so it is empty; the view then
    // draws the tip itself.
    if (on_tip)
        on_tip();
}

void TTip_Form::Next_button_Click() { Show_Tip(); }

void TTip_Form::Next_buttonMouseDown(bool right_button, bool shift)
{
    if (!right_button)
        return;
    Preferences& p = preferences();
    if (shift)
        p.last_tip = 1;
    else if (p.last_tip > 2)
        p.last_tip -= 2;
    keep_in_range(p.last_tip);
    Write_Tip_Prefs();
    Show_Tip();
}

void TTip_Form::ShowTips_CheckBox_Click(bool checked)
{
    // The form's flag and the preference change together and are saved at once.
    show_tips_ = checked;
    preferences().tips_du_jour = checked;
    Write_Tip_Prefs();
}

void TTip_Form::Form_F1_KeyDown(int vk)
{
    if (vk == plat::kVkF1)
        call_service(window_services().help_topic, kHelpTipOfDay);
}

void Set_Tip_Runner(TipRunner r) { runner() = std::move(r); }

void Show_Tip_Of_Day()
{
    // Nothing to show a tip on: no tip is taken either.
    if (!runner())
        return;
    TTip_Form form(engine_services().main_window);
    form.FormCreate();
    form.FormShow();
    runner()(form);
    form.FormClose();
}

int Cmd_Tip_Of_Day()
{
    Show_Tip_Of_Day();
    Return_Focus();
    return -1;
}

}  // namespace qx
