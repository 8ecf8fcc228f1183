#pragma once
// A journal as testers bring it: merged from machines of other locales and edited by hand. Read on a machine
// whose short date names the month ("11 Dec 2026"), so that no numeric date may stand for a day of it.
#include "core/journal/journal_format.h"
#include "platform/locale/locale_formats.h"

#include <string>
#include <vector>

namespace qxtest {

// The short date "d MMM yyyy"; the rest as the defaults (US) have it.
inline void use_named_month_dates()
{
    plat::LocaleFormats formats;
    formats.short_date = "d MMM yyyy";
    plat::set_locale_formats(formats);
}

// The record lines, each as it stands in the file (without its line end).
inline std::vector<std::string> odd_journal_lines()
{
    const std::string rest = "\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\tx.rtf";
    return {
        "Acme\tplain.doc\t1 Dec 2026\t9:00:00 AM\t$10.00\t$0.1000\t100\t700\t4000\tAnn\tNorth\tp.rtf",
        // Dates this machine cannot read.
        "Acme\tslash.doc\t12/05/2026" + rest,
        "Acme\tdots.doc\t05.12.2026" + rest,
        "Acme\tiso.doc\t2026-12-05" + rest,
        "Acme\tshort.doc\t5/12/26" + rest,
        "Acme\tgerman.doc\t7 Dez 2026" + rest,
        "Acme\tfebruary.doc\t31 Feb 2026" + rest,
        "Acme\tfar.doc\t1 Dec 99999" + rest,
        // Whole numbers beyond 32 bits, and one beyond 64.
        "Beta\tbig.doc\t2 Dec 2026\t10:00:00 AM\t$1.00\t$0.1000\t12345678901\t9999999999\t400\tBob\tSouth\tb.rtf",
        "Beta\tthree.doc\t2 Dec 2026\t10:00:00 AM\t$1.00\t$0.1000\t3000000000\t70\t400\tBob\tSouth\tt.rtf",
        "Beta\tthree again.doc\t3 Dec 2026\t10:00:00 AM\t$1.00\t$0.1000\t3000000000\t70\t400\tBob\tSouth\tt2.rtf",
        "Beta\thuge.doc\t3 Dec 2026\t10:00:00 AM\t$1.00\t$0.1000\t123456789012345678901234\t70\t400\tBob\tSouth\th.rtf",
        // A cost of 20 digits and a time of no day.
        "Beta\tcost.doc\t4 Dec 2026\t10:00:00 AM\t$12345678901234567890\t$0.1000\t10\t70\t400\tBob\tSouth\tc.rtf",
        "Beta\ttime.doc\t4 Dec 2026\t25:99:00\t$1.00\t$0.1000\t10\t70\t400\tBob\tSouth\tm.rtf",
        // Lines of five, ten and thirteen fields.
        "Broken\tfive fields\t11 Dec 2026\t10:00:00 AM\t$1.00",
        "Broken\tten fields\t11 Dec 2026\t10:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tCy",
        "Extra\tthirteen.doc\t11 Dec 2026\t10:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tCy\tEast\te.rtf\tnote",
        // Negative costs.
        "Neg\tminus.doc\t5 Dec 2026\t9:00:00 AM\t-$5.00\t$0.1000\t10\t70\t400\tDi\tWest\tn1.rtf",
        "Neg\tparentheses.doc\t5 Dec 2026\t9:00:00 AM\t($6.00)\t($0.1000)\t10\t70\t400\tDi\tWest\tn2.rtf",
        "Neg\ttrailing.doc\t5 Dec 2026\t9:00:00 AM\t$2.25-\t$0.1000\t10\t70\t400\tDi\tWest\tn3.rtf",
    };
}

// The whole journal: the header and the lines, each ending in CR LF.
inline std::string odd_journal()
{
    std::string text = std::string(qx::kJournalHeader) + "\r\n";
    for (const std::string& line : odd_journal_lines())
        text += line + "\r\n";
    return text;
}

}  // namespace qxtest
