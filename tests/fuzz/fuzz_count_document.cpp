// Any bytes on the clipboard as the client's rich text go through a whole count: the document taken through the
// rich edit, every counting step, the lines, the cost and its text. Nothing may crash, and the totals must keep
// their rules: none below zero, characters within the plain text, words and pages where they belong.
#include "glossary_tools/counting/count_document.h"
#include "glossary_tools/counting/count_engine.h"
#include "glossary_tools/counting/count_report.h"
#include "platform/clipboard/clipboard.h"
#include "platform/window/clock.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static plat::ManualClock clock;  // the clipboard's waits pass at once
    if (size == 0)
        return 0;
    // The first byte chooses the configuration: the client's own RTF wanted, the method, the line length.
    const std::uint8_t choice = data[0];
    const std::string rtf(reinterpret_cast<const char*>(data + 1), size - 1);
    plat::set_clipboard_snapshot({{plat::register_clipboard_format(plat::kRichTextFormatName), rtf},
                                  {plat::CF_TEXT, rtf}});
    qx::reset_count_totals();
    qx::CountTexts texts;
    if (!qx::Get_Clipboard_Document((choice & 1) != 0, texts))
        return 0;
    check(texts.rich_rtf.has_value() && !texts.plain.empty());
    check(texts.plain.size() <= 2 * 1000000);
    check(qx::Calculate_Counts(texts));

    const qx::CountTotals& t = qx::count_totals();
    for (std::int64_t total : {t.text.alnum, t.text.symbols, t.text.spaces, t.hard_returns, t.tabs, t.characters,
                               t.bullets, t.indents, t.bold_total, t.font_changes, t.footer_characters})
        check(total >= 0);
    check(t.text.alnum + t.text.symbols + t.text.spaces + t.text.returns + t.text.tabs + t.text.ignored ==
          static_cast<std::int64_t>(texts.plain.size()));
    check(t.text.words <= t.text.alnum);
    check(t.characters <= static_cast<std::int64_t>(texts.plain.size()));
    check(t.pages >= 1);
    check(t.footer.words <= t.footer.alnum);

    qx::CountOptions options;
    options.flags[qx::kCountAamt] = (choice & 2) != 0;
    options.line_length = 25 + (choice >> 2) % 76;
    const std::int64_t lines = qx::Count_Lines(t, options);
    check(lines >= 0);
    const qx::CostMethod method = static_cast<qx::CostMethod>((choice >> 4) % 4);
    const qx::CountCost cost = qx::Compute_Count_Cost(t, options, method, {1000, 1000, 2000});
    check(cost.cost >= 0);
    check(!qx::Cost_Text(cost.cost).empty());
    return 0;
}
