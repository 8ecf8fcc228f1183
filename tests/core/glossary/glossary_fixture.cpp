/*
 * Sets up and tears down the shared state for the glossary-store tests, and turns results into
 * strings that tests can compare. The constructor points XDG_CONFIG_HOME at a "config" folder
 * inside the scratch directory. It then resets the open-glossary pool, the store settings, the
 * preferences and the scripted message boxes. The destructor resets the same four again, so pooled
 * glossaries, changed preferences and queued box answers never carry into the next test.
 */
#include "core/glossary/glossary_fixture.h"

#include "core/preferences.h"

namespace qxtest {

GlossaryStoreTest::GlossaryStoreTest() : config_home_("XDG_CONFIG_HOME", dir.file("config"))
{
    qx::reset_open_glossary_pool();
    qx::reset_glossary_store_settings();
    qx::reset_preferences();
    // Word entries of every length load unless a test asks for the word-letter filter.
    qx::preferences().glossary_word_letters = 1;
    plat::scripted_message_boxes().reset();
}

GlossaryStoreTest::~GlossaryStoreTest()
{
    qx::reset_open_glossary_pool();
    qx::reset_glossary_store_settings();
    qx::reset_preferences();
    plat::scripted_message_boxes().reset();
}

std::string GlossaryStoreTest::write_lines(const std::string& name, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\r\n";
    return dir.write(name, bytes);
}

std::vector<std::string> GlossaryStoreTest::boxes() const
{
    std::vector<std::string> out;
    for (const auto& call : plat::scripted_message_boxes().calls())
        out.push_back(call.caption + "|" + call.text);
    return out;
}

int GlossaryStoreTest::pool_references(const std::string& path)
{
    const int slot = qx::Find_Pooled_Glossary(path);
    // Find_Pooled_Glossary answers with a slot numbered from 1, or a negative value when the file
    // is not pooled, hence the minus one; for example slot 1 reads slots[0].
    return slot < 0 ? 0 : qx::open_glossary_pool().slots[static_cast<size_t>(slot - 1)].references;
}

std::vector<std::string> GlossaryStoreTest::entries(const qx::pairCollectionT* collection)
{
    std::vector<std::string> out;
    if (!collection)
        return out;
    for (int32_t i = 0; i < collection->Count(); ++i) {
        const auto& p = (*collection)[i];
        // The number is the entry's file number, so tests can tell which file of a glossary an
        // entry came from.
        out.push_back(p.short_form + "=" + p.long_form + "#" + std::to_string(p.number));
    }
    return out;
}

}  // namespace qxtest
