#pragma once
// Runs a converter of a foreign abbreviation format over fuzz input, as text_converter_fuzz.h does (the first
// byte: bit 0 keeps the file's short forms, bit 1 sets the spelling test; the rest is the source), and watches
// the run's allocations: no single block may be larger than the input explains (a length read from the file
// must never size one on its own). A Dictaphone run's supplemental glossary must load in the main program like
// its target, and a run that writes no target writes no supplemental glossary either.
#include "importer/converters/dictaphone_converter.h"
#include "importer/kernel/import_state.h"
#include "text_converter_fuzz.h"

#include <sanitizer/allocator_interface.h>

namespace qxfuzz {

struct AllocationWatch {
    bool armed = false;
    std::size_t largest = 0;
};

inline AllocationWatch& allocation_watch()
{
    static AllocationWatch watch;
    return watch;
}

inline void watch_malloc(const volatile void*, std::size_t size)
{
    AllocationWatch& watch = allocation_watch();
    if (watch.armed && size > watch.largest)
        watch.largest = size;
}

inline void watch_free(const volatile void*) {}

struct ForeignRun {
    Converter convert = nullptr;
    bool ignore_spelling = false;
};

inline ForeignRun& foreign_run()
{
    static ForeignRun run;
    return run;
}

// The converter under test, with the spelling flag of this input and its allocations watched.
inline qx::imp::ConversionResult watched_conversion(const std::string& source, const std::string& target)
{
    qx::imp::import_state().Ignore_Spelling_Entries = foreign_run().ignore_spelling;
    AllocationWatch& watch = allocation_watch();
    watch.largest = 0;
    watch.armed = true;
    const qx::imp::ConversionResult result = foreign_run().convert(source, target);
    watch.armed = false;
    return result;
}

inline qx::imp::ConversionResult fuzz_foreign_converter(Converter convert, const uint8_t* data, std::size_t size)
{
    static const bool hooked = [] {
        __sanitizer_install_malloc_and_free_hooks(&watch_malloc, &watch_free);
        return true;
    }();
    (void)hooked;
    foreign_run() = ForeignRun{convert, size > 0 && (data[0] & 2) != 0};
    const std::string macros = qx::imp::Macro_Glossary_Name(memory_folder() + "/Target.glo");
    std::filesystem::remove(macros);
    const qx::imp::ConversionResult result = fuzz_converter(&watched_conversion, data, size);
    // Whole files in memory, the conversion buffers and the writer's own steps come on top of the input.
    if (allocation_watch().largest > 64 * size + (std::size_t{4} << 20))
        std::abort();
    if (!result.written() && std::filesystem::exists(macros))
        std::abort();
    if (std::filesystem::exists(macros)) {
        plat::scripted_message_boxes().reset();
        qx::glossaryT glossary(macros, qx::kGeneralGlossary);
        if (!glossary.loaded_whole() || !plat::scripted_message_boxes().calls().empty())
            std::abort();
        check_collection(glossary.words.get());
        check_collection(glossary.phrases.get());
    }
    return result;
}

}  // namespace qxfuzz
