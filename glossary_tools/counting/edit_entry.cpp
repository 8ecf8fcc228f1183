/*
 * Holds the rules of the entry dialog: checking a name, then adding it to or deleting it from a
 * combo reached only through `EntryCombo`. `ChoiceListCombo` keeps a `ChoiceList`'s selected index
 * on the same entry as items are inserted or removed. `Edit_Entry` holds the editor's text, cut to
 * 100 characters. `New` and `Delete` either change the combo and record success, or show a
 * resource box through `refuse`, which records failure. Deleting a configuration also deletes its
 * stored section.
 */
#include "glossary_tools/counting/edit_entry.h"

#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/minidos/message_boxes.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"

#include <algorithm>

namespace qx {

namespace {

constexpr const char* kTemplateExtension = ".rtf";

// What a file name cannot hold, so neither can a name that the lists keep beside their files.
bool invalid_in_name(unsigned char c)
{
    if (c >= 1 && c <= 31)
        return true;
    switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
    case 128: case 129: case 141: case 142: case 143: case 144: case 157: case 158:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::string Entry_Label(NamesList kind)
{
    // The labels are indexed by the `NamesList` value, so their order must follow that enum.
    static const char* const labels[kNamesListKinds] = {"Current Client:", "Current Company:", "Current Typist:",
                                                        "Current Template:", "Current Configuration:"};
    return labels[static_cast<int>(kind)];
}

std::string ChoiceListCombo::text() const
{
    const std::string* selected = list_.selection();
    return selected ? *selected : std::string();
}

int ChoiceListCombo::add(const std::string& name)
{
    // Unsorted lists append. Sorted lists insert after every entry that compares equal without
    // regard to case.
    auto place = list_.items.end();
    if (list_.sorted)
        place = std::upper_bound(list_.items.begin(), list_.items.end(), name,
                                 [](const std::string& a, const std::string& b) { return less_text_no_case(a, b); });
    const int index = static_cast<int>(place - list_.items.begin());
    list_.items.insert(place, name);
    // This keeps the same entry selected. For example, with [a, c] and c selected at 1, adding "b"
    // at 1 moves the selection to 2, still c. A selection of -1 is never shifted.
    if (list_.selected >= index)
        ++list_.selected;
    return index;
}

void ChoiceListCombo::remove(int index)
{
    list_.items.erase(list_.items.begin() + index);
    // Removing the selected entry leaves none selected. Entries after the removed one move down
    // one place.
    if (list_.selected == index)
        list_.selected = -1;
    else if (list_.selected > index)
        --list_.selected;
}

int First_Invalid_Entry_Character(const std::string& name)
{
    // For example, "a:b" answers 1 and " a" answers 0.
    if (name.empty() || name[0] == ' ' || name[0] == '.')
        return 0;
    for (size_t i = 0; i < name.size(); ++i)
        if (invalid_in_name(static_cast<unsigned char>(name[i])))
            return static_cast<int>(i);
    return -1;
}

Edit_Entry::Edit_Entry(EntryCombo& combo, NamesList kind, std::uint32_t owner)
    : combo_(combo), kind_(kind), owner_(owner)
{
    // The editor starts from the combo's shown text, or from an empty text when nothing is
    // selected.
    Set_Text(combo_.text());
}

void Edit_Entry::Set_Text(const std::string& text)
{
    text_ = text.substr(0, kEntryNameLimit);
    // Replacing the text drops any earlier mark of a bad character.
    selection_start_ = 0;
    selection_length_ = 0;
}

bool Edit_Entry::refuse(unsigned text_id)
{
    // The box is shown, failure is recorded, and false is returned, so callers can write `return
    // refuse(...)`.
    Res_Message_Box(owner_, text_id, kStrEntryEditorCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return succeeded_ = false;
}

bool Edit_Entry::check_name()
{
    const int bad = First_Invalid_Entry_Character(text_);
    if (bad < 0)
        return true;
    selection_start_ = bad;
    // The bad character is selected in the editor. An empty name has nothing to select.
    selection_length_ = text_.empty() ? 0 : 1;
    return refuse(kStrEntryInvalidCharacters);
}

bool Edit_Entry::New()
{
    if (!check_name())
        return false;
    if (kind_ == NamesList::templates) {
        // The suffix test is case-sensitive, so "X.RTF" becomes "X.RTF.rtf". The appended text
        // stays in the editor even when a later check refuses the name.
        if (!text_.ends_with(kTemplateExtension))
            text_ += kTemplateExtension;
        // The templates lie in the Log folder, named as the list names them.
        if (!plat::file_exists(installation().Log_Folder + "/" + text_))
            return refuse(kStrEntryNotTemplate);
    }
    // Looked for by the name that would be added, so that "report" does not add a second "report.rtf".
    if (combo_.find(text_) >= 0)
        return refuse(kStrEntryExists);
    // The combo's own `add` decides the position. The answer is used to select the new entry.
    combo_.select(combo_.add(text_));
    return succeeded_ = true;
}

bool Edit_Entry::Delete()
{
    // The entry to delete is named by the editor's text, matched without regard to case.
    const int index = combo_.find(text_);
    if (index < 0)
        return refuse(kStrEntryNotListed);
    if (combo_.count() < 2)
        return refuse(kStrEntryLastOne);
    // The name is copied before the removal, because the configuration's section is deleted under
    // the stored spelling.
    const std::string name = combo_.item(index);
    // The lists and Stats.ini's sections match names without regard to case, so "BASE" is the base too.
    if (kind_ == NamesList::configuration && same_text_no_case(name, kBaseConfig))
        return refuse(kStrEntryBaseConfig);
    combo_.remove(index);
    // Entry 0 is selected as the fallback after a plain list loses an entry.
    combo_.select(0);
    if (kind_ == NamesList::configuration) {
        // The paths are loaded only when the configuration file's path is not yet known. After the
        // section goes, no configuration stays selected.
        if (count_config().Stats_Ini.empty())
            Load_Count_Paths();
        Delete_Count_Config(name);
        combo_.select(-1);
    }
    return succeeded_ = true;
}

}  // namespace qx
