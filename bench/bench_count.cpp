// A whole count of a document of a million characters of RTF: taken from the clipboard through the rich edit,
// counted in every step, its lines and cost made; against reading the same bytes with the RTF reader alone.
// The count should stay within four times the reader.
#include "glossary_tools/counting/count_document.h"
#include "glossary_tools/counting/count_engine.h"
#include "glossary_tools/counting/count_report.h"
#include "platform/clipboard/clipboard.h"
#include "platform/richtext/rtf_reader.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// A letter as a word processor writes it: a header and a footer, formatted paragraphs with emphasis, tabs,
// accented letters and bulleted items, and page breaks, about 1,000,000 bytes in all.
const std::string& document()
{
    static const std::string rtf = [] {
        std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                        "{\\f1\\fswiss Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}{\\colortbl;\\red255\\green0\\blue0;}\r\n"
                        "{\\header\\pard\\plain\\f1 Clinic notes \\{draft\\}\\par}"
                        "{\\footer\\pard\\plain\\f1 Page\\tab\\chpgn\\par}\r\n";
        int paragraph = 0;
        while (s.size() < 1000000) {
            s += "\\pard\\plain\\f0\\fs24 The patient, a 45-year-old man, was seen on \\b Monday\\b0  for "
                 "\\i follow-up\\i0\\tab caf\\'e9 and \\ul review\\ulnone  of his {\\cf1 results}.\\par\r\n";
            if (++paragraph % 10 == 0)
                s += "{\\pntext\\f2\\'b7\\tab}\\pard\\fi-360\\li720\\plain\\f1 Dose: 10 mg twice a day.\\par\r\n";
            if (paragraph % 40 == 0)
                s += "\\page\r\n";
        }
        s += "}";
        return s;
    }();
    return rtf;
}

void BM_ReadRtf(benchmark::State& state)
{
    const std::string& rtf = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::read_rtf(rtf));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WholeCount(benchmark::State& state)
{
    const std::string& rtf = document();
    const unsigned rtf_format = plat::register_clipboard_format(plat::kRichTextFormatName);
    qx::CountOptions options;
    for (auto _ : state) {
        state.PauseTiming();
        plat::set_clipboard_snapshot({{rtf_format, rtf}});
        state.ResumeTiming();
        qx::CountTexts texts;
        if (!qx::Get_Clipboard_Document(true, texts) || !qx::Calculate_Counts(texts)) {
            state.SkipWithError("the count did not run");
            break;
        }
        const qx::CountCost cost = qx::Compute_Count_Cost(qx::count_totals(), options, qx::CostMethod::PerLine,
                                                          {1000, 1000, 2000});
        benchmark::DoNotOptimize(qx::Cost_Text(cost.cost));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}
BENCHMARK(BM_WholeCount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
