// The glossary merge's Save of two 20,000-entry glossaries (half words, half phrases) into a new glossary,
// against its floor: loading the already joined file as an active glossary and writing it back with the core
// routines. In the same run the Save should stay within 1.5x of the floor; what it adds is joining the files and
// the dialogs' bookkeeping. Both alternate between two new files, as a user merging into a new glossary each time
// makes the save dialog remember another name.
#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_writer.h"
#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/minidos/file_routines.h"
#include "core/preferences.h"
#include "glossary_tools/glossary_merge.h"
#include "platform/dialogs/common_dialogs.h"

#include "bench_names.h"
#include "bench_ratio.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "import_bench_entries.h"

namespace {

constexpr int kEntries = 20000;
namespace fs = std::filesystem;

using qxbench::short_form;

void write_glossary(const std::string& path, const std::string& name, int seed)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[Glossary " << name << "]\r\n\r\n[Words]\r\n\r\n";
    for (int i = 0; i < kEntries / 2; ++i) {
        const char letter = static_cast<char>('a' + i * 26 / (kEntries / 2));
        out << letter << '\t' << letter << name << "word" << short_form(seed + i, 4) << "\r\n";
    }
    out << "\r\n[Phrases]\r\n\r\n";
    for (int i = 0; i < kEntries / 2; ++i)
        out << short_form(seed + i, 4) << '\t' << "phrase " << name << ' ' << i << " reads like a sentence\r\n";
    out << "\r\n[end]\r\n";
}

struct Setup {
    fs::path root = qxbench::scratch_folder("qx_bench_merge");
    std::string a, b, joined;

    Setup()
    {
        fs::create_directories(root / "Glossary");
        fs::create_directories(root / "Temp");
        fs::create_directories(root / "Merge");
        qx::InstallPaths& p = qx::installation();
        p.Main_Ini = (root / "Quillex.ini").string();
        p.Glossary_Folder = (root / "Glossary").string();
        p.Temp_Folder = (root / "Temp").string();
        p.Backup_Ini = (root / "Backup.ini").string();
        std::ofstream(p.Main_Ini) << "";
        std::ofstream(p.Backup_Ini) << "";
        qx::Build_Letter_Tables();
        qx::preferences().glossary_word_letters = 1;
        a = (root / "Merge/A.glo").string();
        b = (root / "Merge/B.glo").string();
        write_glossary(a, "Alpha", 0);
        write_glossary(b, "Beta", 20000);
        joined = (root / "Merge/Joined.glo").string();
        std::vector<std::string> missing;
        qx::Join_Glossary_Files({a, b}, joined, missing);
        qx::Load_Active_Glossaries();
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// A target of this run gone again, with its backups, and out of the active list.
void forget(const std::string& path)
{
    qx::Close_Glossary_By_Path(path);
    for (const char* extension : {".glo", ".bak", ".~glo"})
        fs::remove(fs::path(path).replace_extension(extension));
    std::ofstream(qx::installation().Backup_Ini, std::ios::trunc) << "";
}

void BM_LoadJoinedAndWriteBack(benchmark::State& state)
{
    Setup& s = setup();
    const std::string targets[] = {(s.root / "Glossary/Floor1.glo").string(),
                                   (s.root / "Glossary/Floor2.glo").string()};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string& target = targets[++round % 2];
        forget(target);
        qx::Copy_File(target, s.joined);
        state.ResumeTiming();
        qx::Open_Glossary(target);
        qx::Write_Glossary_Text(*qx::Current_Glossary(), false);
    }
    for (const std::string& target : targets)
        forget(target);
}
BENCHMARK(BM_LoadJoinedAndWriteBack)->Unit(benchmark::kMillisecond);

void BM_MergeSave(benchmark::State& state)
{
    Setup& s = setup();
    const std::string targets[] = {(s.root / "Glossary/Merged1.glo").string(),
                                   (s.root / "Glossary/Merged2.glo").string()};
    qx::PlainMergeForm form(qx::Glossary_Merge_Look().design);
    qx::Merge_dialog merge(form);
    merge.Init_Paths();
    form.merge.add(s.a, s.a);
    form.merge.add(s.b, s.b);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string& target = targets[++round % 2];
        forget(target);
        plat::scripted_common_dialogs().reset();
        plat::scripted_common_dialogs().push_path(target);
        state.ResumeTiming();
        merge.Save();
    }
    if (!qx::Current_Glossary() || qx::Current_Glossary()->words->Count() != kEntries)
        state.SkipWithError("the merged glossary does not hold both glossaries' words");
    for (const std::string& target : targets)
        forget(target);
}
BENCHMARK(BM_MergeSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("merge save", "BM_MergeSave", "load and write back", "BM_LoadJoinedAndWriteBack", 1.5);
    benchmark::Shutdown();
    return 0;
}
