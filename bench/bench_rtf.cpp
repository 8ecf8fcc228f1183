// Megabytes of RTF per second turned into plain text (document counting and compilation read whole documents),
// and the formatted reader and the writer for comparison.
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// About a megabyte of RTF in the shape word processors write: a header with tables, formatted paragraphs with
// escapes and Unicode, a table, and a picture whose hex data the reader has to skip.
const std::string& document()
{
    static const std::string rtf = [] {
        std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                        "{\\f1\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                        "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Bench}}\r\n";
        int paragraph = 0;
        while (s.size() < 1000000) {
            s += "\\pard\\plain\\f0\\fs24 The patient, a 45-year-old man, was seen on {\\b Monday} for "
                 "{\\i follow-up}\\tab caf\\'e9 \\u8212\\'97 and {\\ul review} of his {\\cf1 results}.\\par\r\n";
            if (++paragraph % 50 == 0) {
                s += "\\trowd\\cellx2000\\cellx4000\\intbl Dose\\cell 10 mg\\cell\\row\\pard\r\n";
                s += "{\\*\\shppict{\\pict\\pngblip ";
                for (int i = 0; i < 40; ++i)
                    s += "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de\r\n";
                s += "}}\r\n";
            }
        }
        s += "}";
        return s;
    }();
    return rtf;
}

void BM_RtfToPlainText(benchmark::State& state)
{
    const std::string& rtf = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::rtf_to_plain_text(rtf));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}
BENCHMARK(BM_RtfToPlainText);

void BM_ReadRtf(benchmark::State& state)
{
    const std::string& rtf = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::read_rtf(rtf));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}
BENCHMARK(BM_ReadRtf);

void BM_WriteRtf(benchmark::State& state)
{
    plat::RichText text = plat::read_rtf(document());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = plat::write_rtf(text);
        bytes += out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteRtf);

}  // namespace

BENCHMARK_MAIN();
