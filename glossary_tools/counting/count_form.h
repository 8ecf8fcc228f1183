#pragma once
// The statistics window's rules (`TCount_Form` without its widgets) and the counting command that opens it.
//
// Contract:
// - `Document_Statistics` names the document after the client's window title, or the program's own editor's
//   document name (asking for a name when neither gives one), asks for gross lines when the configuration counts
//   them, counts the document on the clipboard and runs the window through the installed runner; the name lives
//   in [Last Use] "Count Name" only while the command runs. The clipboard is only read: the person's copy that
//   Clipboard Statistics counts stays there, and Document Statistics's copy of the client's document is replaced
//   by what the person had before it once the count ends (the main window's part, which started that copy).
//   Cancelling the name dialog cancels the command: nothing is counted and nothing more is shown.
// - Without Stats.ini nothing happens; without a document on the clipboard a box says so and no window opens;
//   a cancelled count opens no window.
// - The window's pages, combos and buttons are the plain models of count_config.h; the widget binds them and
//   calls the handlers below. Options are saved when their page is left (only when they pass their checks),
//   on Save, Close and a configuration change; Cancel saves nothing further.
// - Boxes and input dialogs are owned by the program's main window; the input dialog is a runner the window
//   layer installs (tests script it).
#include "glossary_tools/counting/count_commands.h"
#include "glossary_tools/counting/count_config.h"
#include "glossary_tools/counting/count_engine.h"
#include "glossary_tools/counting/count_report.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace qx {

enum CountPage : int { kReportPage, kDetailPage, kCountOptionsPage, kReportOptionsPage, kCountPageTotal };

constexpr const char* kCountNameKey = "Count Name";
constexpr const char* kCountPrintTitle = "Report Summary:";
constexpr const char* kNoCountDocumentCaption = "Document Statistics";
constexpr const char* kNoCountDocumentText =
    "The contents of the document was not successfully copied to the clipboard. You can either retry the command "
    "Document Statistics or copy the contents of the document into the clibpboard and use the command Clipboard "
    "Statistics.";
constexpr unsigned kStrLogBeforeClosing = 970;
constexpr unsigned kStrClosingLineCount = 969;
constexpr int kCountHelpTopic = 2160;
constexpr std::size_t kShownCodeLength = 995;
constexpr std::size_t kDetailCount = 14;

class CountForm {
public:
    explicit CountForm(bool prompt_log);

    // Reads the count and report options of the current configuration onto the pages and the mirror.
    void Init_Count_Form();
    // The document from the clipboard (unless a gross count is given) and its name; false when there is none.
    bool Load_Count_Document(std::int64_t gross_lines);
    // Rebuilds the report and "Line Count:".
    void Show_Count_Report();

    // The fourteen "Counts in Detail " editors, in the page's order ("Page breaks:" one less than the pages).
    std::array<std::string, kDetailCount> Detail_Values() const;

    // A page change: false (and the page stays) when the page left does not pass its check.
    bool Turn_Page(int to);
    void Select_Count_Method(CountMethod method);
    void Enter_Gross_Lines();
    void Enter_Document_Name();
    void Save_Current_Config();
    void Reload_Current_Config();
    // A combo dropped down: its name is remembered and the window's values are saved into it.
    void Config_Drop_Down();
    void Config_Change(int index);
    void Mirror_Change(int index);
    // The names-list editor ran on one of the report-data lists (0 client, 1 company, 2 typist, 3 template):
    // that list is saved.
    void Names_List_Edited(int list);
    // The configuration's "Edit": before the names-list editor runs on the configuration list, and after. A
    // configuration selected there becomes current (a new one a copy of the values on screen); none selected
    // falls back to "base" (or the first).
    void Edit_Config_Begin();
    void Edit_Config_End();
    void Log_Click();
    void Cancel_Click();
    // Close: the configuration is saved; the window then closes when `Close_Query` allows.
    void Close_Click();
    bool Close_Query();
    // The Shift+right-click boxes: caption and text.
    std::pair<std::string, std::string> Plain_Text_Box() const;
    std::pair<std::string, std::string> Rtf_Code_Box() const;

    CountOptionsPage count_page;
    ReportOptionsPage report_page;
    ChoiceList mirror{{}, -1, true};
    CountReport report;
    CountTexts texts;
    std::string line_count;     // the "Line Count:" editor
    std::string document_name;  // the "Document Name:" editor
    int page = kReportPage;
    bool logged = false;
    bool cancelled = false;

private:
    void select_config(int index);

    bool prompt_log_;
    std::string remembered_config_;
};

// The input dialog: runs on `entry` (the target editor's text) with the set-up and answers true on OK, the
// accepted entry then in `entry`.
using DetailRunner = std::function<bool(const DetailSetup& setup, std::string& entry)>;
// The window: runs modally over a counted document.
using CountWindowRunner = std::function<void(CountForm& form)>;
void Set_Count_Runners(DetailRunner detail, CountWindowRunner window);

void Set_Count_Full_Rtf(bool full);
// The whole count with the window; `gross_lines` above 0 stands for the document.
void Show_Count_Form(std::int64_t gross_lines, bool prompt_log);
// What the command needs of the client the user types into.
struct CountClient {
    std::string title;          // of its top-level window
    std::string product_label;  // of its client context
    bool full_rtf = false;      // its FullRTF preference
    std::string document;       // the name of the program's own editor's document, taken as it is (not a title)
};
void Document_Statistics(const CountClient& client);

}  // namespace qx
