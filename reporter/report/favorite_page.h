#pragma once
// The favourite page of the report wizard ("Favorite Selection"): which report, under which button caption,
// one of the six favourite slots of Reporter.ini [FAVORITES] holds.
//
// Contract:
// - The page keeps its own copy of [FAVORITES] as "key=value" entries, read at `Load` and after a report was
//   deleted (`Reload`).
// - `Show_Slot(n)` puts the slot's stored report and caption into the two edits.
// - `Set_Button` writes both edits to the slot's keys (also when empty), updates the copy and sends
//   0x1975 to the main window (when one is set). The caption keeps at most 10 characters.
// - `Reload` reads the entries again after a deletion cleared slots; when they changed, the slot is shown again
//   and 0x1975 is sent.
#include "platform/window/messages.h"

#include <string>
#include <vector>

namespace qx {

class TFavorite_form {
public:
    const std::string& heading() const { return heading_; }

    void Load();
    void Reload();
    void Set_Main_Window(plat::Hwnd main_window) { main_window_ = main_window; }

    void Show_Slot(int slot);
    int slot() const { return slot_; }
    const std::string& report_text() const { return report_; }
    const std::string& caption_text() const { return caption_; }
    void Set_Report_Text(std::string text) { report_ = std::move(text); }
    void Set_Caption_Text(std::string text);
    void Set_Button();

    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::string Entry_Value(const std::string& key) const;
    void Set_Entry(const std::string& key, const std::string& value);
    void Notify_Main_Window() const;

    std::string heading_ = "Favorite Selection";
    std::vector<std::string> entries_;
    int slot_ = 1;
    std::string report_;
    std::string caption_;
    plat::Hwnd main_window_ = 0;
};

}  // namespace qx
