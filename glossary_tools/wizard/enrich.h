#pragma once
// Enrich: the words and phrases of a piece of text that the current glossary does not have yet are compiled,
// shown for the user to weed out, and appended to the glossary.
//
// Contract:
// - `Enrich_Glossary` takes the text the enrich command copied to the clipboard (its rich text through the main
//   window's hidden rich edit, else its plain text), saves it as "Enrich-yyyyMMMdd-hhnnss.txt" in the Temp folder
//   (deleted at the end, whatever happens), and compiles it in enrich mode keeping every word. Without a current
//   glossary it shows 1964 (caption 45) and writes nothing; a copied text without a word shows 4764 and one that
//   cannot be written to the Temp folder names the file (both caption 45, nothing compiled); an aborted
//   compilation shows 46 (caption 45) after the compiler's own box.
// - The list of new entries (`EnrichList`) goes to the form runner (`Set_Enrich_Form_Runner`; the program
//   installs its window); OK appends the kept entries: the glossary's file is backed up first, joined with the
//   filtered compiled glossary in a private file of the Temp folder ("enrich-merge~<process>~XXXXXX.glo",
//   private_files.h; removed at the end), and that replaces the file in one atomic step.
//   The current glossary is then read again and `viewer_refresh` runs.
// - Main thread only.
#include "core/glossary/glossary_line.h"
#include "platform/window/messages.h"

#include <functional>
#include <string>
#include <vector>

namespace qx {

class glossaryT;

constexpr unsigned kStrEnrichReport = 1964;
constexpr unsigned kStrEnrichFailsCaption = 45;
constexpr unsigned kStrEnrichCannotCompile = 46;
constexpr unsigned kStrEnrichNoWords = 4764;
constexpr int kHelpEnrichForm = 1870;
// The name of the joined glossary's private file in the Temp folder begins with this.
constexpr const char* kEnrichMergePrefix = "enrich-merge~";
constexpr const char* kEnrichFormCaption = "Select Enrich Entries";

// The rules of the form "Select Enrich Entries" on the compiled glossary.
class EnrichList {
public:
    struct Row {
        int line = 0;  // the entry's line in the compiled glossary (from 0)
        std::string short_form;
        std::string expansion;
        bool operator==(const Row&) const = default;
    };

    // Reads the compiled glossary's lines and lists the entries `glossary` lacks for its own file. False when
    // the file cannot be read.
    bool Load(const std::string& compiled_path, glossaryT* glossary);
    // Only words, only phrases, or both again with every deleted row back.
    void Words();
    void Phrases();
    void Undo();
    // Removes the rows (indexes into rows()); the row after the last removed one is selected.
    void Delete_Rows(std::vector<int> rows);
    const std::vector<Row>& rows() const { return rows_; }
    int selected = 0;

    // The compiled glossary's lines with only the listed entries, as OK writes it.
    std::string Result() const;
    // OK: the compiled glossary is backed up once and replaced by the result.
    bool Apply();
    const std::string& path() const { return path_; }

private:
    void fill();

    std::string path_;
    glossaryT* glossary_ = nullptr;
    int number_ = -1;
    std::vector<std::string> lines_;
    std::vector<ParsedLine> parsed_;
    std::vector<bool> deleted_;
    std::vector<Row> rows_;
    bool words_only_ = false;
    bool phrases_only_ = false;
};

// Shows the list to the user; true when closed with OK (the program's window, or a test's script).
using EnrichFormRunner = std::function<bool(EnrichList& list)>;
void Set_Enrich_Form_Runner(EnrichFormRunner runner);

// The enrich text's name for a moment: "Enrich-2009Mar05-142530.txt".
std::string Enrich_Text_Name(int year, int month, int day, int hour, int minute, int second);

// `viewer_refresh` shows the glossary again in an open viewer.
void Enrich_Glossary(const std::function<void()>& viewer_refresh = {});

}  // namespace qx
