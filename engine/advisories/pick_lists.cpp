/*
 * Adds pick-list choices to the phrase list, either the glossary's phrases filed under one name or
 * the lines of a pilcrow-separated text. Both add choices of kind pick with score 0 and stop once
 * the list is full.
 */
#include "engine/advisories/pick_lists.h"

#include "core/collections/collections.h"

namespace qx {

namespace {
constexpr char kPilcrow = '\xB6';
}

void Add_Pick_List_Choices(advisoryListT& list, const glossaryT* glossary, const phraseCollectionT* phrases,
                           std::string_view name, bool resume)
{
    if (!phrases || phrases->Is_Empty())
        return;
    int32_t index = 0;
    // From the index Search leaves, only an unbroken run of exact short-form matches is taken; the
    // first short form that differs ends it.
    phrases->Search(name, {}, -1, &index);
    for (; index < phrases->Count() && !list.candidates.Is_Full(); ++index) {
        const pairT& entry = (*phrases)[index];
        if (entry.short_form != name)
            break;
        list.Add({&entry, kPickCandidate, glossary, nullptr, resume, 0});
    }
}

void QuickPickLines::Add_Choices(advisoryListT& list, std::string_view lines, const glossaryT* glossary,
                                 std::string_view long_form, size_t from, bool resume)
{
    size_t search_from = from;
    size_t start = 0;
    // Allowing start to equal the size lets a final pilcrow produce one empty line, which is
    // skipped. Skipped lines still count toward the 64, since n indexes the entries.
    for (int n = 0; n < kQuickPickLines && start <= lines.size(); ++n) {
        size_t end = lines.find(kPilcrow, start);
        if (end == std::string_view::npos)
            end = lines.size();
        const std::string_view line = lines.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        pairT& entry = entries_[static_cast<size_t>(n)];
        entry.short_form.clear();
        entry.display_form.clear();
        entry.long_form.assign(line);
        const char* position = nullptr;
        // Each line is searched for after the end of the line found before it, so a repeated line
        // points at the next occurrence, not the first one.
        if (search_from <= long_form.size()) {
            const size_t found = long_form.find(line, search_from);
            if (found != std::string_view::npos) {
                position = long_form.data() + found;
                search_from = found + line.size();
            }
        }
        if (list.candidates.Is_Full())
            break;
        list.Add({&entry, kPickCandidate, glossary, position, resume, 0});
    }
}

}  // namespace qx
