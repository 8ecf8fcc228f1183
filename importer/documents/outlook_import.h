#pragma once
// The address-book import: the dialog "Import Outlook Addresses" lists the contact folders (contact_folders.h)
// and turns the contacts of the chosen ones into address entries of a new glossary. No address book is driven on
// this system: the contacts folder (office_folders.h) stands for it.
//
// Contract:
// - The plain part `TOutlookImport_Form`: at creation it makes the glossary kind of the main window and looks for
//   the contacts folder. Missing: "Outlook may not be installed." captioned "Outlook Import" (exclamation icon)
//   and the list stays empty. Otherwise the rows are the contact folders, subfolders before their folder.
// - `Layout_For(client width, client height)`: the list fills the width less the margins (at least 420) and the
//   height between the title and the buttons (at least 150); "Name" and "Entries" are 120 and 72 wide, "Path"
//   and "Description" share the rest. The buttons stay below the list.
// - "Import to &Glossary" (the selected rows, in list order): the glossary kind's save dialog gives the target,
//   then the short-form dialog asks how short forms are made (its titles box hidden); cancelling either writes
//   nothing. A TGlossary on the target gets its title section (the target's base name), then every contact of
//   each selected folder an entry (`Add_Contact`: distribution lists are skipped; Initials is this import's own
//   rule of three names, the other choices the field builders, "As a word entry" makes word entries; "End with
//   line break" keeps the text's final pilcrow). The glossary is saved (condensed when `Keep_Abbreviations` is
//   set), the completion message follows a written file, then "Words/Phrases partially imported." when a list
//   was full. The dialog stays open.
#include "importer/kernel/build_short_form.h"
#include "importer/documents/contact_folders.h"
#include "importer/kernel/conversion_run.h"
#include "importer/kernel/file_kind.h"
#include "platform/window/messages.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx::imp {

constexpr const char* kOutlookImportCaption = "Outlook Import";
constexpr const char* kOutlookNotInstalled = "Outlook may not be installed.";
constexpr const char* kOutlookImportTitle = "Import Outlook Addresses";
constexpr const char* kOutlookImportPrompt = "Select a Contact Folder to Import:";
constexpr unsigned kHintImportAddresses = 2040;

struct OutlookLayout {
    FormRect list;
    std::array<int, 4> columns{};  // Name, Entries, Path, Description
    FormRect import_button;
    FormRect close_button;
};

class TOutlookImport_Form {
public:
    static constexpr int kClientWidth = 560;
    static constexpr int kClientHeight = 300;
    static constexpr int kMargin = 8;
    static constexpr int kListTop = 30;
    static constexpr int kButtonWidth = 132;
    static constexpr int kButtonHeight = 26;
    static constexpr int kMinListWidth = 420;
    static constexpr int kMinListHeight = 150;

    explicit TOutlookImport_Form(plat::Hwnd owner = 0);

    plat::Hwnd Owner() const { return owner_; }
    bool Outlook_Found() const { return outlook_found_; }
    const std::vector<ContactFolder>& Rows() const { return rows_; }
    static std::string Import_Hint();
    static OutlookLayout Layout_For(int client_width, int client_height);

    // The rows selected, by their indices; true when a glossary was written.
    bool Import_Click(const std::vector<int>& selected);
    void Close() { modal_result_ = plat::ID_CANCEL; }
    int Modal_Result() const { return modal_result_; }
    const ConversionResult& Last_Result() const { return last_result_; }

private:
    plat::Hwnd owner_;
    std::unique_ptr<Full_Base_file> glossary_kind_;
    bool outlook_found_ = false;
    std::vector<ContactFolder> rows_;
    int modal_result_ = 0;
    ConversionResult last_result_;
};

using OutlookImportRunner = std::function<void(TOutlookImport_Form&)>;
void Set_Outlook_Import_Runner(OutlookImportRunner runner);
// The Addresses button: the dialog, owned by the main window.
void Show_Outlook_Import(plat::Hwnd owner);

}  // namespace qx::imp
