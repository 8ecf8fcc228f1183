// vCard files on any bytes: the reader never fails, and what it gives holds no NUL and makes an address text.
#include "importer/documents/contact_folders.h"
#include "importer/documents/vcard.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto cards = qx::imp::Read_VCards(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& card : cards) {
        for (const std::string* part : {&card.first_name, &card.middle_name, &card.last_name, &card.street,
                                        &card.city, &card.postal_code})
            if (part->find('\0') != std::string::npos)
                std::abort();
        const std::string text = qx::imp::Contact_Address_Text(card, true);
        if (text.find_first_of("\r\n") != std::string::npos)
            std::abort();
        std::string short_form;
        qx::imp::Contact_Short_By_Initials(qx::imp::Contact_Names(card), short_form);
        if (short_form.size() > 3)
            std::abort();
    }
    return 0;
}
