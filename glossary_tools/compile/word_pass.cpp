#include "glossary_tools/compile/word_pass.h"

#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/preferences.h"
#include "glossary_tools/compile/compile_log.h"
#include "glossary_tools/compile/compile_meter.h"
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/compile/word_codes.h"
#include "glossary_tools/compile/word_stream.h"
#include "glossary_tools/documents/line_reader.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/dialogs/cursor.h"
#include "platform/files/files.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <string_view>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qx {

namespace {

// String numbers of the word pass.
enum : unsigned {
    kStrTooManyWords = 400,
    kStrScanning = 401,
    kStrGenerate = 402,
    kStrScanningPhase = 403,
    kStrWordCount = 404,
    kStrRunCount = 405,
    kStrUniqueWords = 406,
    kStrWriting = 407,
    kStrSignificant = 408,
    kStrRewriting = 409,
    kStrRewritingPhase = 410,
    kStrSignificantInText = 411,
    kStrBuild = 412,
    kStrPrintTo = 413,
    kStrLowerWords = 414,
    kStrUpperWords = 415,
    kStrAborted = 320,
    kStrSpaces = 328,
};

constexpr std::size_t kStarterLineLimit = 80;
constexpr std::int32_t kCountMeterEvery = 200;
constexpr std::int32_t kRewriteMeterEvery = 100;
constexpr std::int32_t kFirstCountedPosition = 3;

const char* const kBuiltInStarters[] = {
    "After", "All", "An", "And", "Any", "Before", "Both", "But", "During", "Each", "Either", "Even", "Every",
    "Except", "Extra", "For", "From", "Further", "He", "Her", "His", "How", "However", "If", "In", "It", "More",
    "Much", "Never", "No", "Now", "One", "Our", "She", "Should", "Some", "Such", "That", "The", "Their", "Then",
    "There", "Therefore", "These", "They", "This", "Those", "To", "Under", "Unless", "Until", "Upon", "Very", "We",
    "When", "Whenever", "Whereas", "While", "Will", "With", "Within", "Would", "Which", "Yet", "You", "Your"};

using WordCounts = std::unordered_map<std::string, std::int32_t>;
// A word of the text in capitals, or with a capital first letter, and the form of the word table it joined.
using JoinedForms = std::unordered_map<std::string, std::string>;

// Case is Windows-1252's throughout: "Über" and "ÉCOLE" begin with a capital as "Unter" does.
bool begins_with_capital(std::string_view word)
{
    return !word.empty() && is_upper_letter(static_cast<unsigned char>(word[0]));
}

std::string lower_first(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(lower_char(static_cast<unsigned char>(text[0])));
    return text;
}

std::string lower_text(std::string_view word)
{
    std::string out(word);
    for (char& c : out)
        c = static_cast<char>(lower_char(static_cast<unsigned char>(c)));
    return out;
}

bool entirely_upper(std::string_view word)
{
    for (char c : word)
        if (upper_char(static_cast<unsigned char>(c)) != static_cast<unsigned char>(c))
            return false;
    return true;
}

// A word in capitals of at least two characters, one of them a letter: the text is shouting.
bool shouted(std::string_view word)
{
    bool letter = false;
    for (char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (upper_char(u) != u)
            return false;
        letter = letter || lower_char(u) != u;
    }
    return letter && word.size() >= 2;
}

// The words of a run as the passes take them. A single capital letter right after a shouted word of the same
// run (FOR A PARTICULAR PURPOSE) is shouted too and reads as its lower-case letter, as a longer shouted word joins
// its lower-case form; "I" stays as it is, and a single capital elsewhere (an initial, "(C)") keeps its case.
// A line wholly in capitals (a heading: HISTORY OF PRESENT ILLNESS) ends where its line ends when the next line
// begins with a word in ordinary case: the heading and the sentence under it are no phrase of the text.
class RunWords {
public:
    // The token just read; answers the word to count or look up (a punctuation token's own text).
    const std::string& take(const Buffered_words& words)
    {
        word_ = words.Word_Text();
        heading_ended_ = false;
        if (words.line_break_before) {
            heading_ended_ = !words.not_a_word && line_in_capitals_ && line_shouts_ && !entirely_upper(word_);
            line_in_capitals_ = true;
            line_shouts_ = false;
        }
        if (words.not_a_word) {
            after_shout_ = false;
            return word_;
        }
        line_in_capitals_ = line_in_capitals_ && entirely_upper(word_);
        line_shouts_ = line_shouts_ || shouted(word_);
        const bool letter = word_.size() == 1 && begins_with_capital(word_) && word_[0] != 'I';
        if (letter && after_shout_)
            word_ = lower_first(std::move(word_));
        else
            after_shout_ = shouted(word_);
        return word_;
    }
    // Whether the word taken last is in capitals in the text (a single letter of a shouted stretch too).
    bool shouted_word() const { return after_shout_; }
    // Whether the word taken last begins a line under a heading: the run before it ends there.
    bool heading_ended() const { return heading_ended_; }

private:
    std::string word_;
    bool after_shout_ = false;
    bool line_in_capitals_ = true;
    bool line_shouts_ = false;
    bool heading_ended_ = false;
};

std::string capital_first(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(upper_char(static_cast<unsigned char>(text[0])));
    return text;
}

void too_many_words()
{
    Log_Res_Line(kStrTooManyWords);
    Log_Res_Item(kStrAborted);
    Set_Compile_Error(kCompileTooManyWords);
}

// The counting tables: words that begin with a capital, and all others.
struct Counts {
    WordCounts lower;
    WordCounts capital;
};

void add_word(WordCounts& table, const std::string& word)
{
    auto it = table.find(word);
    if (it != table.end())
        ++it->second;
    else
        table.emplace(word, 1);
}

void count_words(const std::string& input_path, const String_Collection_Object& starters, Counts& counts)
{
    CompileCounters& n = compile_counters();
    const CompileOptions& o = compile_options();
    Log_Res_Line(kStrScanning);
    Log_Res_Item(kStrGenerate);
    Buffered_words words(input_path, o.hyphens_separate);
    if (!words.Ready())
        return;
    Compile_Meter_Phase(words.Stream_Size(), kStrScanningPhase, kEnrichWordsMessage);
    counts.lower.emplace(",", 100);
    if (o.hyphens_separate)
        counts.lower.emplace("-", 100);
    const std::size_t cap = static_cast<std::size_t>(compile_limits().table_cap);
    std::string word;
    RunWords run;
    while (!Compile_Aborted() && words.Next_Word()) {
        word = run.take(words);
        if (words.not_a_word)
            continue;
        if (words.word_position == 1 || run.heading_ended())
            ++n.runs;
        if (words.token_count % kCountMeterEvery == 0 && !Compile_Meter_Step(words.Stream_Position()))
            break;
        if (begins_with_capital(word) && starters.Contains(word))
            word = lower_first(std::move(word));
        WordCounts& table = begins_with_capital(word) ? counts.capital : counts.lower;
        add_word(table, word);
        if (table.size() > cap) {
            too_many_words();
            break;
        }
        ++n.words_read;
    }
    Meter_Complete();
    if (!Compile_Aborted()) {
        n.lower_words = static_cast<std::int64_t>(counts.lower.size());
        n.capital_words = static_cast<std::int64_t>(counts.capital.size());
        n.distinct_words = n.lower_words + n.capital_words;
        Log_Res_Number(n.words_read, kStrWordCount);
        Log_Res_Number(n.runs, kStrRunCount);
        Log_Res_Number(n.lower_words, kStrLowerWords);
        Log_Res_Number(n.capital_words, kStrUpperWords);
        Log_Res_Number(n.distinct_words, kStrUniqueWords);
    }
    if (n.words_read == 0)
        Set_Compile_Error(kCompileNoWords);
}

std::vector<std::pair<std::string, std::int32_t>> in_table_order(const WordCounts& table)
{
    std::vector<std::pair<std::string, std::int32_t>> entries(table.begin(), table.end());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return Compare_Word_Texts(a.first, b.first) < 0; });
    return entries;
}

