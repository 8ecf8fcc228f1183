/*
 * Turns a CSV file's lines or a dBASE table's records into glossary entries. Run_Table_Import sets
 * up the conversion buffers, the text input for CSV, a wait cursor and a TGlossary. A TableRun
 * then reads each record into values_ and names_, and builds one short form and text per record.
 * Used items are resolved to field indexes once per run, and build_text walks them; the
 * program-wide table_import_state supplies the short-form builder and the word-entry choice.
 * Rejected records are counted in import_state().records, which the result copies, and ReleaseRun
 * frees the buffers on every exit from the run's block.
 */
#include "importer/tables/table_import.h"

#include "core/collections/glossary_entry.h"
#include "importer/kernel/conversion_run.h"
#include "importer/tables/csv_fields.h"
#include "importer/tables/dbase_table.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/tables/text_imports.h"
#include "importer/tables/text_lines.h"
#include "importer/tables/titles.h"
#include "platform/dialogs/cursor.h"
#include "platform/text/screen_text.h"

#include <memory>

namespace qx::imp {

namespace {

constexpr char kPilcrow = '\xB6';
// The pseudo-fields use codes below -1, so they are never mistaken for a real column or for
// kNoField.
constexpr int kLineBreakItem = -2;
constexpr int kCommaItem = -3;
constexpr int kNoField = -1;

// Names compared without regard to the case of their letters.
bool same_upper(std::string_view a, std::string_view b)
{
    // Equal length plus a case-free prefix match is whole-string equality without case: "Name"
    // matches "NAME" but not "Names".
    return a.size() == b.size() && starts_with_nocase(a, b);
}

void drop_trailing_blanks(std::string& text)
{
    // Only spaces are dropped; tabs and other blanks stay.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}

// The used items as field indexes (or the two pseudo-fields), looked up once for the whole run.
std::vector<int> resolve_items(const std::vector<std::string>& used_items,
                               const std::function<int(std::string_view)>& field_index_of)
{
    // One int per used item, in the same order. With no lookup function every real field becomes
    // kNoField, and only the two pseudo-fields produce output.
    std::vector<int> items;
    items.reserve(used_items.size());
    for (const std::string& item : used_items) {
        if (item == kLineBreakField)
            items.push_back(kLineBreakItem);
        else if (item == kCommaField)
            items.push_back(kCommaItem);
        else
            items.push_back(field_index_of ? field_index_of(item) : kNoField);
    }
    return items;
}

// Each CR LF, lone CR and lone LF becomes one pilcrow.
std::string pilcrow_lines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR directly followed by LF is consumed as one break: "a\r\nb\rc\nd" gives
            // "a¶b¶c¶d", while "\n\r" gives two pilcrows.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += kPilcrow;
        } else {
            out += text[i];
        }
    }
    return out;
}

void build_text(const std::vector<int>& items, const std::vector<std::string>& values,
                const std::vector<std::string>& names, std::string& short_form, std::string& text)
{
    // Cleared first so the builder starts from an empty short form; it works from the names only,
    // not from the used items.
    short_form.clear();
    table_import_state().Short_Builder(names, short_form);
    text.clear();
    for (int item : items) {
        if (item == kLineBreakItem) {
            // Dropping blanks before a separator removes the blank each field leaves behind.
            // Street "Main St", <comma>, City "Town" gives "Main St, Town ": the last field's
            // blank stays.
            drop_trailing_blanks(text);
            text += kPilcrow;
        } else if (item == kCommaItem) {
            drop_trailing_blanks(text);
            text += ", ";
        } else if (item != kNoField) {
            // A memo's own line breaks become pilcrows too: a CR or LF would end the glossary line.
            const std::string& value = Name_Field(values, static_cast<std::size_t>(item));
            if (value.find_first_of("\r\n") == std::string::npos)
                text += value;
            else
                text += pilcrow_lines(value);
            text += ' ';
        }
    }
}

// One run: the record lists, the titles and the glossary being built.
class TableRun {
public:
    // Titles are loaded once per run, not per record.
    TableRun(const TableImportJob& job, TGlossary& glossary) : job_(job), glossary_(glossary)
    {
        Load_Titles(titles_);
    }

    bool Import_CSV_Address_Records(const std::string& source);
    bool Import_DBF_Address_Records(const std::string& source);
    bool Import_DBF_Glossary_Records(const std::string& source);

    // The chosen field the table lacks ("" when both are there).
    bool missing_field(std::string& name) const;

private:
    void Add_Address_Record();
    // Titles are stripped only when the job asks for it, and always before the short form is built
    // from the names.
    void names_done()
    {
        if (job_.ignore_titles)
            Remove_Name_Titles(names_, titles_);
    }

    const TableImportJob& job_;
    TGlossary& glossary_;
    std::vector<std::string> values_;
    std::vector<std::string> names_;
    std::vector<std::string> titles_;
    std::vector<int> items_;
    std::string short_form_;
    std::string text_;
};

