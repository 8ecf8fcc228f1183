// Throughput of the text, HTML, RTF and Word 97-2003 readers on generated documents of a few megabytes.
#include "glossary_tools/documents/html_reader.h"
#include "glossary_tools/documents/parser.h"
#include "glossary_tools/documents/word_readers.h"
#include "platform/text/codepage.h"
#include "support/word97_builder.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// 4 << 20 is 4,194,304 bytes.
constexpr std::size_t kDocumentSize = 4 << 20;

const char* const kWords[] = {"patient", "history", "examination", "caf\xE9", "normal", "the", "and", "was",
                              "reported", "follow-up", "na\xEFve", "appointment"};

// Picks word (i*7 + i/5) mod 12, e.g. i = 1 gives index 7 and i = 5 gives index 0, and puts
// paragraph_end after every 23rd word. It stops at the first word that reaches size, so the result
// is slightly longer than size.
std::string prose(std::size_t size, const std::string& word_gap, const std::string& paragraph_end)
{
    std::string out;
    out.reserve(size + 64);
    for (std::size_t i = 0; out.size() < size; ++i) {
        out += kWords[(i * 7 + i / 5) % (sizeof kWords / sizeof kWords[0])];
        out += (i % 23 == 22) ? paragraph_end : word_gap;
    }
    return out;
}

std::string html_document()
{
    // Each paragraph end closes and reopens a p element with entities and bold markup, so the
    // reader handles tags all through the text.
    std::string body = prose(kDocumentSize, " ", "</p>\r\n<p class=\"body\">caf\xC3\xA9 &eacute;&amp; <b>bold</b> ");
    return "<!DOCTYPE html>\r\n<html><head><title>t</title><style>p { margin: 0 }</style></head><body><p>" + body +
           "</p></body></html>";
}

std::string rtf_document()
{
    // Each paragraph end adds \par, a bold group and an escaped character, so the RTF reader meets
    // control words throughout.
    std::string body = prose(kDocumentSize, " ", "\\par\r\n{\\b bold} caf\\'e9 ");
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "}";
}

std::string utf8_text()
{
    // The prose is converted from code page 1252 to UTF-8 and given a byte-order mark.
    return "\xEF\xBB\xBF" + plat::cp1252_to_utf8(prose(kDocumentSize, " ", " \xE2\x89\xA5 2\r\n"));
}

// A Word 97-2003 document whose text is kept as 16-bit characters (as current writers keep it), with a
// hyperlink field in every paragraph; about 2 million characters.
std::string word97_document()
{
    // Half the size because each character becomes a 16-bit unit. The \x13, \x14 and \x15 bytes
    // delimit each hyperlink field's instruction and its result.
    std::string text = prose(kDocumentSize / 2, " ", ".\r\x13 HYPERLINK \"https://example.org\" \x14link\x15 ");
    std::u16string units;
    units.reserve(text.size());
    for (char c : text)
        units += static_cast<char16_t>(plat::cp1252_to_unicode(static_cast<unsigned char>(c)));
    qxtest::word97::Document d;
    d.pieces = {qxtest::word97::units_piece(units)};
    return qxtest::word97::document(d);
}

void run_reader(benchmark::State& state, const std::string& document,
                bool (*reader)(const std::string&, const std::string&))
{
    // mkdtemp replaces the XXXXXX in place through the string's writable buffer. If it fails, the
    // benchmark is skipped before any file is written.
    std::string folder = (std::filesystem::temp_directory_path() / "qxbench.XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::string source = folder + "/doc";
    std::string target = folder + "/out.txt";
    // Written once before the loop, so only the reader is timed; every iteration writes the same
    // target again.
    std::ofstream(source, std::ios::binary) << document;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader(source, target));
    std::filesystem::remove_all(folder);
    // Bytes processed count the input document, so throughput is in source bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(document.size()));
}

// These wrappers give the readers the function-pointer type run_reader takes; Html_To_Text and
// Rtf_File_To_Text are passed directly.
bool ansi_reader(const std::string& s, const std::string& t)
{
    return qx::Ansi_Text_To_Text(s, t);
}

bool oem_reader(const std::string& s, const std::string& t)
{
    return qx::Oem_Text_To_Text(s, t);
}

void BM_AnsiText(benchmark::State& state)
{
    run_reader(state, prose(kDocumentSize, " ", "\r\n"), ansi_reader);
}

void BM_OemText(benchmark::State& state)
{
    run_reader(state, prose(kDocumentSize, " ", "\r\n"), oem_reader);
}

void BM_Utf8Text(benchmark::State& state)
{
    // UTF-8 text with a byte-order mark goes through the same ANSI reader as plain text.
    run_reader(state, utf8_text(), ansi_reader);
}

bool word97_reader(const std::string& s, const std::string& t)
{
    return qx::WinWord_V6_To_Text(s, t);
}

void BM_Word97Unicode(benchmark::State& state)
{
    run_reader(state, word97_document(), word97_reader);
}

void BM_Html(benchmark::State& state)
{
    run_reader(state, html_document(), qx::Html_To_Text);
}

void BM_Rtf(benchmark::State& state)
{
    run_reader(state, rtf_document(), qx::Rtf_File_To_Text);
}

}  // namespace

BENCHMARK(BM_AnsiText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OemText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Word97Unicode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Html)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rtf)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