void add_to(WordCounts& table, const std::string& word, std::int32_t count)
{
    auto [it, inserted] = table.emplace(word, count);
    if (!inserted)
        it->second += count;
}

// Folds the capitalised words into the lower table: a word capitalised in at least P % of its occurrences
// stays a word of its own (a name); otherwise its capitals were sentence starts and it joins its lower-case
// form. A word in capitals joins the form the text writes in ordinary case that differs from it only in case:
// its lower-case or capitalised form first, else one with capitals inside (McDonald, iPhone, pH, O'Brien), the
// most frequent of them; with none, it stays as it is. Answers which word of the text joined which form.
JoinedForms merge_case_variants(Counts& counts)
{
    JoinedForms joined;
    const std::int64_t percent = compile_options().percent_dual_case;
    const auto capitals = in_table_order(counts.capital);
    for (const auto& [word, c] : capitals) {
        if (entirely_upper(word))
            continue;
        const std::string lower = lower_text(word);
        auto it = counts.lower.find(lower);
        const std::int64_t l = it == counts.lower.end() ? 0 : it->second;
        if (static_cast<std::int64_t>(c) >= percent * (l + c) / 100) {
            counts.lower.emplace(word, c);
        } else {
            add_to(counts.lower, lower, c);
            joined.emplace(word, lower);
        }
    }
    // The forms with capitals inside, by their lower-case text.
    std::unordered_map<std::string, std::pair<std::string, std::int32_t>> inner_capitals;
    for (const auto& [form, count] : counts.lower) {
        if (entirely_upper(form))
            continue;
        std::string lower = lower_text(form);
        if (lower == form || capital_first(lower) == form)
            continue;
        auto [it, inserted] = inner_capitals.try_emplace(std::move(lower), form, count);
        auto& [best, best_count] = it->second;
        if (!inserted && (count > best_count || (count == best_count && Compare_Word_Texts(form, best) < 0))) {
            best = form;
            best_count = count;
        }
    }
    for (const auto& [word, c] : capitals) {
        if (!entirely_upper(word))
            continue;
        const std::string lower = lower_text(word);
        std::string form;
        if (word.size() >= 2 && counts.lower.count(lower) != 0)
            form = lower;
        else if (counts.lower.count(capital_first(lower)) != 0)
            form = capital_first(lower);
        else if (auto it = inner_capitals.find(lower); word.size() >= 2 && it != inner_capitals.end())
            form = it->second.first;
        if (form.empty() || form == word) {
            add_to(counts.lower, word, c);
            continue;
        }
        counts.lower[form] += c;
        joined.emplace(word, std::move(form));
    }
    counts.capital.clear();
    if (counts.lower.size() > static_cast<std::size_t>(compile_limits().table_cap))
        too_many_words();
    return joined;
}

