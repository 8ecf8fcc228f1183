#pragma once
// What the main program loads from a glossary the Importer wrote: its words and phrases as (short form,
// expansion) pairs, read through core's open-glossary pool with the preferences the Importer writes for.
#include <map>
#include <set>
#include <string>
#include <utility>

namespace qxtest {

using Entry = std::pair<std::string, std::string>;  // short form, expansion

struct LoadedGlossary {
    bool loaded = false;
    bool whole = false;  // every line was taken
    std::set<Entry> words;
    std::set<Entry> phrases;
    std::map<std::string, std::string> display_forms;  // by short form, of the entries that have one
};

// Sets the reading preferences, loads the file and releases it again (the pool is left empty).
LoadedGlossary Load_In_Core(const std::string& path);

}  // namespace qxtest
