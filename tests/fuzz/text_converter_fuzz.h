#pragma once
// Runs a text converter of the Importer over fuzz input: the first byte chooses whether the file's own short
// forms are kept, the rest is the source file. Whatever the bytes, the conversion ends (no crash, no hang), and
// a glossary it writes has only CR LF line ends and loads in the main program whole, without a box, with short
// forms of the allowed characters only. Its result says every loss (check_outcome), and a run that writes nothing
// leaves the target that was there.
#include "core/glossary/glossary.h"
#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "core/preferences.h"
#include "document_fuzz.h"
#include "importer/kernel/conversion_run.h"
#include "importer/kernel/import_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace qxfuzz {

inline bool short_form_ok(const std::string& short_form)
{
    if (short_form.empty() || short_form.size() > static_cast<std::size_t>(qx::kMaxShortForm))
        return false;
    for (char c : short_form)
        if (!(c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

inline bool crlf_only(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return true;
}

inline void check_collection(const qx::pairCollectionT* collection)
{
    for (std::int32_t i = 0; collection && i < collection->Count(); ++i)
        if (!short_form_ok((*collection)[i].short_form))
            std::abort();
}

using Converter = qx::imp::ConversionResult (*)(const std::string&, const std::string&);

// What the user relies on from the exit status: a run that reports the glossary written whole lost nothing (no
// damaged place, no entry cut off by the end, no record left out, nothing too long, no list full, no character
// its code page lacks, no block missing), and one written with losses says at least one of them.
inline void check_outcome(const qx::imp::ConversionResult& result)
{
    const bool losses = result.stopped_early || result.left_out > 0 || result.words_full || result.phrases_full ||
                        !result.damaged.empty() || result.supplemental_lost || !result.records.Empty() ||
                        !result.missing_blocks.empty();
    if (result.status == qx::imp::ConversionStatus::Written && losses)
        std::abort();
    if (result.status == qx::imp::ConversionStatus::Written_With_Losses && !losses)
        std::abort();
}

// The glossary is written with an fsync: in a memory-backed folder that costs nothing, so many more inputs run.
inline const std::string& memory_folder()
{
    static const std::string folder = [] {
        std::string made = make_scratch_folder("/dev/shm");
        return made.empty() ? scratch_folder() : made;
    }();
    return folder;
}

// Answers the run's result, for a target's own checks.
inline qx::imp::ConversionResult fuzz_converter(Converter convert, const uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        qx::Build_Letter_Tables();
        qx::preferences().glossary_word_letters = 1;
        qx::preferences().phrase_alphabetization = true;
        qx::preferences().phrase_length_order = false;
        return true;
    }();
    (void)ready;
    qx::imp::reset_import_state();
    qx::imp::import_state().Keep_Abbreviations = size > 0 && (data[0] & 1);
    plat::scripted_message_boxes().reset();
    const std::string source = memory_folder() + "/source.txt";
    if (!plat::replace_file_atomically(source, std::string_view(reinterpret_cast<const char*>(data), size).substr(
                                                   size > 0 ? 1 : 0)))
        std::abort();
    const std::string target = memory_folder() + "/Target.glo";
    // An existing target: a run that writes nothing must leave its bytes.
    constexpr std::string_view kKept = "a target of the user's, kept unless a glossary is written\r\n";
    if (!plat::replace_file_atomically(target, kKept))
        std::abort();
    const qx::imp::ConversionResult result = convert(source, target);
    check_outcome(result);
    if (!result.written()) {
        if (plat::read_whole_file(target) != std::optional<std::string>(kKept))
            std::abort();
        return result;
    }
    const auto bytes = plat::read_whole_file(target);
    if (!bytes || !crlf_only(*bytes))
        std::abort();
    plat::scripted_message_boxes().reset();
    qx::glossaryT glossary(target, qx::kGeneralGlossary);
    if (!glossary.loaded_whole() || !plat::scripted_message_boxes().calls().empty())
        std::abort();
    check_collection(glossary.words.get());
    check_collection(glossary.phrases.get());
    return result;
}

// The source bytes of an input (after its first byte, which holds the flags).
inline std::string_view source_bytes(const uint8_t* data, std::size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size).substr(size > 0 ? 1 : 0);
}

}  // namespace qxfuzz
