#pragma once
// The sweep: the one engine of the workshop passes that rewrite a glossary line by line. It walks a glossary
// file, tells each line's kind and section, and calls for each line the handler of its slot; the handlers append
// to the output list, which becomes the output file. The defaults copy every line and rewrite entry lines with
// their frequency prefixes; a pass replaces the slots it changes.
//
// Contract:
// - Slots (`SweepSlot`): 1 a "[Glossary " title, 2 the "[Words]" line that opens a word section, 3 a word entry
//   inside a word section, 4 the "[Phrases]" line that opens a phrase section, 5 a phrase entry inside a phrase
//   section, 6 an "[end]" line, 7 every other line (no entry, blank, entries outside a section, unknown "["
//   lines), 8 an "[Include " line. A phrase entry inside a word section and a word entry inside a phrase
//   section are dropped. An empty slot does nothing.
// - The handlers work on `sweep_line()` (the line just read and, for entries, its parts) and append to
//   `sweep_output()`. Entry parts are cleared before an entry's parts are copied; other lines leave them alone.
//   The frequencies are the first and second number of a prefix beginning with "{" (else both 0).
// - `Sweep_Glossary(input, output)` runs with the installed table (`installed_sweep_handlers()`, the defaults
//   until a pass installs others); `Sweep_Glossary(input, output, handlers)` runs with the given table and
//   leaves the installed one alone. The input is read whole first, so input and output may be one file.
//   An empty input name does nothing (false). A file that cannot be read: the "Cannot find file: " box, nothing
//   written. A handler of slot 3 or 5 that throws stops the walk with the glossary error "Error in Word
//   Section" or "Error in Phrase Section", shown captioned "Processing Glossary " + input; nothing is written.
//   Exceptions of other slots pass to the caller. A walk that ends normally runs `end_of_walk` (when set: a
//   pass that holds lines back writes them there), appends one empty line and saves the list as the output
//   file (an empty output name writes nothing).
//   The result: the walk ended normally and the output, when named, was written.
// - The wait cursor shows while a sweep runs. One sweep runs at a time. The converters' buffers (import_kit.h)
//   are allocated, empty, for the handlers while it runs and freed after it.
// - The default entry writers: a word entry gets "{%4u}" (below 10,000) or "{%6u}" when word frequencies are on
//   and its first frequency is not 0; a phrase entry's second frequency becomes (expansion length - 5) x first
//   frequency (0 for 5 characters or fewer), computed in 64 bits and kept at most 999,999, and it gets
//   "{%4i %6i}", "{%4i %7i}" (second from 100,000), "{%6i %6i}" or "{%6i %7i}" (first from 10,000) when phrase
//   frequencies are on and a number is not 0. Entries without short form are not written.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qx::imp {

constexpr std::size_t kSweepLineChars = 20000;

enum SweepSlot : int {
    kSlotTitle = 1,
    kSlotWordsHeader = 2,
    kSlotWordEntry = 3,
    kSlotPhrasesHeader = 4,
    kSlotPhraseEntry = 5,
    kSlotEnd = 6,
    kSlotOther = 7,
    kSlotInclude = 8,
};

using SweepHandler = std::function<void()>;

struct SweepHandlers {
    // Named so that Qt's "slots" keyword cannot meet it in a window that includes this.
    std::array<SweepHandler, 8> by_slot;
    // Not a slot: called once when the walk ends normally, before the closing empty line.
    SweepHandler end_of_walk;
    bool word_frequencies = true;
    bool phrase_frequencies = true;

    SweepHandler& operator[](SweepSlot slot) { return by_slot[static_cast<std::size_t>(slot - 1)]; }
    const SweepHandler& operator[](SweepSlot slot) const { return by_slot[static_cast<std::size_t>(slot - 1)]; }
};

struct SweepLine {
    std::string line;  // as read, at most 20,000 characters
    int kind = 0;      // ClassifyGlossaryLine's kind
    std::string frequency_text;  // the prefix with its braces, at most 63 characters
    std::int32_t first_frequency = 0;
    std::int32_t second_frequency = 0;
    std::string short_form;    // at most 63 characters, folded
    std::string display_form;  // at most 255 characters
    std::string expansion;     // at most 16,000 characters
    std::string prefix;        // the prefix written with a rewritten entry
};

SweepLine& sweep_line();
std::vector<std::string>& sweep_output();

// The eight default handlers and both flags on.
SweepHandlers Default_Sweep_Handlers();
// Handlers that do nothing, both flags off.
SweepHandlers Empty_Sweep_Handlers();
// The program-wide table; Reset_Sweep_Handlers installs the defaults (also what a fresh program has).
SweepHandlers& installed_sweep_handlers();
void Reset_Sweep_Handlers();
// The table of the sweep that runs (the installed one when none runs).
const SweepHandlers& running_sweep_handlers();

bool Sweep_Glossary(const std::string& input, const std::string& output);
bool Sweep_Glossary(const std::string& input, const std::string& output, const SweepHandlers& handlers);

// The default handlers, also for passes' own handlers to call.
void Copy_Line();
void Write_Word_Entry();
void Write_Phrase_Entry();

// The prefixes the default writers give (without the TAB that follows a prefix in a line).
std::string Word_Frequency_Prefix(std::int64_t first);
std::string Phrase_Frequency_Prefix(std::int64_t first, std::int64_t second);

}  // namespace qx::imp
