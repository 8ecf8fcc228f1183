#pragma once
// The "Edit Current Entry" dialog's rules: one name added to or deleted from a names list of the statistics
// window (clients, companies, typists, report templates, count configurations). The dialog edits the list's
// combo box directly; saving the lists is the statistics window's business.
//
// Contract:
// - The combo box is reached through `EntryCombo`; `ChoiceListCombo` serves the statistics window's plain
//   lists, the Qt adapter (glossary_tools/counting/qt/edit_entry_form.h) a QComboBox.
// - New: the name must be a usable file name (not empty, no control character, none of " * / : < > ? \ |, none
//   of the bytes 128, 129, 141 to 144, 157, 158, and not beginning with a space or a full stop); box 951 and the
//   first bad character selected in the editor otherwise. A template's name ends in ".rtf" (appended, in the
//   editor too, unless it ends in exactly ".rtf") and its file must lie in the Log folder (957). A name already
//   listed, compared without regard to case, is refused (952). The name is added and selected.
// - Delete: the name must be listed (954), the list must keep an entry (955), and the base configuration, in
//   any case, stays (956). The entry goes and entry 0 is selected; a configuration's section also leaves
//   Stats.ini, and then no entry is selected.
// - Boxes are captioned 950, with the exclamation icon, owned by the given window. An action that fails
//   leaves everything as it was (except a template's appended ".rtf") and answers false.
#include "glossary_tools/counting/count_config.h"

#include <cstdint>
#include <string>

namespace qx {

constexpr unsigned kStrEntryEditorCaption = 950;
constexpr unsigned kStrEntryInvalidCharacters = 951;
constexpr unsigned kStrEntryExists = 952;
constexpr unsigned kStrEntryNote = 953;
constexpr unsigned kStrEntryNotListed = 954;
constexpr unsigned kStrEntryLastOne = 955;
constexpr unsigned kStrEntryBaseConfig = 956;
constexpr unsigned kStrEntryNotTemplate = 957;
constexpr std::size_t kEntryNameLimit = 100;

enum class NamesList : int { client = 0, company = 1, typist = 2, templates = 3, configuration = 4 };
constexpr int kNamesListKinds = 5;

// The label over the editor: "Current Client:" and so on.
std::string Entry_Label(NamesList kind);

// A combo box as the dialog sees it.
class EntryCombo {
public:
    virtual ~EntryCombo() = default;
    virtual int count() const = 0;
    virtual std::string item(int index) const = 0;
    // The text the combo shows.
    virtual std::string text() const = 0;
    // The index of the entry equal to `name` without regard to case, or -1.
    virtual int find(const std::string& name) const = 0;
    // Adds the entry where the combo puts it (in its sorted place when it sorts) and answers its index.
    virtual int add(const std::string& name) = 0;
    virtual void remove(int index) = 0;
    // -1 selects none.
    virtual void select(int index) = 0;
};

// The statistics window's plain combo model.
class ChoiceListCombo : public EntryCombo {
public:
    explicit ChoiceListCombo(ChoiceList& list) : list_(list) {}
    int count() const override { return static_cast<int>(list_.items.size()); }
    std::string item(int index) const override { return list_.items.at(static_cast<size_t>(index)); }
    std::string text() const override;
    int find(const std::string& name) const override { return list_.find(name); }
    int add(const std::string& name) override;
    void remove(int index) override;
    void select(int index) override { list_.selected = index; }

private:
    ChoiceList& list_;
};

// The position of the first character that keeps `name` from being an entry: 0 for an empty name or one that
// begins badly, -1 when every character is usable.
int First_Invalid_Entry_Character(const std::string& name);

class Edit_Entry {
public:
    // `owner` owns the boxes (0: none).
    Edit_Entry(EntryCombo& combo, NamesList kind, std::uint32_t owner = 0);

    NamesList kind() const { return kind_; }
    std::string label() const { return Entry_Label(kind_); }

    // The editor: its text (at most 100 characters) and the selected characters.
    const std::string& text() const { return text_; }
    void Set_Text(const std::string& text);
    int selection_start() const { return selection_start_; }
    int selection_length() const { return selection_length_; }

    bool New();
    bool Delete();
    // The last action succeeded: only then does the dialog close (Cancel always closes).
    bool succeeded() const { return succeeded_; }

private:
    bool check_name();
    bool refuse(unsigned text_id);

    EntryCombo& combo_;
    NamesList kind_;
    std::uint32_t owner_;
    std::string text_;
    int selection_start_ = 0;
    int selection_length_ = 0;
    bool succeeded_ = false;
};

}  // namespace qx
