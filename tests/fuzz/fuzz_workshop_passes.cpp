// The workshop's passes on arbitrary glossary text. The first byte chooses the pass, the second its counts; the
// rest is the glossary. Whatever the bytes: a readable source always gives a target of CR LF lines; the passes
// that keep short forms of 2 characters or more never leave an entry in a section of the other kind; Lowercase
// words writes only entries the reader takes; Remove frequencies writes no prefix; the difference's results are
// sorted without regard to case, each expansion once.
#include "core/glossary/glossary_line.h"
#include "core/install/environment.h"
#include "importer/workshop/completion.h"
#include "importer/workshop/difference.h"
#include "importer/workshop/exporter.h"
#include "importer/workshop/lowercase.h"
#include "importer/workshop/small_passes.h"
#include "importer/workshop/two_word_phrases.h"
#include "importer/workshop/words_to_phrases.h"
#include "platform/dialogs/common_dialogs.h"
#include "workshop_fuzz.h"

#include <cstdint>

namespace {

using namespace qx::imp;

const std::string& input_file()
{
    static const std::string path = workshop_fuzz::scratch("passes_in");
    return path;
}

const std::string& second_file()
{
    static const std::string path = workshop_fuzz::scratch("passes_second");
    return path;
}

const std::string& output_file()
{
    static const std::string path = workshop_fuzz::scratch("passes_out");
    return path;
}

// The kind of section each line stands in: 0 none, else the kind of its "[Words]" or "[Phrases]" line.
std::vector<int> sections_of(const std::vector<std::string>& lines)
{
    std::vector<int> sections;
    int section = 0;
    for (const std::string& line : lines) {
        const int kind = qx::Parse_Glossary_Line(line).kind;
        if (kind == qx::kWordsLine || kind == qx::kPhrasesLine)
            section = kind;
        else if (kind == qx::kHeaderLine || kind == qx::kIncludeLine || kind == qx::kEndLine)
            section = 0;
        sections.push_back(section);
    }
    return sections;
}

void check_sections(const std::vector<std::string>& lines)
{
    const std::vector<int> sections = sections_of(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int kind = qx::Parse_Glossary_Line(lines[i]).kind;
        if (sections[i] == qx::kWordsLine && qx::is_entry_kind(kind) && kind != qx::kWordEntry)
            std::abort();
        if (sections[i] == qx::kPhrasesLine && kind == qx::kWordEntry)
            std::abort();
    }
}

// Every line the glossary builder writes is empty, a bracket line or an entry the reader takes.
void check_built(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '[')
            continue;
        if (!qx::is_entry_kind(qx::Parse_Glossary_Line(line).kind))
            std::abort();
    }
}

// Entries inside their sections are written without prefixes (lines outside them are copied as they are).
void check_no_prefixes(const std::vector<std::string>& lines)
{
    const std::vector<int> sections = sections_of(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const qx::ParsedLine parsed = qx::Parse_Glossary_Line(lines[i]);
        if (sections[i] != 0 && qx::is_entry_kind(parsed.kind) && !parsed.prefix.empty())
            std::abort();
    }
}

void check_difference(const std::string& left, const std::string& right, int item)
{
    Difference window(0);
    window.Set_Left_Path(left);
    window.Set_Right_Path(right);
    if (!window.Compute())
        std::abort();
    for (const auto* result : {&window.words_result(), &window.phrases_result()})
        for (std::size_t i = 1; i < result->size(); ++i)
            if (Compare_Without_Case((*result)[i - 1]->expansion, (*result)[i]->expansion) >= 0)
                std::abort();
    plat::DialogAnswer chosen;
    chosen.ok = true;
    chosen.path = output_file();
    plat::scripted_common_dialogs().reset();
    plat::scripted_common_dialogs().push_answer(chosen);
    window.Set_Produce_Item(item);
    if (!window.Produce())
        std::abort();
    check_built(workshop_fuzz::crlf_lines(workshop_fuzz::read_bytes(output_file())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    workshop_fuzz::fresh_input();
    static const std::string settings = workshop_fuzz::scratch("passes_ini");
    qx::installation().Main_Ini = settings;
    const int pass = data[0] % 11;
    const int counts = data[1];
    const std::string_view glossary(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (!workshop_fuzz::write_bytes(input_file(), glossary))
        return 0;
    ::unlink(output_file().c_str());
    const std::string& in = input_file();
    const std::string& out = output_file();

    bool written = false;
    switch (pass) {
    case 0:
        written = Convert_Two_Word_Phrases(in, out, {1 + counts % 3, (counts >> 2) & 1, 1 + (counts >> 3) % 3,
                                                     (counts >> 5) & 1});
        break;
    case 1: {
        WordsToPhrasesOptions options;
        options.front = 1 + counts % 4;
        options.end = (counts >> 2) % 4;
        options.keep_words = (counts & 0x10) != 0;
        options.prefixes = {{"trans", "tran", "un"}, {"x", "t", ""}};
        options.endings = {{"ness", "ing", "s"}, {"s", "g", ""}};
        written = Convert_Words_To_Phrases(in, out, options);
        break;
    }
    case 2:
        written = Convert_To_Abcz(in, out);
        break;
    case 3:
        written = Remove_Small_Words(in, out, counts % 8);
        break;
    case 4:
        written = Remove_Digits_In_Shorts(in, out);
        break;
    case 5:
        written = Remove_Frequencies(in, out);
        break;
    case 6:
        written = Retitle_Glossary(in, out, (counts & 1) != 0);
        break;
    case 7:
        written = Phrases_To_Words(in, out);
        break;
    case 8:
        written = Lowercase_Words(in, out, counts % 101);
        break;
    case 9:
        written = Build_Completion_Entries(in, out, 2 + counts % 5, (counts & 0x80) != 0);
        break;
    default: {
        // The two halves of the text as two glossaries.
        const std::size_t half = glossary.size() / 2;
        if (!workshop_fuzz::write_bytes(in, glossary.substr(0, half)) ||
            !workshop_fuzz::write_bytes(second_file(), glossary.substr(half)))
            return 0;
        check_difference(in, second_file(), counts % 3);
        return 0;
    }
    }
    if (!written)
        std::abort();  // a readable source always gives a target
    const std::vector<std::string> lines = workshop_fuzz::crlf_lines(workshop_fuzz::read_bytes(out));
    if (pass == 8)
        check_built(lines);
    else if (pass != 1 && pass != 2 && pass != 9)  // words and completion may make one-letter short forms
        check_sections(lines);
    if (pass == 5)
        check_no_prefixes(lines);
    return 0;
}
