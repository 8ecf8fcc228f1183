/*
 * Runs the workshop's line-by-line rewrite of a glossary. Sweep_Glossary loads the whole input,
 * Walk classifies each line and calls the handler of its slot, and the handlers read the shared
 * SweepLine and append to the shared output list, which is then saved as the target. All of this
 * lives in one function-local SweepState, so handlers take no arguments. RunningTable points
 * running_sweep_handlers at the sweep's table while the sweep runs and puts back the previous
 * pointer afterwards. The conversion buffers live exactly as long as the sweep.
 */
#include "importer/workshop/sweep.h"

#include "core/glossary/glossary_line.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/line_classifier.h"
#include "importer/kernel/phrase_writer.h"
#include "importer/kernel/streams.h"
#include "importer/workshop/workshop_kit.h"

#include <algorithm>

namespace qx::imp {

namespace {

// Lengths that each entry part is cut to after classification; a longer part loses its tail.
constexpr std::size_t kFrequencyTextChars = 63;
constexpr std::size_t kShortFormChars = 63;
constexpr std::size_t kDisplayFormChars = 255;
constexpr std::size_t kExpansionChars = 16000;
// Ceiling of a phrase's computed second frequency.
constexpr std::int64_t kMaxSecondFrequency = 999999;
constexpr const char* kProcessingCaption = "Processing Glossary ";

struct SweepState {
    SweepLine line;
    std::vector<std::string> output;
    SweepHandlers installed = Default_Sweep_Handlers();
    // Null except while a sweep runs; RunningTable saves and restores it, so nested sweeps stack.
    const SweepHandlers* running = nullptr;
};

SweepState& state()
{
    static SweepState s;
    return s;
}

// A decimal number at `pos` after blanks, with its sign; false when there is no digit. Kept within 32 bits.
bool read_number(std::string_view text, std::size_t& pos, std::int32_t& value)
{
    while (pos < text.size() && Is_Blank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9')
        return false;
    std::int64_t n = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        n = std::min<std::int64_t>(n * 10 + (text[pos] - '0'), std::int64_t{INT32_MAX} + 1);
    n = negative ? -n : n;
    value = static_cast<std::int32_t>(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX));
    return true;
}

void cut(std::string& text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
}

void classify(SweepLine& line)
{
    ClassifiedLine parts = ClassifyGlossaryLine(line.line);
    line.kind = parts.kind;
    // A line that is not an entry keeps the previous entry's parts.
    if (line.kind != kClassWordEntry && line.kind != kClassPhraseEntry)
        return;
    line.frequency_text = std::move(parts.prefix);
    line.short_form = std::move(parts.short_form);
    line.display_form = std::move(parts.display_form);
    line.expansion = std::move(parts.expansion);
    cut(line.frequency_text, kFrequencyTextChars);
    cut(line.short_form, kShortFormChars);
    cut(line.display_form, kDisplayFormChars);
    cut(line.expansion, kExpansionChars);
    line.prefix.clear();
    line.first_frequency = line.second_frequency = 0;
    // Example: the prefix "{ 12  340}" gives first 12 and second 340. A prefix not beginning with
    // "{" leaves both 0, and the second number is read only when the first was found.
    if (!line.frequency_text.empty() && line.frequency_text[0] == '{') {
        std::size_t pos = 1;
        if (read_number(line.frequency_text, pos, line.first_frequency))
            read_number(line.frequency_text, pos, line.second_frequency);
    }
}

class Walk {
public:
    // line_ is the shared SweepLine, so the handlers see exactly what the walk read.
    Walk(TTextStream& input, const SweepHandlers& handlers)
        : input_(input), handlers_(handlers), line_(sweep_line())
    {
    }

