/*
 * Shows report dialogs through a replaceable backend and implements the scripted one. Both
 * Show_Report_Dialog overloads look up the backend at call time and fall back to a function-local
 * scripted instance while none is installed. The scripted backend logs each opening, then drives
 * the dialog only through its setters, Click_Save_Widths, Ok and Cancel, so the dialog's OK rule
 * and check-box callback run as under any backend.
 */
#include "reporter/report/report_dialogs.h"

namespace qx {

namespace {

ReportDialogBackend* g_backend = nullptr;

ReportDialogBackend& backend()
{
    return g_backend ? *g_backend : scripted_report_dialogs();
}

}  // namespace

TForm_Report_Name::TForm_Report_Name(std::string name, std::string description, OkRule ok_rule,
                                     WidthsClick widths_click)
    : name_(std::move(name)),
      description_(std::move(description)),
      ok_rule_(std::move(ok_rule)),
      widths_click_(std::move(widths_click))
{
}

void TForm_Report_Name::Click_Save_Widths()
{
    save_widths_ = !save_widths_;
    if (widths_click_)
        widths_click_(save_widths_);
}

bool TForm_Report_Name::Ok()
{
    // With no rule, OK always closes; otherwise confirmed_ takes the rule's verdict, so a refused
    // OK also clears an earlier confirmation.
    confirmed_ = !ok_rule_ || ok_rule_(*this);
    return confirmed_;
}

void ScriptedReportDialogs::run(TForm_Report_Name& dialog)
{
    calls_.push_back({"Save Report", dialog.name(), dialog.description()});
    // Each refused OK uses up one answer and counts in refused_; an answer with ok false, or an
    // empty queue, ends in Cancel with the texts typed last.
    while (!names_.empty()) {
        NameAnswer answer = std::move(names_.front());
        names_.pop_front();
        if (!answer.ok)
            break;
        dialog.Set_Name(answer.name);
        dialog.Set_Description(answer.description);
        if (answer.click_save_widths)
            dialog.Click_Save_Widths();
        if (dialog.Ok())
            return;
        ++refused_;
    }
    dialog.Cancel();
}

void ScriptedReportDialogs::run(TForm_Description& dialog)
{
    calls_.push_back({"Report Description", dialog.text(), {}});
    if (descriptions_.empty()) {
        dialog.Cancel();
        return;
    }
    std::optional<std::string> answer = std::move(descriptions_.front());
    descriptions_.pop_front();
    if (!answer) {
        dialog.Cancel();
        return;
    }
    dialog.Set_Text(*answer);
    dialog.Ok();
}

void ScriptedReportDialogs::reset()
{
    names_.clear();
    descriptions_.clear();
    calls_.clear();
    refused_ = 0;
}

ScriptedReportDialogs& scripted_report_dialogs()
{
    static ScriptedReportDialogs scripted;
    return scripted;
}

void set_report_dialog_backend(ReportDialogBackend* new_backend)
{
    g_backend = new_backend;
}

void Show_Report_Dialog(TForm_Report_Name& dialog)
{
    backend().run(dialog);
}

void Show_Report_Dialog(TForm_Description& dialog)
{
    backend().run(dialog);
}

}  // namespace qx
