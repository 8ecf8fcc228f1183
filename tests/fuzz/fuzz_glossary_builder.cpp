// Entries made from any bytes, collected by the Importer's glossary builder and saved, load in the main program's
// reader with every entry intact: all of them when the phrases are written condensed, and only entries that were
// added when the writer selects.
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_line.h"
#include "core/glossary/glossary_pool.h"
#include "core/text/letters.h"
#include "core/preferences.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_state.h"
#include "platform/dialogs/message_box.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

using Entry = std::pair<std::string, std::string>;

const std::string& scratch_file()
{
    static const std::string path = [] {
        std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string tmpl = folder + "/qx_fuzz_builder.XXXXXX";
        return std::string(::mkdtemp(tmpl.data())) + "/Built.glo";
    }();
    return path;
}

std::set<Entry> loaded(const qx::pairCollectionT* collection)
{
    std::set<Entry> out;
    for (std::int32_t i = 0; collection && i < collection->Count(); ++i)
        out.insert({(*collection)[i].short_form, (*collection)[i].long_form});
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        qx::Build_Letter_Tables();
        qx::preferences().glossary_word_letters = 1;
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    // The first byte: condensed or selected writing, and the phrase order.
    const bool condensed = data[0] & 1;
    qx::imp::import_state().Phrases_By_Short = (data[0] & 2) != 0;

    // Then records separated by zero bytes: a byte for the kind and short-form length, the short form's
    // characters, and the expansion (without CR, which ends a line in a glossary file).
    static const char kShortChars[] = "abcdefghijklmnopqrstuvwxyz0123456789-_";
    std::set<Entry> words, phrases;
    qx::imp::TGlossary glossary;
    glossary.Init(scratch_file());
    glossary.AddSection(6, 5, "Built");
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t start = 0; start < input.size();) {
        std::size_t end = input.find('\0', start);
        if (end == std::string_view::npos)
            end = input.size();
        std::string_view record = input.substr(start, end - start);
        start = end + 1;
        if (record.empty())
            continue;
        const auto head = static_cast<unsigned char>(record[0]);
        const bool word = (head & 1) != 0;
        const std::size_t short_length = word ? 1 : 2 + (head >> 1) % 8;
        if (record.size() <= 1 + short_length)
            continue;
        std::string short_form;
        for (std::size_t i = 0; i < short_length; ++i)
            short_form += kShortChars[static_cast<unsigned char>(record[1 + i]) % (sizeof kShortChars - 1)];
        std::string expansion;
        for (char c : record.substr(1 + short_length))
            if (c != '\r')
                expansion += c;
        // An expansion that opens with a chevron form before rich text is how a formatted entry reaches the
        // builder; it reads back as a display form, which the formatted-entry tests cover. Here: plain entries.
        if (expansion.empty() || static_cast<unsigned char>(expansion[0]) == qx::kLeftChevron)
            continue;
        if (word) {
            glossary.AddWord(5, short_form, expansion);
            words.insert({short_form, expansion});
        } else {
            glossary.AddPhrase(0, 5, expansion, short_form);
            phrases.insert({short_form, expansion});
        }
    }
    if (!(condensed ? glossary.SaveCondensed() : glossary.Save()))
        __builtin_trap();

    plat::scripted_message_boxes().reset();
    qx::reset_open_glossary_pool();
    qx::glossaryT* back = qx::Acquire_Glossary(scratch_file(), qx::kGeneralGlossary);
    if (!back || !back->loaded_whole() || !plat::scripted_message_boxes().calls().empty())
        __builtin_trap();
    if (loaded(back->words.get()) != words)
        __builtin_trap();
    const std::set<Entry> phrases_back = loaded(back->phrases.get());
    if (condensed ? phrases_back != phrases
                  : !std::includes(phrases.begin(), phrases.end(), phrases_back.begin(), phrases_back.end()))
        __builtin_trap();
    qx::Release_Glossary(back);
    return 0;
}
