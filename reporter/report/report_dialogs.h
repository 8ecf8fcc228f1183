#pragma once
// The report wizard's two small dialogs: "Save Report" (name, description, "Save Column Widths") and "Report
// Description". Each is a plain object that the wizard makes and a backend shows until it closes: the
// scripted backend (the default; tests queue its answers) or the Qt dialogs (reporter/report/qt/report_dialogs_qt.h),
// which the Reporter installs at start.
//
// Contract:
// - `TForm_Report_Name::Ok` asks the wizard's rule; the dialog closes (confirmed) only when the rule agrees, so
//   a refused name keeps it open with what was typed. A click on the check box toggles it and tells the wizard
//   at once (the column page's width list follows the box, whether or not the dialog is confirmed later).
// - The scripted backend records each dialog as it opened and plays the queued answers in order: an answer
//   types its texts (and clicks the check box when asked) and presses OK, or presses Cancel; while OK is
//   refused it takes the next answer; with none left it presses Cancel.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class TForm_Report_Name {
public:
    // True: the dialog may close.
    using OkRule = std::function<bool(const TForm_Report_Name&)>;
    using WidthsClick = std::function<void(bool checked)>;

    TForm_Report_Name(std::string name, std::string description, OkRule ok_rule, WidthsClick widths_click);

    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    bool save_widths() const { return save_widths_; }
    void Set_Name(std::string name) { name_ = std::move(name); }
    void Set_Description(std::string description) { description_ = std::move(description); }
    void Click_Save_Widths();

    // OK: true when the dialog closes.
    bool Ok();
    void Cancel() { confirmed_ = false; }
    bool confirmed() const { return confirmed_; }

private:
    std::string name_;
    std::string description_;
    bool save_widths_ = false;
    bool confirmed_ = false;
    OkRule ok_rule_;
    WidthsClick widths_click_;
};

class TForm_Description {
public:
    explicit TForm_Description(std::string description) : text_(std::move(description)) {}

    const std::string& text() const { return text_; }
    void Set_Text(std::string text) { text_ = std::move(text); }
    void Ok() { confirmed_ = true; }
    void Cancel() { confirmed_ = false; }
    bool confirmed() const { return confirmed_; }

private:
    std::string text_;
    bool confirmed_ = false;
};

class ReportDialogBackend {
public:
    virtual ~ReportDialogBackend() = default;
    // Shows the dialog until it closes.
    virtual void run(TForm_Report_Name& dialog) = 0;
    virtual void run(TForm_Description& dialog) = 0;
};

class ScriptedReportDialogs : public ReportDialogBackend {
public:
    struct NameAnswer {
        bool ok = true;
        std::string name;
        std::string description;
        bool click_save_widths = false;
    };
    // What a dialog showed when it opened.
    struct Opened {
        std::string caption;
        std::string name_or_text;
        std::string description;
    };

    void run(TForm_Report_Name& dialog) override;
    void run(TForm_Description& dialog) override;

    void push_name_answer(NameAnswer answer) { names_.push_back(std::move(answer)); }
    // A text: OK with it; nullopt: Cancel.
    void push_description_answer(std::optional<std::string> answer) { descriptions_.push_back(std::move(answer)); }
    const std::vector<Opened>& calls() const { return calls_; }
    // How many OK presses were refused (the dialog stayed).
    int refused_oks() const { return refused_; }
    void reset();

private:
    std::deque<NameAnswer> names_;
    std::deque<std::optional<std::string>> descriptions_;
    std::vector<Opened> calls_;
    int refused_ = 0;
};

ScriptedReportDialogs& scripted_report_dialogs();
// Installs a backend (not owned); nullptr goes back to the scripted one.
void set_report_dialog_backend(ReportDialogBackend* backend);
void Show_Report_Dialog(TForm_Report_Name& dialog);
void Show_Report_Dialog(TForm_Description& dialog);

}  // namespace qx
