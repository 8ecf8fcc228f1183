// OK in the entry editor on a new phrase in a glossary file of 100,000 entries, beside saving that file's line
// list condensed alone: OK checks the entry, places its line, backs the file up (once) and writes it, so it
// should cost a small multiple of the save (the target is within 3x).
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_pool.h"
#include "core/install/environment.h"
#include "core/glossary/line_editor.h"
#include "core/preferences.h"
#include "platform/dialogs/message_box.h"
#include "windows/glossary/entry_editor.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// 30,000 words and 70,000 phrases make the 100,000 entries.
constexpr int kWords = 30000;
constexpr int kPhrases = 70000;

// Writes n in base 26 with length digits, most significant first; e.g. n = 27, length 4 gives
// "aabb". Digits beyond length are dropped, so n ≥ 26^length wraps.
std::string short_form(int n, int length)
{
    std::string s;
    for (int i = 0; i < length; ++i) {
        s += static_cast<char>('a' + n % 26);
        n /= 26;
    }
    return std::string(s.rbegin(), s.rend());
}

const std::filesystem::path& folder()
{
    // Created once and never removed; files in it are truncated and rewritten on each call.
    static const std::filesystem::path p = [] {
        auto f = std::filesystem::temp_directory_path() / "qx_bench_entry_editor";
        std::filesystem::create_directories(f);
        return f;
    }();
    return p;
}

std::string write_glossary(const char* name)
{
    const std::string p = (folder() / name).string();
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << "[Glossary Bench]\r\n\r\n[Words]\r\n";
    for (int i = 0; i < kWords; ++i) {
        // Spreads the words over 'a' to 'z' in order; e.g. i = 29999 gives 779974 / 30000 = 25,
        // 'z'.
        const char letter = static_cast<char>('a' + i * 26 / kWords);
        // Word short forms are a single letter, so about 1,154 words share each one.
        out << letter << '\t' << letter << "word" << short_form(i, 4) << "\r\n";
    }
    out << "\r\n[Phrases]\r\n";
    // Phrase short forms are four letters and distinct, since 70,000 < 26^4 = 456,976.
    for (int i = 0; i < kPhrases; ++i)
        out << short_form(i, 4) << '\t' << "the phrase number " << i << " reads like a sentence, doesn't it\r\n";
    out << "\r\n[end]\r\n";
    return p;
}

// The long form as plain text, without a window.
class TextLongForm : public qx::EntryLongForm {
public:
    std::string text() const override { return text_; }
    int selection_start() const override { return 0; }
    int selection_end() const override { return 0; }
    void set_selection(int, int) override {}
    // The selection is always 0 to 0, so a replacement or a paste appends to the text.
    void replace_selection(const std::string& text) override { text_ += text; }
    void load_rtf(const std::string& rtf) override { text_ = rtf; }
    void set_plain_text(const std::string& text) override { text_ = text; }
    std::string rtf() const override { return text_; }
    void paste(const std::string&, const std::string& plain, bool) override { text_ += plain; }
    void reset_formatting() override {}
    void colour_commands(bool) override {}
    void set_read_only(bool) override {}
    bool read_only() const override { return false; }
    void scroll_to_line_of(int) override {}
    void scroll_caret_into_view() override {}
    void focus() override {}
    // Always reports the long form as modified.
    bool modified() const override { return true; }
    void set_modified(bool) override {}
    qx::RecordTarget* record_target() override { return nullptr; }

private:
    std::string text_;
};

void BM_SaveCondensed(benchmark::State& state)
{
    // Loaded once; each iteration saves the same lines over the same file.
    const std::string path = write_glossary("save.glo");
    qx::lineEditorT lines;
    lines.load(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(lines.Save_Condensed(path));
    state.counters["lines"] = lines.count();
}

void BM_EntryEditorOkOnAPhrase(benchmark::State& state)
{
    qx::reset_installation();
    // Points the backup record into the scratch folder.
    qx::installation().Backup_Ini = (folder() / "Backup.ini").string();
    qx::preferences().glossary_word_letters = 1;
    const std::string path = write_glossary("ok.glo");
    // Acquired once for all iterations and released after the loop.
    qx::glossaryT* glossary = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    int n = 0;
    for (auto _ : state) {
        // Building the form and filling the entry are untimed; only ok_pressed is measured.
        state.PauseTiming();
        qx::entry_request() = {};
        qx::entry_request().mode = qx::kEntryAdd;
        qx::entry_request().glossary = glossary;
        TextLongForm long_form;
        qx::TMaintainGlossaryForm form;
        form.attach(long_form);
        form.create();
        long_form.set_plain_text("a phrase added by the benchmark");
        // "zz" plus three letters, e.g. n = 0 gives "zzaaa". These five-letter forms never equal
        // the four-letter phrase forms, and they stay distinct for 17,576 iterations.
        form.short_form_changed("zz" + short_form(n++, 3));
        bool cancelled = false;
        state.ResumeTiming();
        if (!form.ok_pressed(cancelled))
            state.SkipWithError("OK did not close the editor");
        // Closing the form is also kept out of the timing.
        state.PauseTiming();
        form.closing();
        state.ResumeTiming();
    }
    qx::Release_Glossary(glossary);
    // Any recorded message-box call means a box appeared during OK, so the run is flagged.
    if (!plat::scripted_message_boxes().calls().empty())
        state.SkipWithError("a box was shown");
}

BENCHMARK(BM_SaveCondensed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryEditorOkOnAPhrase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
