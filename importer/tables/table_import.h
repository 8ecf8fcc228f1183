#pragma once
// The import run of the CSV and dBASE wizard: the rows of a CSV file or the records of a dBASE table become
// glossary entries once the wizard has gathered the choices (the used fields in order, the two chosen fields,
// how the short form is made, the target).
//
// Contract:
// - `Run_Table_Import(job, source, target)`: CSV mode reads the source as lines (CR LF, CR or LF); every line
//   is a record, the first too. The dBASE modes read `job.table`. A CSV source that cannot be read gives "Error
//   opening file" captioned with the source; a line of kMaxInputLine bytes or more the input error. A chosen
//   field that the table lacks ends the run with an error box naming it (Table_Error: the wizard stays open).
//   In these cases nothing is written. The glossary (title section "[Glossary <source's base name>   5   6]")
//   is written with selection, and the completion message follows only a glossary that was written.
// - Address modes: each record gives one entry (`Add_Address_Record`): its short form is made by the state's
//   `Short_Builder` from the names (first, last; titles removed by `Remove_Name_Titles` when the job says so);
//   its text by `Build_Address_Text` from the used items: "<line break>" drops trailing blanks and appends the
//   pilcrow (0xB6), "<comma>" drops trailing blanks and appends ", ", a field appends its value and one blank (a
//   name that is no field appends nothing; a line break inside a value, as memos hold, becomes a pilcrow).
//   With the word-entry flag every record is a word entry; otherwise a short form and a text of two characters
//   or more each make a phrase.
// - dBASE glossary mode: the first chosen field is the short form (only its folded "-", "0"-"9", "_", "a"-"z",
//   at most 63), the second the expansion (each CR LF, lone CR and lone LF one pilcrow); both need two
//   characters or more, and a record with an empty expansion is skipped.
// - Every record the rules leave out is counted with its reason (an empty or one-character short form or
//   expansion, in that order; import_state().records, also in the result): the completion message says how many
//   entries were written and how many records were left out, one line per reason.
// - `CSV_Field_Index(name)`: the column of the first column record of Field_Mapping whose name equals `name`
//   with letters compared without case; `DBF_Field_Index(table, name)`: the table's field of that name. -1 when
//   none.
// - `Remove_Name_Titles(names, titles)`: in each name, each title's first occurrence is removed with the blank
//   or "." after it (then leading blanks and control characters go), or cut off when it ends the name; a title
//   followed by any other character stays.
#include "importer/kernel/import_state.h"
#include "importer/kernel/short_builders.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

class DbfTable;

enum class TableImportMode { CSV_Addresses, DBF_Addresses, DBF_Glossary };

// Program-wide choices of the last short-form dialog of a table import.
struct TableImportState {
    FieldShortBuilder Short_Builder = &Field_Short_By_Initials;
    bool word_entry = false;
};
TableImportState& table_import_state();
void reset_table_import_state();

// What the wizard hands the run.
struct TableImportJob {
    TableImportMode mode = TableImportMode::CSV_Addresses;
    std::vector<std::string> used_items;
    std::string first_chosen_field;   // first name, or short form (dBASE)
    std::string second_chosen_field;  // last name, or expansion (dBASE)
    bool ignore_titles = false;
    DbfTable* table = nullptr;  // the dBASE modes' table (its current record moves)
};

struct TableImportResult {
    bool ran_to_end = false;   // every record was read
    bool table_error = false;  // a chosen field is not in the table
    bool written = false;      // the target was written
    RecordsLeftOut records;    // the records the rules left out, by reason
};

TableImportResult Run_Table_Import(const TableImportJob& job, const std::string& source, const std::string& target);

int CSV_Field_Index(std::string_view name);
int DBF_Field_Index(const DbfTable& table, std::string_view name);

// The short form and the address text of one record; `field_index_of` is the mode's field lookup.
void Build_Address_Text(const std::vector<std::string>& used_items, const std::vector<std::string>& values,
                        const std::vector<std::string>& names, const std::function<int(std::string_view)>& field_index_of,
                        std::string& short_form, std::string& text);

void Remove_Name_Titles(std::vector<std::string>& names, const std::vector<std::string>& titles);

}  // namespace qx::imp
