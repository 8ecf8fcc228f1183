/*
 * Exports a glossary as a sorted text file. Export_Glossary builds a fresh handler table and, by
 * mode, fills the word and phrase entry slots with handlers that push either the expansion or a
 * short=expansion formula into an ExportList. It then sweeps the glossary with an empty output
 * name, sorts the list and saves it. Compare_Without_Case decides both the sort order and which
 * texts count as duplicates.
 */
#include "importer/workshop/exporter.h"

#include "core/text/letters.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/streams.h"
#include "importer/workshop/sweep.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace qx::imp {

namespace {

constexpr std::size_t kFormulaChars = 20000;

// Compares byte by byte after passing each byte through map, and the first differing mapped byte
// decides; otherwise the shorter text is smaller, so "ab" against "abc" gives -1.
template <class Map>
int compare_mapped(std::string_view a, std::string_view b, Map map)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = map(static_cast<unsigned char>(a[i]));
        const unsigned char y = map(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Collected in reading order; sorted and thinned once at the end.
class ExportList {
public:
    void add(std::string text) { items_.push_back(std::move(text)); }

    // Moves the items out, leaving the list empty. std::unique only drops adjacent equals, which
    // works because the sort has already put texts equal without case next to each other.
    std::vector<std::string> sorted()
    {
        auto before = [](const std::string& a, const std::string& b) { return Compare_Without_Case(a, b) < 0; };
        // Stable: of texts equal without case, the one read first stays.
        std::stable_sort(items_.begin(), items_.end(), before);
        auto same = [](const std::string& a, const std::string& b) { return Compare_Without_Case(a, b) == 0; };
        items_.erase(std::unique(items_.begin(), items_.end(), same), items_.end());
        return std::move(items_);
    }

private:
    std::vector<std::string> items_;
};

}  // namespace

// The folded comparison decides first; only when the folded forms match over the whole length,
// lengths included, do the lower-case bytes decide.
int Compare_Without_Case(std::string_view a, std::string_view b)
{
    if (const int folded = compare_mapped(a, b, fold_char))
        return folded;
    return compare_mapped(a, b, lower_char);
}

bool Export_Glossary(int mode, const std::string& glossary, const std::string& text_file)
{
    // An allocation failure is reported in a box and ends the export before the glossary is read
    // or any file is touched.
    std::unique_ptr<ExportList> list;
    try {
        list = std::make_unique<ExportList>();
    } catch (const std::bad_alloc&) {
        QuietMessageBox(0, "Internal error. Insufficient memory.", "Export from a glossary",
                        plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    ExportList& export_list = *list;
    auto collect_expansion = [&export_list] {
        const SweepLine& l = sweep_line();
        if (!l.line.empty())
            export_list.add(l.expansion);
    };
    auto collect_formula = [&export_list] {
        const SweepLine& l = sweep_line();
        if (l.line.empty())
            return;
        std::string formula = l.short_form + "=" + l.expansion;
        // A longer formula is cut, so one of 20,005 characters keeps its first 20,000.
        if (formula.size() > kFormulaChars)
            formula.resize(kFormulaChars);
        export_list.add(std::move(formula));
    };

    SweepHandlers handlers = Empty_Sweep_Handlers();
    // An unknown mode leaves both entry slots empty; the sweep still runs and an empty list is
    // saved.
    switch (mode) {
    case 0:
        handlers[kSlotWordEntry] = handlers[kSlotPhraseEntry] = collect_expansion;
        break;
    case 1:
        handlers[kSlotWordEntry] = collect_expansion;
        break;
    case 2:
        handlers[kSlotPhraseEntry] = collect_expansion;
        break;
    case 3:
        handlers[kSlotWordEntry] = handlers[kSlotPhraseEntry] = collect_formula;
        break;
    default:
        break;
    }
    // The sweep's own output would be one empty line: only the list is written.
    if (!Sweep_Glossary(glossary, std::string(), handlers))
        return false;
    // Reached only when the sweep succeeded; a failed sweep returns before the text file is
    // written.
    if (!Save_Strings_To_File(export_list.sorted(), text_file))
        return false;
    Show_File_Conversion_Done(text_file);
    return true;
}

}  // namespace qx::imp