void TableRun::Add_Address_Record()
{
    build_text(items_, values_, names_, short_form_, text_);
    RecordsLeftOut& left_out = import_state().records;
    // Word entries are checked only for emptiness; otherwise Too_Short returns a reason, or null
    // when both parts are long enough.
    if (table_import_state().word_entry) {
        if (short_form_.empty())
            left_out.Add(kShortFormEmpty);
        else if (text_.empty())
            left_out.Add(kExpansionEmpty);
        else
            glossary_.AddWord(kKitCount, short_form_, text_);
    } else if (const char* reason = Too_Short(short_form_, text_)) {
        left_out.Add(reason);
    } else {
        glossary_.AddPhrase(kKitWeight, kKitCount, text_, short_form_);
    }
}

bool TableRun::Import_CSV_Address_Records(const std::string& source)
{
    if (!Add_Title_Section(&glossary_, source))
        return false;
    // CSV names are resolved through the field-mapping records, not the file's own header.
    items_ = resolve_items(job_.used_items, [](std::string_view name) { return CSV_Field_Index(name); });
    const std::vector<FieldMappingRecord>& mapping = csv_fields_state().Field_Mapping;
    // Each name's role is resolved by its role name through the same lookup; -1 leaves that name
    // empty but keeps its place.
    const int first_name = CSV_Field_Index(Role_Name(MappingRole::First_Name));
    const int last_name = CSV_Field_Index(Role_Name(MappingRole::Last_Name));
    ImportState& s = import_state();
    while (!s.input->At_End()) {
        // A failed read stops the run with false, so nothing is saved.
        if (!Read_Text_Line(source))
            return false;
        const std::string& line = s.line_buffer;
        values_.clear();
        // One value per mapping record, taking CSV field i of the line, so values_ always has
        // mapping.size() entries.
        for (std::size_t i = 0; i < mapping.size(); ++i)
            values_.push_back(CSV_Field(line, static_cast<int>(i)));
        // The names keep their places (first, last) even when a role has no column.
        names_.assign({first_name < 0 ? std::string() : Name_Field(values_, static_cast<std::size_t>(first_name)),
                       last_name < 0 ? std::string() : Name_Field(values_, static_cast<std::size_t>(last_name))});
        names_done();
        Add_Address_Record();
    }
    return true;
}

bool TableRun::missing_field(std::string& name) const
{
    // The first chosen field is checked first, so it is the one named when both are missing; name
    // is left untouched when none is missing.
    for (const std::string* field : {&job_.first_chosen_field, &job_.second_chosen_field}) {
        if (job_.table->Field_Index(*field) < 0) {
            name = *field;
            return true;
        }
    }
    return false;
}

bool TableRun::Import_DBF_Address_Records(const std::string& source)
{
    if (!Add_Title_Section(&glossary_, source))
        return false;
    DbfTable& records = *job_.table;
    items_ = resolve_items(job_.used_items,
                           [&records](std::string_view name) { return DBF_Field_Index(records, name); });
    // Both fields already passed missing_field before this runs, so these indexes are not
    // negative.
    const int first_name = records.Field_Index(job_.first_chosen_field);
    const int last_name = records.Field_Index(job_.second_chosen_field);
    // The loop moves the job's table to its end; its current record is left at Eof.
    for (records.First(); !records.Eof(); records.Next()) {
        values_.clear();
        for (int i = 0; i < records.Field_Count(); ++i)
            values_.push_back(records.Field_Text(i));
        names_.assign({Name_Field(values_, static_cast<std::size_t>(first_name)),
                       Name_Field(values_, static_cast<std::size_t>(last_name))});
        names_done();
        Add_Address_Record();
    }
    return true;
}

bool TableRun::Import_DBF_Glossary_Records(const std::string& source)
{
    if (!Add_Title_Section(&glossary_, source))
        return false;
    DbfTable& records = *job_.table;
    const int short_field = records.Field_Index(job_.first_chosen_field);
    const int expansion_field = records.Field_Index(job_.second_chosen_field);
    for (records.First(); !records.Eof(); records.Next()) {
        const std::string expansion = records.Field_Text(expansion_field);
        short_form_.clear();
        // The short form is whatever Append_Short_Chars keeps from the field's text, appended to
        // the just-cleared string.
        Append_Short_Chars(records.Field_Text(short_field), short_form_);
        if (expansion.find_first_of("\r\n") == std::string::npos)
            text_ = expansion;
        else
            text_ = pilcrow_lines(expansion);
        if (const char* reason = Too_Short(short_form_, text_))
            import_state().records.Add(reason);
        else
            glossary_.AddPhrase(kKitWeight, kKitCount, text_, short_form_);
    }
    return true;
}

// Its destructor runs on every exit from Run_Table_Import's inner block, including the early
// return after a failed load and a caught Silent_Abort. For CSV it drops the input stream, and in
// every mode it frees the conversion buffers.
struct ReleaseRun {
    bool csv;
    ~ReleaseRun()
    {
        if (csv)
            import_state().input.reset();
        Free_Conversion_Buffers();
    }
};

}  // namespace