std::string word_line(const std::string& word, std::int32_t count, bool frequencies)
{
    char prefix[32] = "";
    if (frequencies)
        std::snprintf(prefix, sizeof prefix, count >= 10000 ? "{%6u}\t" : "{%4u}\t", static_cast<unsigned>(count));
    std::string line = prefix;
    line += static_cast<char>(fold_char(static_cast<unsigned char>(word[0])));
    line += "\t ";
    line += word;
    line += "\r\n";
    return line;
}

std::unique_ptr<Word_Table> write_word_section(const WordCounts& lower, const std::string& input_path,
                                               const std::string& output_path)
{
    CompileCounters& n = compile_counters();
    const CompileOptions& o = compile_options();
    Log_Res_Line(kStrWriting);
    n.histogram.fill(0);
    auto table = std::make_unique<Word_Table>(8000, 2000);
    Text_Writer out(output_path, 16000, false);
    out.Write_Text(Compiled_Glossary_Header(input_path, o.min_word_frequency, o.max_phrase) +
                   "\r\n\r\n[Words]\r\n\r\n");
    n.words_written = 0;
    n.words_loaded = 0;
    const std::size_t loaded_length = static_cast<std::size_t>(std::max(preferences().glossary_word_letters, 0));
    for (const auto& [word, count] : in_table_order(lower)) {
        if (Compile_Aborted())
            break;
        const bool significant = o.enrich || count >= o.min_word_frequency;
        if (significant && !table->Insert_In_Order(word, count))
            break;
        ++n.histogram[static_cast<std::size_t>(std::clamp(count, 0, 21))];
        if (!significant && !o.keep_all_words)
            continue;
        // A word of one character would be its own short form and saves no typing: it stays in the table, for
        // the phrases it belongs to, without a line.
        const unsigned char letter = fold_char(static_cast<unsigned char>(word[0]));
        if ((o.enrich && word.size() < 7) || word.size() < 2 || letter < 'a' || letter > 'z')
            continue;
        out.Write_Text(word_line(word, count, o.include_frequencies));
        ++n.words_written;
        if (word.size() >= loaded_length)
            ++n.words_loaded;
    }
    Log_Res_Item(kStrSpaces);
    Log_Number_Res(table->Count(), kStrSignificant);
    Log_Res_Item(kStrSpaces);
    std::int64_t below = 0;
    std::int64_t weighted = 0;
    for (int f = 1; f <= 20; ++f) {
        below += n.histogram[static_cast<std::size_t>(f)];
        weighted += f * n.histogram[static_cast<std::size_t>(f)];
        const std::int64_t share = n.words_read > 0 ? 100 - weighted * 100 / n.words_read : 0;
        Log_Statistics(n.histogram[static_cast<std::size_t>(f)], f, n.distinct_words - below, share);
    }
    out.Write_Line_End();
    out.Write_Line_End();
    out.close();
    return table;
}

void put_code(Buffered_Stream_Object& file, Word_Code code)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(code & 0xFF), static_cast<unsigned char>(code >> 8)};
    file.write(bytes, 2);
}

// The position of a word of the text in the word table, -1 when it is not there; `folded` tells whether the table
// has it in another case than the text.
std::int32_t position_of(const Word_Table& table, const JoinedForms& joined, const std::string& word, bool& folded)
{
    folded = false;
    std::int32_t position = table.Find(word);
    if (position >= 0 || !begins_with_capital(word))
        return position;
    folded = true;
    if (auto it = joined.find(word); it != joined.end())
        if (position = table.Find(it->second); position >= 0)
            return position;
    // A starter word was counted in lower case.
    const std::string lower = lower_text(word);
    position = table.Find(lower);
    if (position < 0 && entirely_upper(word))
        position = table.Find(capital_first(lower));
    return position;
}

