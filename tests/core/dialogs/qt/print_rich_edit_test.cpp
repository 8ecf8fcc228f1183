/*
 * Prints a QTextEdit through Print_Rich_Edit into a PDF and reads the file back with the pdfinfo
 * and pdftotext command-line tools. The checks cover the title, the page count, the order of the
 * numbered lines and where the first words fall on the sheet. use_pdf sets every printer to US
 * Letter, which the page and margin figures depend on. A second test aims the printer at a folder
 * that does not exist and expects false and no file.
 */
#include "core/dialogs/qt/print_rich_edit.h"

#include "core/dialogs/qt/text_edit_rich_edit.h"
#include "support/command_output.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QTextEdit>
#include <cstdio>
#include <filesystem>
#include <regex>

namespace {

void use_pdf(QPrinter& printer, const std::string& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageSize(QPageSize(QPageSize::Letter));
}

// 100 numbered paragraphs at 12 points: more than two pages of 9 inches of text, less than three.
QString numbered_lines()
{
    QString text;
    for (int i = 1; i <= 100; ++i)
        text += QStringLiteral("Line%1 of the printed text\n").arg(i, 3, 10, QLatin1Char('0'));
    return text;
}

TEST(PrintRichEdit, EveryPageOfTheTextIsPrintedInOrderWithTheTitleAndTheMargins)
{
    qxtest::TempDir dir;
    const std::string pdf = dir.file("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    use_pdf(printer, pdf);
    QTextEdit edit;
    edit.setPlainText(numbered_lines());
    QFont font = edit.document()->defaultFont();
    font.setPointSize(12);
    edit.document()->setDefaultFont(font);
    qx::TextEditRichEdit rich(&edit);

    ASSERT_TRUE(qx::Print_Rich_Edit(rich, "Letter to Dr. Brown", printer));

    // The path is wrapped in single quotes for the shell, so the temporary folder's path must
    // contain no single quote.
    const std::string info = qxtest::command_output("pdfinfo '" + pdf + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Letter to Dr\\. Brown\n"))) << info;
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) << info;
    // The count is three, as the line count and point size give; a lost page would show up as two.
    EXPECT_EQ(pages[1], "3");

    // The text comes back whole and in order.
    const std::string text = qxtest::command_output("pdftotext -layout '" + pdf + "' -");
    size_t at = 0;
    for (int i = 1; i <= 100; ++i) {
        char expected[8];
        std::snprintf(expected, sizeof expected, "Line%03d", i);
        const size_t found = text.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << " missing or out of order";
        // at moves to each hit, so a line found before the previous one fails as out of order.
        at = found;
    }

    // Each word starts one inch (72 points) in from the left edge of the sheet.
    const std::string boxes = qxtest::command_output("pdftotext -bbox '" + pdf + "' -");
    // Only words beginning with "Line" are matched, one per printed line, so other text on the
    // page cannot lower the minimum.
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Line");
    double min_x = 1e9, min_y = 1e9;
    int words = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
        min_x = std::min(min_x, std::stod((*it)[1]));
        min_y = std::min(min_y, std::stod((*it)[2]));
        ++words;
    }
    // Exactly 100 such words means each line was printed once.
    EXPECT_EQ(words, 100);
    EXPECT_NEAR(min_x, 72.0, 1.5);
    // pdftotext measures y from the top of the sheet: at least about 72 points shows the top
    // margin, and under 90 shows that the first line starts just below it.
    EXPECT_GE(min_y, 71.5);
    EXPECT_LT(min_y, 90.0);
}

TEST(PrintRichEdit, APrinterThatCannotBeginGivesFalseAndNoFile)
{
    qxtest::TempDir dir;
    const std::string pdf = dir.file("missing/folder/printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    use_pdf(printer, pdf);
    // The text is given directly; the printer's failure to begin decides the result.
    qx::TextRichEdit rich("Nothing to see");
    EXPECT_FALSE(qx::Print_Rich_Edit(rich, "Lost", printer));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