    void run()
    {
        read();
        while (!at_end()) {
            classify(line_);
            switch (line_.kind) {
            case kClassHeader:
                // The title is rewritten through Read_Title_Line before the title slot sees it.
                line_.line = Read_Title_Line(line_.line);
                call(kSlotTitle);
                read();
                break;
            case kClassInclude:
                call(kSlotInclude);
                read();
                break;
            case kClassWords:
                // section leaves the line that ended it in line_ without reading on, so the loop
                // classifies that line next.
                section(kSlotWordsHeader, kClassWordEntry, kSlotWordEntry, kErrorInWordSection);
                break;
            case kClassPhrases:
                section(kSlotPhrasesHeader, kClassPhraseEntry, kSlotPhraseEntry, kErrorInPhraseSection);
                break;
            case kClassEnd:
                call(kSlotEnd);
                read();
                break;
            default:
                call(kSlotOther);
                read();
                break;
            }
        }
    }

private:
    void read()
    {
        line_.line.clear();
        Read_Stream_Line(input_, line_.line, kSweepLineChars);
    }

    // The stream can be at its end while its last line is still waiting to be handled. An empty
    // line read at the stream's end ends the walk without a handler call.
    bool at_end() const { return input_.At_End() && line_.line.empty(); }

    void call(SweepSlot slot)
    {
        if (const SweepHandler& handler = handlers_[slot])
            handler();
    }

    // Leaves on the line that ends the section, which the walk handles next.
    void section(SweepSlot header, int entry_kind, SweepSlot entry_slot, const char* error)
    {
        call(header);
        for (;;) {
            read();
            if (at_end())
                return;
            classify(line_);
            switch (line_.kind) {
            case kClassHeader:
            case kClassInclude:
            case kClassWords:
            case kClassPhrases:
            case kClassEnd:
                return;
            case kClassWordEntry:
            case kClassPhraseEntry:
                if (line_.kind == entry_kind) {
                    // Any exception from an entry handler becomes the section's Glossary_Error,
                    // which Sweep_Glossary catches and shows. Exceptions from other slots pass out
                    // unchanged.
                    try {
                        call(entry_slot);
                    } catch (...) {
                        throw Glossary_Error(error);
                    }
                }
                // An entry of the other kind has no place in this section: it is dropped.
                break;
            default:
                call(kSlotOther);
                break;
            }
        }
    }

