#include "core/journal/journal_format.h"

#include "core/letters.h"

namespace qx {

bool find_journal_field(std::string_view name, JournalField& field)
{
    for (int i = 0; i < kJournalFieldCount; ++i) {
        const std::string_view candidate = kJournalFields[i];
        bool same = candidate.size() == name.size();
        for (std::size_t k = 0; same && k < name.size(); ++k)
            same = lower_char(static_cast<unsigned char>(name[k])) ==
                   lower_char(static_cast<unsigned char>(candidate[k]));
        if (same) {
            field = static_cast<JournalField>(i);
            return true;
        }
    }
    return false;
}

}  // namespace qx
