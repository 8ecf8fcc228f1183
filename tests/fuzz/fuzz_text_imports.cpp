// Any bytes as a word list, a formula list or an address list: the first byte chooses the import, the short-form
// way and the options; the rest is the source. The import ends, and a glossary it writes loads whole in the main
// program with CR LF line ends and valid short forms only.
#include "importer/kernel/short_builders.h"
#include "importer/tables/text_imports.h"
#include "text_converter_fuzz.h"

namespace {

qx::imp::ConversionResult addresses(const std::string& source, const std::string& target)
{
    return qx::imp::Import_Address_Lines(source, target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const unsigned choice = size > 0 ? data[0] : 0;
    qx::imp::ShortFormsState& state = qx::imp::short_forms_state();
    state.Short_Builder = qx::imp::Line_Builder_For(static_cast<qx::imp::ShortFormChoice>((choice >> 3) % 6));
    state.End_With_Line_Break = (choice & 0x40) != 0;
    state.Ignore_Titles = (choice & 0x80) != 0;
    state.Address_As_Word_Entry = (choice >> 3) % 6 == 5;
    switch ((choice >> 1) & 3) {
    case 0:
        qxfuzz::fuzz_converter(&qx::imp::Import_Text_Lines, data, size);
        break;
    case 1:
        qxfuzz::fuzz_converter(&qx::imp::Import_Formulas, data, size);
        break;
    default:
        qxfuzz::fuzz_converter(&addresses, data, size);
        break;
    }
    return 0;
}
