// Word templates on a generated one of 2,000 AutoText entries: read whole (entries, values, formats) against
// opening its package with libzip and loading its glossary document with pugixml alone, the floor of any reading.
#include "importer/word_template.h"
#include "platform/files/files.h"
#include "support/dotx_builder.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zip.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr std::size_t kTemplateEntries = 2000;

const char* const kWords[] = {"patient", "history", "examination", "caf\xE9", "normal", "the", "and", "was",
                              "reported", "follow-up", "na\xEFve", "appointment", "within", "limits"};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

std::string& folder()
{
    static std::string made = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qx_bench_word.XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return tmpl;
    }();
    return made;
}

// Entry i: a short form of its own and an expansion of one to six words, numbered.
std::pair<std::string, std::string> entry(std::size_t i)
{
    std::string expansion;
    const std::size_t words = 1 + i % 6;
    for (std::size_t w = 0; w < words; ++w)
        expansion += std::string(w ? " " : "") + kWords[(i * 7 + w * 3 + i / 11) % kWordCount];
    expansion += std::to_string(i);
    std::string short_form{static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26)};
    return {short_form + std::to_string(i / 676), expansion};
}

const std::string& template_path()
{
    static const std::string made = [] {
        qxtest::TemplateSpec spec;
        for (std::size_t i = 0; i < kTemplateEntries; ++i) {
            const auto [name, text] = entry(i);
            spec.parts.push_back({name, qxtest::dotx_paragraph({{text, i % 2 == 0}, {" and more", false}}) +
                                            qxtest::dotx_paragraph({{"Second line " + name, true}})});
        }
        const std::string path = folder() + "/Big.dotx";
        if (!qxtest::write_dotx(path, spec))
            std::abort();
        return path;
    }();
    return made;
}

void read_template(benchmark::State& state)
{
    for (auto _ : state) {
        const qx::imp::WordTemplate read = qx::imp::Read_Word_Template(template_path());
        if (read.entries.size() != kTemplateEntries)
            state.SkipWithError("entries missing");
        benchmark::DoNotOptimize(read.entries.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTemplateEntries));
}

void glossary_part_alone(benchmark::State& state)
{
    for (auto _ : state) {
        const auto bytes = plat::read_whole_file(template_path());
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_stat_t stat;
        zip_file_t* part = zip_fopen(archive, "word/glossary/document.xml", 0);
        zip_stat(archive, "word/glossary/document.xml", 0, &stat);
        std::string xml(stat.size, '\0');
        zip_fread(part, xml.data(), stat.size);
        zip_fclose(part);
        zip_close(archive);
        pugi::xml_document document;
        if (!document.load_buffer(xml.data(), xml.size()))
            state.SkipWithError("not XML");
        benchmark::DoNotOptimize(document.first_child());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTemplateEntries));
}

}  // namespace

BENCHMARK(read_template)->Unit(benchmark::kMillisecond);
BENCHMARK(glossary_part_alone)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
