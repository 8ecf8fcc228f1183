/*
 * Splits CSV lines into fields, tests whether a text file looks like a CSV address file, and
 * models the "Field Mappings" dialog. Map_CSV_Fields builds a TCSVFields_Form, fills its items
 * from the file's first line, then passes it to the installed runner or, when none is installed,
 * to the scripted runner queue. The form keeps the column names in items_ and one Combo per
 * MappingRole in combos_. Only a confirmed OK rewrites the program-wide Field_Mapping, which the
 * import wizard later reads as its list of fields.
 */
#include "importer/tables/csv_fields.h"

#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/tables/text_lines.h"
#include "platform/files/files.h"
#include "platform/text/screen_text.h"

#include <algorithm>
#include <memory>

namespace qx::imp {

namespace {

// Holds the installed dialog runner; an empty std::function here sends Map_CSV_Fields to the
// scripted runner.
CsvFieldsRunner& runner()
{
    static CsvFieldsRunner installed;
    return installed;
}

// The bounds of field `index`: [begin, end) of the line, or false when the line has fewer fields.
bool field_bounds(std::string_view line, int index, std::size_t& begin, std::size_t& end)
{
    // A negative index or an empty line has no field, so callers get false and CSV_Field returns
    // "".
    if (line.empty() || index < 0)
        return false;
    bool quoted = false;
    int field = 0;
    begin = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            // Example: for a,"b,c",d and index 1, the comma at 1 moves begin to 2, the comma at 4
            // is inside quotes, and the comma at 7 ends the field as [2,7), which is "b,c" with
            // its quotes.
            if (field == index) {
                end = i;
                return true;
            }
            ++field;
            begin = i + 1;
        }
    }
    // The last field has no closing comma; it exists only when the count reached exactly the index
    // asked for.
    end = line.size();
    return field == index;
}

}  // namespace

CsvFieldsState& csv_fields_state()
{
    static CsvFieldsState state;
    return state;
}

void reset_csv_fields_state()
{
    csv_fields_state() = CsvFieldsState();
}

int CSV_Field_Count(std::string_view line)
{
    if (line.empty())
        return 0;
    bool quoted = false;
    int commas = 0;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            ++commas;
    }
    // A line without commas is one field; a,"b,c",d has two commas outside quotes and so three
    // fields.
    return commas + 1;
}

std::string CSV_Field(std::string_view line, int index)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!field_bounds(line, index, begin, end))
        return {};
    std::string_view field = line.substr(begin, end - begin);
    if (field.empty())
        return {};
    // The closing quote is stripped before the opening one, so a field made of a single quote
    // character ends up empty.
    if (field.back() == '"')
        field.remove_suffix(1);
    if (!field.empty() && field.front() == '"')
        field.remove_prefix(1);
    std::string text;
    text.reserve(field.size());
    // A quote is kept only when the text is empty or does not already end in a quote, so each run
    // of quotes becomes one: say ""hi"" gives say "hi".
    for (char c : field)
        if (c != '"' || text.empty() || text.back() != '"')
            text += c;
    return text;
}

bool Is_CSV_Address_File(const std::string& source)
{
    // The buffers and the stream are released on every path below, including a failed load or
    // read.
    if (!Alloc_Conversion_Buffers())
        return false;
    ImportState& s = import_state();
    s.input = std::make_unique<TTextStream>();
    bool csv = false;
    if (s.input->Load_From_File(source) && Read_Text_Line(source)) {
        const std::string& line = s.line_buffer;
        const auto commas = static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
        // The commas > 0 test also guards the division. A 60-byte line with 4 commas gives 15 and
        // counts as CSV; with 2 commas it gives 30 and does not.
        csv = commas > 0 && line.size() / commas < 20;
    }
    s.input.reset();
    Free_Conversion_Buffers();
    return csv;
}

const char* Role_Name(MappingRole role)
{
    static constexpr std::array<const char*, kMappingRoles> names = {
        "FirstName", "LastName", "Company", "Street", "City", "State", "Zip", "Country",
    };
    // Indexed by enumerator order, so the eight names must stay in the order of MappingRole.
    return names[static_cast<std::size_t>(role)];
}

const char* Role_Caption(MappingRole role)
{
    static constexpr std::array<const char*, kMappingRoles> captions = {
        "First Name: ", "Last Name: ", "Company: ", "Street: ", "City: ", "State: ", "Zip: ", "Country: ",
    };
    return captions[static_cast<std::size_t>(role)];
}

TCSVFields_Form::TCSVFields_Form(plat::Hwnd owner, std::string source) : owner_(owner), source_(std::move(source))
{
}