void rewrite_input(const std::string& input_path, const std::string& code_path, Word_Table& table,
                   const JoinedForms& joined)
{
    CompileCounters& n = compile_counters();
    Log_Res_Line(kStrRewriting);
    Buffered_words words(input_path, compile_options().hyphens_separate);
    Buffered_Stream_Object codes(code_path, kStreamCreate, 16000);
    if (!words.Ready() || Compile_Aborted())
        return;
    Compile_Meter_Phase(words.Stream_Size(), kStrRewritingPhase, kEnrichWordsMessage);
    table.Build_Index();
    bool more = true;
    bool word_taken = false;  // the word that ended the last run begins the next one
    std::string word;
    RunWords run;
    while (more && !Compile_Aborted()) {
        if (!word_taken) {
            if (words.token_count % kRewriteMeterEvery == 0 && !Compile_Meter_Step(words.Stream_Position()))
                break;
            if (!words.Next_Word())
                break;
            word = run.take(words);
            if (words.not_a_word)
                continue;
        }
        word_taken = false;
        // A run: every word found in the table writes its code; commas (and hyphens when they separate words)
        // belong to the run.
        for (;;) {
            bool folded = false;
            const std::int32_t position = position_of(table, joined, word, folded);
            // A word without a 16-bit code ends the run as a missing word does, so no phrase joins the words on
            // either side of it.
            if (position < 0 || position > kMaxCodedPosition)
                break;
            if (position >= kFirstCountedPosition)
                ++n.significant_in_text;
            // The word joined its ordinary form; the mark keeps what the text had, for the phrases written.
            if (run.shouted_word())
                put_code(codes, kShoutedMark);
            else if (folded)
                put_code(codes, kCapitalFirstMark);
            put_code(codes, Encode_Word_Code(position));
            if (!words.Next_Word()) {
                more = false;
                break;
            }
            word = run.take(words);
            if (words.not_a_word && !words.comma && !words.hyphen)
                break;
            if (run.heading_ended()) {
                word_taken = true;
                break;
            }
        }
        put_code(codes, kRunEnd);
    }
    if (!Compile_Aborted())
        Log_Res_Number(n.significant_in_text, kStrSignificantInText);
    put_code(codes, kCodeFileEnd);
    codes.close();
    Meter_Complete();
}

}  // namespace

void Load_Starter_Words(String_Collection_Object& starters)
{
    const std::string path = installation().Data_Root + "/" + kOptionFolder + "/" + kStartersFile;
    const auto text = plat::file_exists(path) ? plat::read_whole_file(path) : std::nullopt;
    auto take = [&starters](std::string word) {
        auto* item = new std::string(std::move(word));
        if (!starters.Insert(item))
            delete item;
    };
    if (!text) {
        for (const char* word : kBuiltInStarters)
            take(word);
        return;
    }
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.size() > kStarterLineLimit || line.find_first_of(" .,;:") != std::string::npos)
            continue;
        take(capital_first(std::move(line)));
    }
}

std::string Compiled_Glossary_Name(const std::string& input_path)
{
    std::string name = input_path;
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    // The title is Windows-1252 text of the glossary; the file's name is the system's bytes.
    return capital_first(plat::path_for_display(name));
}

std::string Compiled_Glossary_Header(const std::string& input_path, int min_word_frequency, int max_phrase)
{
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%4i%4i", min_word_frequency, max_phrase);
    return "[Glossary " + Compiled_Glossary_Name(input_path) + numbers + "]";
}

std::unique_ptr<Word_Table> Compile_Words(const std::string& input_path, const std::string& code_path,
                                          const std::string& output_path)
{
    Log_Res_Line(kStrBuild);
    Log_Res_Text(kStrPrintTo, plat::path_for_display(output_path));
    compile_counters() = CompileCounters{};
    String_Collection_Object starters(50, 10);
    Load_Starter_Words(starters);
    Counts counts;
    count_words(input_path, starters, counts);
    if (Compile_Aborted())
        return nullptr;
    plat::set_cursor(plat::CursorShape::Wait);
    const JoinedForms joined = merge_case_variants(counts);
    std::unique_ptr<Word_Table> table;
    if (!Compile_Aborted())
        table = write_word_section(counts.lower, input_path, output_path);
    plat::set_cursor(plat::CursorShape::Arrow);
    counts = Counts{};
    if (table && !Compile_Aborted())
        rewrite_input(input_path, code_path, *table, joined);
    if (Compile_Aborted()) {
        std::remove(output_path.c_str());
        return nullptr;
    }
    return table;
}

}  // namespace qx
