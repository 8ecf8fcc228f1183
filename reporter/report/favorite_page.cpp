/*
 * Keeps an in-memory copy of the [FAVORITES] entries as "key=value" strings and edits one
 * favourite slot at a time. Load fills the copy, Show_Slot copies a slot's report and caption from
 * it into the two edit fields, and Set_Button writes both fields to the profile and to the copy,
 * then tells the main window. Reload reads the profile again and redisplays only when the entries
 * differ.
 */
#include "reporter/report/favorite_page.h"

#include "platform/window/message_queue.h"
#include "reporter/journal/journal_record.h"
#include "reporter/report/report_definitions.h"
#include "reporter/reporter_messages.h"

namespace qx {

void TFavorite_form::Load()
{
    entries_ = Read_Favorites();
}

void TFavorite_form::Reload()
{
    // The old copy is kept for the comparison; an unchanged reread returns early and leaves
    // whatever is being typed in the edits.
    std::vector<std::string> before = std::move(entries_);
    Load();
    if (entries_ == before)
        return;
    Show_Slot(slot_);
    Notify_Main_Window();
}

std::string TFavorite_form::Entry_Value(const std::string& key) const
{
    for (const std::string& entry : entries_) {
        const std::size_t equals = entry.find('=');
        // Entries without '=' are skipped and the first key match wins; a key that is absent gives
        // an empty value, so an unused slot shows two empty edits.
        if (equals != std::string::npos && same_text(std::string_view(entry).substr(0, equals), key))
            return entry.substr(equals + 1);
    }
    return {};
}

void TFavorite_form::Set_Entry(const std::string& key, const std::string& value)
{
    for (std::string& entry : entries_) {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos && same_text(std::string_view(entry).substr(0, equals), key)) {
            // The key is rewritten in the spelling passed in, whatever spelling the matched entry
            // had.
            entry = key + "=" + value;
            return;
        }
    }
    entries_.push_back(key + "=" + value);
}

void TFavorite_form::Show_Slot(int slot)
{
    // An out-of-range slot leaves the current slot and both edits as they were.
    if (slot < 1 || slot > kFavoriteSlots)
        return;
    slot_ = slot;
    report_ = Entry_Value(Favorite_Report_Key(slot));
    caption_ = Entry_Value(Favorite_Caption_Key(slot));
}

void TFavorite_form::Set_Caption_Text(std::string text)
{
    if (text.size() > kFavoriteCaptionLength)
        text.resize(kFavoriteCaptionLength);
    caption_ = std::move(text);
}

void TFavorite_form::Set_Button()
{
    Write_Favorite_Key(Favorite_Report_Key(slot_), report_);
    Write_Favorite_Key(Favorite_Caption_Key(slot_), caption_);
    Set_Entry(Favorite_Report_Key(slot_), report_);
    Set_Entry(Favorite_Caption_Key(slot_), caption_);
    Notify_Main_Window();
}

void TFavorite_form::Notify_Main_Window() const
{
    if (main_window_ != 0)
        plat::send_message(main_window_, kMsgFavoritesChanged, 0, 0);
}

}  // namespace qx
