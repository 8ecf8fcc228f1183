/*
 * Drives the line-count window: Document_Statistics settles the document's name, keeps it in the
 * main ini for the duration of the count, and may ask for gross lines. Show_Count_Form then either
 * takes those gross lines or reads and counts the clipboard document, and hands a CountForm to the
 * registered window runner. The form's handlers keep the two options pages, the configuration list
 * and its mirror copy, and the report in step, saving options when a page turns or the window
 * closes. Detail prompts and the window come through callbacks set by Set_Count_Runners; without
 * them a prompt counts as cancelled and no window shows.
 */
#include "glossary_tools/counting/count_form.h"

#include "core/dialogs/file_dialogs.h"
#include "core/install/environment.h"
#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "glossary_tools/counting/count_document.h"
#include "glossary_tools/counting/count_log.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/locale/local_clock.h"
#include "platform/settings/profile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace qx {

namespace {

// The stored document name is cut to this many characters when it is read back.
constexpr std::size_t kCountNameLimit = 257;

// Shared by every form: the prompt and window callbacks, and whether the client's own RTF is taken
// from the clipboard.
struct CountRunners {
    DetailRunner detail;
    CountWindowRunner window;
    bool full_rtf = false;
};

CountRunners& runners()
{
    static CountRunners r;
    return r;
}

std::uint32_t owner() { return program_services().main_window; }

// A missing detail runner answers false, as a cancelled prompt would.
bool ask_detail(const DetailSetup& setup, std::string& entry)
{
    return runners().detail && runners().detail(setup, entry);
}

// A whole decimal number, else nothing.
bool to_count(const std::string& text, std::int64_t& value)
{
    // from_chars must consume the whole text, so "12 ", an empty text or a leading '+' fail, as
    // does a number too large for int64; a leading minus is accepted.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool stats_ini_exists()
{
    // The error_code overload makes a filesystem error count as a missing file instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::exists(installation().Stats_Ini, ec);
}

}  // namespace

CountForm::CountForm(bool prompt_log) : prompt_log_(prompt_log) {}

void CountForm::Init_Count_Form()
{
    // The options must be read before they are shown; the mirror starts as a copy of the
    // configuration list.
    Read_Count_Options();
    Show_Count_Options(count_page);
    Read_Report_Options(report_page);
    mirror = report_page.configs;
    remembered_config_ = count_config().Count_Config;
}

bool CountForm::Load_Count_Document(std::int64_t gross_lines)
{
    // Positive gross lines need no document; otherwise the clipboard must give a rich-edit RTF.
    bool have = gross_lines > 0;
    if (!have)
        have = Get_Clipboard_Document(runners().full_rtf, texts) && texts.rich_rtf.has_value();
    // The name is set even when no document is loaded, and an empty stored name falls back to the
    // unnamed placeholder.
    std::string name =
        plat::get_profile_string(installation().Main_Ini, kLastUseSection, kCountNameKey, "").substr(0, kCountNameLimit);
    if (name.empty())
        name = kUnnamedCountDocument;
    report.document_name = name;
    document_name = name;
    return have;
}

void CountForm::Show_Count_Report()
{
    Build_Count_Report(report_page, report);
    line_count = std::to_string(Count_Lines());
}

std::array<std::string, kDetailCount> CountForm::Detail_Values() const
{
    const CountTotals& t = count_totals();
    // The editor is labelled "Page breaks:": a document of one page has none, though the pages total is 1.
    const std::int64_t page_breaks = std::max<std::int64_t>(t.pages - 1, 0);
    // The order matches the detail editor's fields, kDetailCount of them.
    const std::int64_t values[kDetailCount] = {t.characters, t.alphanumerics(), t.symbols(),     t.spaces(),
                                               t.hard_returns, page_breaks,    t.words(),       t.tabs,
                                               t.bullets,    t.bold_total,     t.indents,       t.font_changes,
                                               t.footer_characters, t.footer_words()};
    std::array<std::string, kDetailCount> texts_out;
    for (std::size_t i = 0; i < kDetailCount; ++i)
        texts_out[i] = std::to_string(values[i]);
    return texts_out;
}

bool CountForm::Turn_Page(int to)
{
    if (to == page)
        return true;
    // Only leaving an options page validates it; a failed check keeps the current page and saves
    // nothing.
    if (page == kCountOptionsPage) {
        if (!Validate_Line_Length(count_page))
            return false;
        Save_Count_Options(count_page);
    } else if (page == kReportOptionsPage) {
        if (!Validate_Unit_Costs(report_page))
            return false;
        Save_Report_Options(report_page);
    }
    page = to;
    // The report and the line count always follow the options just saved.
    Show_Count_Options(count_page);
    Show_Count_Report();
    return true;
}

void CountForm::Select_Count_Method(CountMethod method) { qx::Select_Count_Method(count_page, method); }

void CountForm::Enter_Gross_Lines()
{
    // The entry is shown as typed even when it is not a number; a zero, a negative or an
    // unreadable entry leaves the totals as they were, since Set_Gross_Lines ignores lines below
    // 1.
    std::string entry = line_count;
    if (!ask_detail(Gross_Lines_Setup(true), entry))
        return;
    line_count = entry;
    std::int64_t lines = 0;
    if (to_count(entry, lines) && lines != 0)
        Set_Gross_Lines(lines);
}

void CountForm::Enter_Document_Name()
{
    std::string entry = document_name;
    if (!ask_detail(Document_Name_Setup(true), entry))
        return;
    document_name = entry;
    // An empty name keeps the report's earlier name.
    if (!document_name.empty())
        report.document_name = document_name;
}

void CountForm::Save_Current_Config()
{
    const std::string* name = report_page.configs.selection();
    // The configuration name is written before the options of both pages are saved.
    Write_Count_Config_Name(name ? *name : count_config().Count_Config);
    Save_Count_Options(count_page);
    Save_Report_Options(report_page);
}

void CountForm::Reload_Current_Config()
{
    Read_Count_Options();
    Show_Count_Options(count_page);
    Read_Report_Options(report_page, false);
    Show_Count_Report();
}

void CountForm::Config_Drop_Down()
{
    const std::string* name = report_page.configs.selection();
    // The selection at the moment the list drops down becomes the one later changes are compared
    // with.
    remembered_config_ = name ? *name : count_config().Count_Config;
    Save_Current_Config();
}

void CountForm::select_config(int index)
{
    // `index` must already be in range; both callers check it first.
    Write_Count_Config_Name(report_page.configs.items[static_cast<std::size_t>(index)]);
    remembered_config_ = count_config().Count_Config;
    Reload_Current_Config();
}

void CountForm::Config_Change(int index)
{
    if (index < 0 || index >= static_cast<int>(report_page.configs.items.size()))
        return;
    report_page.configs.selected = index;
    // Choosing the configuration already remembered only moves the selection.
    if (report_page.configs.items[static_cast<std::size_t>(index)] == remembered_config_)
        return;
    select_config(index);
    Save_Current_Config();
    mirror.selected = index;
}

void CountForm::Mirror_Change(int index)
{
    if (index < 0 || index >= static_cast<int>(mirror.items.size()))
        return;
    mirror.selected = index;
    report_page.configs.selected = index;
    // Unlike Config_Change, a change made through the mirror saves nothing after switching.
    if (mirror.items[static_cast<std::size_t>(index)] == remembered_config_)
        return;
    select_config(index);
}

void CountForm::Names_List_Edited(int list)
{
    static const char* const names[] = {kClientList, kCompanyList, kTypistList, kTemplateList};
    ChoiceList* lists[] = {&report_page.client, &report_page.company, &report_page.typist, &report_page.templates};
    // Only indexes 0 to 3 name a list; any other value is ignored.
    if (list >= 0 && list < 4)
        Save_Names_List(*lists[list], names[list]);
}

void CountForm::Edit_Config_Begin()
{
    const std::string* name = report_page.configs.selection();
    remembered_config_ = name ? *name : count_config().Count_Config;
}

void CountForm::Edit_Config_End()
{
    ChoiceList& configs = report_page.configs;
    if (const std::string* chosen = configs.selection()) {
        const std::string name = *chosen;
        Save_Config_List(configs);
        // A renamed or newly chosen configuration first saves the old options, then switches,
        // reloads and saves under the new name.
        if (name != remembered_config_) {
            Save_Current_Config();
            Write_Count_Config_Name(name);
            remembered_config_ = count_config().Count_Config;
            Reload_Current_Config();
            Save_Current_Config();
        }
    } else {
        // Without a selection the base configuration is chosen, else the first item; an empty list
        // leaves the selection at -1.
        int base = configs.find(kBaseConfig);
        if (base < 0 && !configs.items.empty())
            base = 0;
        configs.selected = base;
        Save_Config_List(configs);
        remembered_config_ = count_config().Count_Config;
        Reload_Current_Config();
    }
    mirror = configs;
}

void CountForm::Log_Click()
{
    // `logged` is set only when saving succeeds, so closing asks again after a failed log.
    if (Save_Count_Log(report))
        logged = true;
}

void CountForm::Cancel_Click() { cancelled = true; }

void CountForm::Close_Click() { Save_Current_Config(); }

bool CountForm::Close_Query()
{
    // A cancel closes at once, with neither validation nor the log prompt.
    if (cancelled)
        return true;
    bool valid = true;
    if (page == kCountOptionsPage)
        valid = Validate_Line_Length(count_page);
    else if (page == kReportOptionsPage)
        valid = Validate_Unit_Costs(report_page);
    if (logged || !prompt_log_)
        return valid;
    // The answer decides, even over options that did not pass.
    switch (Res_Message_Box(owner(), kStrLogBeforeClosing, kStrClosingLineCount,
                            plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION)) {
    case plat::ID_CANCEL: return false;
    // Yes closes the window even when writing the log fails.
    case plat::ID_YES: Log_Click(); return true;
    default: return true;
    }
}

std::pair<std::string, std::string> CountForm::Plain_Text_Box() const
{
    return {"Text", texts.plain.substr(0, kShownCodeLength)};
}

std::pair<std::string, std::string> CountForm::Rtf_Code_Box() const
{
    // The client's own RTF is preferred when present and not empty; the shown text is cut to
    // kShownCodeLength.
    if (texts.client_rtf && !texts.client_rtf->empty())
        return {"Full RTF Code", texts.client_rtf->substr(0, kShownCodeLength)};
    return {"Simple RTF Code", texts.rich_rtf.value_or("").substr(0, kShownCodeLength)};
}

void Set_Count_Runners(DetailRunner detail, CountWindowRunner window)
{
    runners().detail = std::move(detail);
    runners().window = std::move(window);
}

void Set_Count_Full_Rtf(bool full) { runners().full_rtf = full; }

void Show_Count_Form(std::int64_t gross_lines, bool prompt_log)
{
    // Without Stats.ini the count form does not open at all, and no box explains why.
    if (!stats_ini_exists())
        return;
    Load_Count_Paths();
    CountForm form(prompt_log);
    form.Init_Count_Form();
    if (!form.Load_Count_Document(gross_lines)) {
        plat::message_box(owner(), kNoCountDocumentText, kNoCountDocumentCaption,
                          plat::MB_OK | plat::MB_SYSTEMMODAL | plat::MB_SETFOREGROUND);
        return;
    }
    // Gross lines replace the count, so nothing is counted from the clipboard; a cancelled count
    // ends with no window.
    if (gross_lines > 0)
        Set_Gross_Lines(gross_lines);
    else if (!Calculate_Counts(form.texts))
        return;
    // One moment for the count: the report shows it after every page change, and Log writes the same.
    form.report.counted_at = plat::local_now();
    form.Show_Count_Report();
    if (runners().window)
        runners().window(form);
}

void Document_Statistics(const CountClient& client)
{
    const std::string& main_ini = installation().Main_Ini;
    // The client's document name wins; otherwise one is made from its title, and an empty result
    // is asked for.
    std::string name =
        client.document.empty() ? Count_Name_From_Title(client.title, client.product_label) : client.document;
    if (name.empty()) {
        // The person who cancels the name cancels the count: no box follows about a document they did not count.
        name = kUnnamedCountDocument;
        if (!ask_detail(Document_Name_Setup(false), name))
            return;
    }
    plat::write_profile_string(main_ini, kLastUseSection, kCountNameKey, name);

    std::int64_t gross = -1;
    // Reading a configuration writes its name back: without Stats.ini it is not read at all.
    if (stats_ini_exists() && Gross_Lines_Selected()) {
        std::string entry;
        // An unreadable entry turns back into -1, so the document is counted from the clipboard
        // instead.
        if (ask_detail(Gross_Lines_Setup(false), entry) && !to_count(entry, gross))
            gross = -1;
    }
    Set_Count_Full_Rtf(client.full_rtf);
    // Gross lines left over from an earlier count are dropped before the form opens.
    Clear_Gross_Lines();
    Show_Count_Form(gross, preferences().prompt_log);

    // The name is removed once the form has returned, so it is stored only while this count runs.
    plat::delete_profile_key(main_ini, kLastUseSection, kCountNameKey);
}

}  // namespace qx
