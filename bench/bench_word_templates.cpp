// Word templates on a generated one of 2,000 AutoText entries: read whole (entries, values, formats) against
// opening its package with libzip and loading its glossary document with pugixml alone, the floor of any reading.
#include "importer/documents/word_template.h"
#include "platform/files/files.h"
#include "support/dotx_builder.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zip.h>

#include <cstdlib>
#include <filesystem>

#include "import_bench_entries.h"

namespace {

constexpr std::size_t kTemplateEntries = 2000;

std::string folder() { return qxbench::scratch_folder("qx_bench_word"); }

using qxbench::import_entry;

const std::string& template_path()
{
    static const std::string made = [] {
        qxtest::TemplateSpec spec;
        for (std::size_t i = 0; i < kTemplateEntries; ++i) {
            const auto [name, text] = import_entry(i);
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