    TTextStream& input_;
    const SweepHandlers& handlers_;
    SweepLine& line_;
};

class RunningTable {
public:
    explicit RunningTable(const SweepHandlers& handlers) : before_(state().running)
    {
        state().running = &handlers;
    }
    ~RunningTable() { state().running = before_; }
    RunningTable(const RunningTable&) = delete;
    RunningTable& operator=(const RunningTable&) = delete;

private:
    const SweepHandlers* before_;
};

class ConversionBuffers {
public:
    // The destructor frees the buffers only when this object allocated them.
    ConversionBuffers() : ok_(Alloc_Conversion_Buffers()) {}
    ~ConversionBuffers()
    {
        if (ok_)
            Free_Conversion_Buffers();
    }
    ConversionBuffers(const ConversionBuffers&) = delete;
    ConversionBuffers& operator=(const ConversionBuffers&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

void release_output()
{
    // Swapping with an empty vector also gives back the list's capacity.
    std::vector<std::string>().swap(state().output);
}

}  // namespace

SweepLine& sweep_line()
{
    return state().line;
}

std::vector<std::string>& sweep_output()
{
    return state().output;
}

SweepHandlers Default_Sweep_Handlers()
{
    SweepHandlers h;
    h[kSlotTitle] = Copy_Line;
    h[kSlotWordsHeader] = Copy_Line;
    h[kSlotWordEntry] = Write_Word_Entry;
    h[kSlotPhrasesHeader] = Copy_Line;
    h[kSlotPhraseEntry] = Write_Phrase_Entry;
    h[kSlotEnd] = Copy_Line;
    h[kSlotOther] = Copy_Line;
    h[kSlotInclude] = Copy_Line;
    h.word_frequencies = h.phrase_frequencies = true;
    return h;
}

SweepHandlers Empty_Sweep_Handlers()
{
    SweepHandlers h;
    h.word_frequencies = h.phrase_frequencies = false;
    return h;
}

SweepHandlers& installed_sweep_handlers()
{
    return state().installed;
}

void Reset_Sweep_Handlers()
{
    state().installed = Default_Sweep_Handlers();
}

const SweepHandlers& running_sweep_handlers()
{
    return state().running ? *state().running : state().installed;
}

bool Sweep_Glossary(const std::string& input, const std::string& output)
{
    // A copy: a handler that installs another table meanwhile changes only the next sweep.
    const SweepHandlers handlers = installed_sweep_handlers();
    return Sweep_Glossary(input, output, handlers);
}

bool Sweep_Glossary(const std::string& input, const std::string& output, const SweepHandlers& handlers)
{
    if (input.empty())
        return false;
    // The hourglass and the running table last until the function returns. The output is emptied
    // before the buffers are allocated, so an early return leaves no lines behind.
    const Hourglass hourglass;
    const RunningTable running(handlers);
    release_output();
    const ConversionBuffers buffers;
    if (!buffers.ok())
        return false;
    TTextStream stream;
    if (!stream.Load_From_File(input)) {
        Cannot_Find_File_Box(input);
        return false;
    }
    // Declared after the load, this empties the list on every later exit, including an exception
    // from a slot that is not an entry.
    struct ReleaseOutput {
        ~ReleaseOutput() { release_output(); }
    } release;
    try {
        Walk(stream, handlers).run();
    } catch (const Glossary_Error& error) {
        Glossary_Error_Box(error, kProcessingCaption + plat::shown_name(input));
        return false;
    }
    // Runs only after a normal walk, so lines a pass held back land before the closing empty line.
    if (handlers.end_of_walk)
        handlers.end_of_walk();
    std::vector<std::string>& out = state().output;
    out.emplace_back();
    // With an empty output name the result is true, and the list is then discarded.
    return output.empty() || Save_Strings_To_File(out, output);
}

// --- the default handlers ----------------------------------------------------------------------------------

void Copy_Line()
{
    state().output.push_back(state().line.line);
}

std::string Word_Frequency_Prefix(std::int64_t first)
{
    std::string prefix = "{";
    const auto value = static_cast<std::uint32_t>(first);
    // Example: 42 gives "{  42}", and 12345 gives "{ 12345}".
    Append_Right_Aligned(prefix, value, first < 10000 ? 4 : 6);
    prefix += '}';
    return prefix;
}

std::string Phrase_Frequency_Prefix(std::int64_t first, std::int64_t second)
{
    std::string prefix = "{";
    Append_Right_Aligned(prefix, first, first < 10000 ? 4 : 6);
    prefix += ' ';
    // Example: first 7 and second 150000 give "{   7  150000}".
    Append_Right_Aligned(prefix, second, second < 100000 ? 6 : 7);
    prefix += '}';
    return prefix;
}

void Write_Word_Entry()
{
    SweepLine& l = state().line;
    l.prefix.clear();
    // The flag comes from the running table, so a pass's own table can turn prefixes off while it
    // reuses this writer.
    if (running_sweep_handlers().word_frequencies && l.first_frequency != 0)
        l.prefix = Word_Frequency_Prefix(l.first_frequency);
    if (!l.short_form.empty())
        state().output.push_back(Format_Glossary_Line(l.prefix, l.short_form, l.display_form, l.expansion));
}

void Write_Phrase_Entry()
{
    SweepLine& l = state().line;
    const auto length = static_cast<std::int64_t>(l.expansion.size());
    // Example: a 12-character expansion with first 30 gives (12 - 5) x 30 = 210. The product is
    // taken in 64 bits and then kept at most 999,999.
    const std::int64_t second = length > 5 ? (length - 5) * l.first_frequency : 0;
    l.second_frequency = static_cast<std::int32_t>(std::clamp<std::int64_t>(second, INT32_MIN, kMaxSecondFrequency));
    l.prefix.clear();
    if (running_sweep_handlers().phrase_frequencies && (l.first_frequency != 0 || l.second_frequency != 0))
        l.prefix = Phrase_Frequency_Prefix(l.first_frequency, l.second_frequency);
    // An entry without a short form is dropped from the output.
    if (!l.short_form.empty())
        state().output.push_back(Format_Glossary_Line(l.prefix, l.short_form, l.display_form, l.expansion));
}

}  // namespace qx::imp
