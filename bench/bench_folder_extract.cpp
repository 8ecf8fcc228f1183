// The compile wizard's extraction of a folder: 200 generated documents, half RTF and half HTML, listed, converted
// one by one and joined into one text, against converting the same files one by one with Extract_Document_Text
// alone. In the same run the folder extraction should stay within 2x of the conversions; what it adds is the
// listing, the format detection, the table's rows and the join.
#include "core/install/environment.h"
#include "core/tables/table_library.h"
#include "glossary_tools/documents/document_format.h"
#include "glossary_tools/wizard/file_table.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kDocuments = 200;

std::string paragraph(int document, int line)
{
    return "The patient number " + std::to_string(document) + " was seen in clinic " + std::to_string(line % 7) +
           " today; blood pressure remained stable and the caf\xE9 visit went well.";
}

struct Setup {
    fs::path root = fs::temp_directory_path() / ("qx_bench_folder_extract_" + std::to_string(::getpid()));
    std::vector<std::string> files;
    std::vector<int> codes;

    Setup()
    {
        fs::remove_all(root);
        fs::create_directories(root / "Docs");
        fs::create_directories(root / "Temp");
        qx::installation().Temp_Folder = (root / "Temp").string();
        qx::installation().Main_Ini = (root / "Quillex.ini").string();
        std::ofstream(qx::installation().Main_Ini) << "";
        for (int d = 0; d < kDocuments; ++d) {
            const bool rtf = d % 2 == 0;
            const fs::path path = root / "Docs" / ("doc" + std::to_string(1000 + d) + (rtf ? ".rtf" : ".htm"));
            std::ofstream out(path, std::ios::binary);
            out << (rtf ? "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\r\n" : "<html><head><title>Notes</title>"
                                                                                  "</head><body>\r\n");
            for (int line = 0; line < 40; ++line)
                out << (rtf ? "\\pard \\b Note\\b0  " + paragraph(d, line) + "\\par\r\n"
                            : "<p><b>Note</b> " + paragraph(d, line) + "</p>\r\n");
            out << (rtf ? "}" : "</body></html>");
            out.close();
            files.push_back(path.string());
            codes.push_back(qx::Detect_Document_Format(path.string()));
        }
    }
    ~Setup() { fs::remove_all(root); }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void BM_ExtractOneByOne(benchmark::State& state)
{
    Setup& s = setup();
    const std::string target = (s.root / "Temp/one.txt").string();
    for (auto _ : state) {
        for (std::size_t i = 0; i < s.files.size(); ++i) {
            if (!qx::Extract_Document_Text(s.files[i], target, s.codes[i])) {
                state.SkipWithError(("no text from " + s.files[i] + " (format " + std::to_string(s.codes[i]) + ")")
                                        .c_str());
                return;
            }
        }
    }
}
BENCHMARK(BM_ExtractOneByOne)->Unit(benchmark::kMillisecond);

void BM_FolderExtract(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        qx::Full_FileTable_dialog table;
        table.Show_File_Table(0, {0, 0, 480, 200}, 0, "Docs", (s.root / "Docs").string());
        table.Choose_Type(10);
        std::error_code error;
        if (table.Mark_Files() != kDocuments || !table.Extract_Marked_Files(0) ||
            table.Count_Included() != kDocuments || fs::file_size(table.Joined_Text_Path(), error) < 200u * 2000u) {
            state.SkipWithError("the folder was not extracted whole");
            break;
        }
    }
}
BENCHMARK(BM_FolderExtract)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The file table is a window of the table control, whose library lies in the build's program folder.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    setenv("QX_PROGRAM_DIR", (self.parent_path().parent_path() / "bin").string().c_str(), 0);
    if (!qx::load_table_library(0))
        return 1;
    setup();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The scratch folder goes before the statics are destroyed.
    fs::remove_all(setup().root);
    return 0;
}