bool TCSVFields_Form::Fill_Mapping_Combos()
{
    // Both lists are cleared first, so a refill never keeps choices from an earlier source.
    items_.clear();
    combos_ = {};
    // An empty source is not an error here: the form simply has no items and every box stays
    // empty.
    if (source_.empty())
        return true;
    const auto text = plat::read_whole_file(source_);
    if (!text)
        return false;
    const std::vector<std::string> lines = Split_Text_Lines(*text);
    if (!lines.empty()) {
        const std::string& first = lines.front();
        const int count = CSV_Field_Count(first);
        for (int i = 0; i < count; ++i) {
            std::string field = CSV_Field(first, i);
            // Empty header fields get a 1-based name, so the third column with no text becomes
            // Field#3.
            items_.push_back(field.empty() ? kFieldNamePrefix + std::to_string(i + 1) : std::move(field));
        }
    }
    // Box k starts on item k. With 5 columns, boxes 0 to 4 show items 0 to 4 and the last three
    // boxes keep no choice (-1).
    for (int k = 0; k < kMappingRoles && k < static_cast<int>(items_.size()); ++k)
        Choose_Item(static_cast<MappingRole>(k), k);
    return true;
}

void TCSVFields_Form::Choose_Item(MappingRole role, int index)
{
    Combo& box = combos_[static_cast<std::size_t>(role)];
    // An index outside the items resets the box to empty text and no choice.
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        box = Combo();
        return;
    }
    box.item_index = index;
    box.text = items_[static_cast<std::size_t>(index)];
}

void TCSVFields_Form::Type_Text(MappingRole role, const std::string& text)
{
    Combo& box = combos_[static_cast<std::size_t>(role)];
    box.text = text;
    const auto it = std::find(items_.begin(), items_.end(), text);
    // With duplicate column texts the first match wins; text matching no item leaves the box with
    // no choice.
    box.item_index = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

std::optional<MappingRole> TCSVFields_Form::Mapping_Role(int column) const
{
    // Roles are tested in enum order, so when two boxes choose the same column the earlier role
    // takes it.
    for (int k = 0; k < kMappingRoles; ++k)
        if (combos_[static_cast<std::size_t>(k)].item_index == column)
            return static_cast<MappingRole>(k);
    return std::nullopt;
}

void TCSVFields_Form::OK_buttonClick()
{
    // Typed text that matches no item has index -1, so it counts as missing here too.
    if (Box(MappingRole::First_Name).item_index < 0 || Box(MappingRole::Last_Name).item_index < 0) {
        QuietMessageBox(0, kMappingMissingText, kMappingMissingCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return;
    }
    std::vector<FieldMappingRecord>& mapping = csv_fields_state().Field_Mapping;
    mapping.clear();
    // Example with three columns, First Name on column 0 and Last Name on column 2: the records
    // are the two fixed ones, then FirstName 0, Field#2 1, LastName 2.
    mapping.push_back({kLineBreakField, 0});
    mapping.push_back({kCommaField, 0});
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const auto role = Mapping_Role(i);
        mapping.push_back({role ? Role_Name(*role) : kFieldNamePrefix + std::to_string(i + 1), i});
    }
    // Set only after Field_Mapping is complete, so ID_OK always means a fresh mapping.
    modal_result_ = plat::ID_OK;
}

void Set_Csv_Fields_Runner(CsvFieldsRunner installed)
{
    runner() = std::move(installed);
}

void ScriptedCsvFields::run(TCSVFields_Form& form)
{
    if (scripts_.empty()) {
        form.Close();
        return;
    }
    // The script is taken off the queue before it runs, so each showing uses up exactly one
    // script.
    const CsvFieldsRunner script = std::move(scripts_.front());
    scripts_.pop_front();
    script(form);
    // A script that neither confirmed nor closed the form leaves it cancelled.
    if (form.Modal_Result() == 0)
        form.Close();
}

ScriptedCsvFields& scripted_csv_fields()
{
    static ScriptedCsvFields scripted;
    return scripted;
}

bool Map_CSV_Fields(plat::Hwnd owner, const std::string& source)
{
    // An empty source fails quietly, unlike an unreadable one, which gets an error box below.
    if (source.empty())
        return false;
    TCSVFields_Form form(owner, source);
    if (!form.Fill_Mapping_Combos()) {
        Table_Error_Box(Cannot_Open_Text(source));
        return false;
    }
    if (runner())
        runner()(form);
    else
        scripted_csv_fields().run(form);
    // Only OK_buttonClick sets ID_OK; Close and the scripted fallback leave ID_CANCEL.
    return form.Modal_Result() == plat::ID_OK;
}

void Table_Error_Box(std::string_view text) { Table_Error_Box(plat::ScreenText(text)); }

void Table_Error_Box(const plat::ScreenText& text)
{
    QuietMessageBox(0, text, kImporterCaption, plat::MB_OK | plat::MB_ICONERROR);
}

plat::ScreenText Cannot_Open_Text(const std::string& path)
{
    return "Cannot open file " + plat::shown_name(path) + ".";
}

}  // namespace qx::imp
