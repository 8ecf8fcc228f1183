/*
 * Looks up a journal field by name, comparing against kJournalFields without regard to case; the
 * matching position becomes the enum value.
 */
#include "core/journal/journal_format.h"

#include "core/text/letters.h"

namespace qx {

bool find_journal_field(std::string_view name, JournalField& field)
{
    for (int i = 0; i < kJournalFieldCount; ++i) {
        if (same_text_no_case(name, kJournalFields[i])) {
            field = static_cast<JournalField>(i);
            return true;
        }
    }
    return false;
}

}  // namespace qx
