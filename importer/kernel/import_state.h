#pragma once
// The state of a conversion, program-wide: one conversion or workshop pass runs at a time, on the window thread
// (or alone in command-line mode). The option flags are set by the main window and the command line before a
// converter runs and read by the converters; the buffers and the current input belong to the running converter.
//
// Contract:
// - `import_state()` is the one object; `reset_import_state()` starts from a fresh one (tests, and nothing else).
// - The buffers are growing strings, but the limits that shape what a converter reads are kept: a block read
//   is below kMaxInputLine bytes, and a line that reaches it is "Improper file format" (import_kit.h); a word,
//   formula or address list leaves such a line out instead and goes on (text_lines.h).
// - `records` counts what the running conversion's rules left out of its source (a short form or an expansion
//   too short, a text line too long); the completion message and the command line say it (importer_boxes.h).
// - `left_out` names the entries that the last glossary written left out because their expansions are longer
//   than kMaxExpansion (the main program could not load such a line); the completion message of that file says
//   so (importer_boxes.h) and forgets them.
#include "importer/kernel/streams.h"

#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace qx::imp {

// Limits of the conversion buffers.
constexpr std::size_t kMaxInputLine = 32001;   // a line or block must stay below this
constexpr std::size_t kMaxEntryText = 31927;   // copied into the entry buffer at most
constexpr std::size_t kMaxStripExamined = 31926;

struct LeftOutEntries {
    std::string file;                     // the glossary written
    std::vector<std::string> short_forms; // in the order they were refused
};

// Why a conversion's rules leave a record of its source out; each completes "N records left out: ...".
constexpr const char* kShortFormEmpty = "the short form is empty";
constexpr const char* kShortFormOneCharacter = "the short form is one character long";
constexpr const char* kExpansionEmpty = "the expansion is empty";
constexpr const char* kExpansionOneCharacter = "the expansion is one character long";
constexpr const char* kNoShortFormMade = "no short form can be made from the text";
constexpr const char* kNoFormula = "the line holds no \"=\"";

// What the rules of the running conversion left out of its source: records counted by reason (in the order the
// reasons first came) and the numbers (from 1) of the lines of a text source longer than a line may be.
struct RecordsLeftOut {
    std::vector<std::pair<std::string, std::size_t>> by_reason;
    std::vector<std::size_t> long_lines;
    std::size_t lines_read = 0;  // the lines of the text source read so far
    // Characters of a Unicode text source that Windows-1252 has none for, written as "?".
    std::size_t unheld_characters = 0;

    void Add(const char* reason);
    std::size_t Total() const;
    bool Empty() const { return by_reason.empty() && long_lines.empty() && unheld_characters == 0; }
};

class Run_Files;

struct ImportState {
    // Option flags.
    bool Keep_Abbreviations = false;       // keep the source's own short forms
    bool Ignore_Spelling_Entries = false;  // AutoCorrect and QuickCorrect: skip spelling corrections
    bool Quiet_Mode = false;               // command-line mode: boxes are answered OK unseen
    bool Phrases_By_Short = false;         // the builder orders phrases by short form (see glossary_builder.h)

    // The source being read and the name shown as caption of its input errors.
    std::unique_ptr<TTextStream> input;
    std::string current_file_name;

    // The conversion buffers (allocated between Alloc_Conversion_Buffers and Free_Conversion_Buffers).
    bool buffers_allocated = false;
    std::string entry_buffer;  // the expansion of the entry being built
    std::string short_buffer;  // its short form
    std::string line_buffer;   // the raw text or record read from the source

    // The text buffers of the document and rich-text imports (between Alloc_Text_Buffers and
    // Free_Text_Buffers, document_text.h).
    bool text_buffers_allocated = false;
    std::string work_line;   // a line of a document's text
    std::string plain_text;  // the plain text of a formatted entry, then the entry built from it
    std::string rich_text;   // the RTF source of a formatted entry

    LeftOutEntries left_out;
    // Emptied as each conversion starts (`Start_Records`).
    RecordsLeftOut records;
    // The files of the running conversion, when it has them (run_files.h): what it writes waits there.
    Run_Files* run_files = nullptr;
    // The records of a text source read whole, whatever the rules made of them (counted by the passes of the text
    // imports, text_imports.h, which weigh their source by them).
    std::size_t whole_records = 0;
    // The entries of the glossary the builder last wrote, and its name.
    std::string written_file;
    std::size_t written_entries = 0;
};

ImportState& import_state();
void reset_import_state();
// A conversion starts: nothing of its source left out yet.
void Start_Records();

}  // namespace qx::imp