TableImportState& table_import_state()
{
    static TableImportState state;
    return state;
}

void reset_table_import_state()
{
    table_import_state() = TableImportState();
}

int CSV_Field_Index(std::string_view name)
{
    const std::vector<FieldMappingRecord>& mapping = csv_fields_state().Field_Mapping;
    // The search starts at entry 2, so entries 0 and 1 are never matched; with duplicate names the
    // first match wins.
    for (std::size_t i = 2; i < mapping.size(); ++i)
        if (same_upper(mapping[i].name, name))
            return mapping[i].field_index;
    return kNoField;
}

int DBF_Field_Index(const DbfTable& table, std::string_view name)
{
    return table.Field_Index(name);
}

void Build_Address_Text(const std::vector<std::string>& used_items, const std::vector<std::string>& values,
                        const std::vector<std::string>& names, const std::function<int(std::string_view)>& field_index_of,
                        std::string& short_form, std::string& text)
{
    build_text(resolve_items(used_items, field_index_of), values, names, short_form, text);
}

void Remove_Name_Titles(std::vector<std::string>& names, const std::vector<std::string>& titles)
{
    for (std::string& name : names) {
        for (const std::string& title : titles) {
            if (title.empty())
                continue;
            // The match is case-sensitive and only the first occurrence of each title is looked
            // at. In "Andrew" the title "Dr" is found at 2 but followed by 'e', so it stays.
            const std::size_t at = name.find(title);
            if (at == std::string::npos)
                continue;
            const std::size_t end = at + title.size();
            // A title that ends the name is cut off: "Smith Jr" with "Jr" becomes "Smith ", and
            // its blank before the title remains.
            if (end == name.size()) {
                name.resize(at);
            } else if (name[end] == ' ' || name[end] == '.') {
                // The title and the one character after it go: "Dr. John Smith" with "Dr" becomes
                // " John Smith", then "John Smith" once the leading blanks are dropped.
                name.erase(at, title.size() + 1);
                std::size_t lead = 0;
                // The unsigned comparison drops control characters as well as spaces, and it works
                // for high-byte characters too.
                while (lead < name.size() && static_cast<unsigned char>(name[lead]) <= ' ')
                    ++lead;
                name.erase(0, lead);
            }
        }
    }
}

TableImportResult Run_Table_Import(const TableImportJob& job, const std::string& source, const std::string& target)
{
    TableImportResult result;
    const bool csv = job.mode == TableImportMode::CSV_Addresses;
    // The dBASE modes need a table, and a failed buffer allocation also returns the default
    // result, with every flag false.
    if ((!csv && !job.table) || !Alloc_Conversion_Buffers())
        return result;
    std::string missing;
    Start_Records();
    {
        // Built before the input exists so that the early return below still releases the buffers
        // and input.
        const ReleaseRun release{csv};
        ImportState& s = import_state();
        if (csv) {
            s.input = std::make_unique<TTextStream>();
            if (!s.input->Load_From_File(source)) {
                // The message comes before the wait cursor is set, and the default result reports
                // nothing written.
                QuietMessageBox(0, kErrorOpeningFile, plat::shown_name(source), plat::MB_OK | plat::MB_ICONEXCLAMATION);
                return result;
            }
        }
        plat::set_cursor(plat::CursorShape::Wait);
        try {
            TGlossary glossary;
            glossary.Init(target);
            TableRun run(job, glossary);
            // Only dBASE runs check fields. A missing one sets table_error and runs no records, so
            // nothing is saved.
            if (!csv && run.missing_field(missing)) {
                result.table_error = true;
            } else {
                switch (job.mode) {
                case TableImportMode::CSV_Addresses:
                    result.ran_to_end = run.Import_CSV_Address_Records(source);
                    break;
                case TableImportMode::DBF_Addresses:
                    result.ran_to_end = run.Import_DBF_Address_Records(source);
                    break;
                case TableImportMode::DBF_Glossary:
                    result.ran_to_end = run.Import_DBF_Glossary_Records(source);
                    break;
                }
                // The glossary is saved only after every record has been read.
                if (result.ran_to_end)
                    result.written = glossary.Save();
                result.records = s.records;
            }
        } catch (const Silent_Abort&) {
            // A silent abort discards everything gathered so far: no flags, no counts, and no box
            // after the block.
            result = TableImportResult();
        }
        plat::set_cursor(plat::CursorShape::Arrow);
    }
    // Boxes are shown only after the block, once the cursor is back to the arrow and the buffers
    // are freed.
    if (result.table_error)
        Table_Error_Box("The table " + plat::shown_name(source) + " has no field \"" + missing + "\".");
    else if (result.written)
        Show_Conversion_Done(target);
    return result;
}

}  // namespace qx::imp
