/*
 * Drives the Qt preview window in a real web engine. Each fixture builds the report wizard,
 * applies a selection, creates a TBrowser_form with a PreviewWidget on it, and sends every refresh
 * the widget asks for through Make, which writes and loads the page. Each load or print waits
 * through browser_wait's helpers until the widget's signal arrives. Printing writes a PDF to the
 * path the scripted file dialog returns, and pdftotext and pdfinfo, which must be installed, read
 * it back. LongNamesPreviewTest swaps in four records with very long names and very large numbers.
 */
#include "reporter/report/report_fixture.h"
#include "browser_wait.h"
#include "reporter/journal/odd_journal.h"

#include "platform/files/files.h"
#include "platform/qt/common_dialogs_qt.h"
#include "reporter/report/qt/preview_widget.h"
#include "reporter/report/report_preview.h"
#include "support/command_output.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <cctype>
#include <filesystem>
#include <memory>

namespace {

class PreviewWidgetTest : public qxtest::WizardTest {
protected:
    // Runs once before any test, so the environment variable is set before the engine first
    // starts.
    static void SetUpTestSuite() { qxtest::allow_web_engine_as_root(); }

    void SetUp() override
    {
        WizardTest::SetUp();
        make_wizard();
        // Standard Report without Cobalt.
        wizard->clients().Highlight_Selected({2});
        wizard->clients().Back();
        wizard->Button_Apply_Click();
        form.Form_Create(qx::Installed_Font_Families());
        widget = std::make_unique<qx::PreviewWidget>(form);
        // Changing a setting in the widget, such as a font size or the character limit, runs this
        // action, so the widget's own controls rebuild the page and end in a `loaded` signal.
        form.Set_Refresh_Action([this] { Make(); });
        widget->Show_Preview();
    }
    void TearDown() override
    {
        widget.reset();
        WizardTest::TearDown();
    }

    // Builds the preview from the fixture journal and the wizard's current layout, under the name
    // that the first status panel then shows.
    bool Make() { return form.MakePreview(journal, wizard->Report_Layout(), "Standard Report"); }

    qx::TBrowser_form form;
    std::unique_ptr<qx::PreviewWidget> widget;
};

TEST_F(PreviewWidgetTest, ThePageShowsTheReportAndFollowsTheSettings)
{
    // The view holds three records here, and Cobalt, which SetUp leaves unselected, must not
    // appear on the page.
    ASSERT_TRUE(qxtest::await_load(*widget, [this] { ASSERT_TRUE(Make()); }));
    const QString text = qxtest::page_text(widget->browser());
    for (const char* shown : {"Line Count Report", "Client", "Document", "Date", "Lines", "Cost", "Typist", "Acme",
                              "a.doc", "5/10/2009", "Bob", "$18.00", "180"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << " in:\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Cobalt")));
    EXPECT_EQ(widget->status_panel(0)->text(), QStringLiteral("Standard Report"));
    EXPECT_EQ(widget->status_panel(1)->text(), QStringLiteral("3 Records"));

    // A title size of 18 points: the title's style says so (24 CSS pixels).
    QComboBox* title = widget->size_box(qx::PreviewSize::Title);
    // One point is 96/72 CSS pixels, so 18 points is 24px. Picking the size is enough to trigger
    // the reload.
    ASSERT_TRUE(qxtest::await_load(*widget, [title] { title->setCurrentIndex(title->findText("18")); }));
    EXPECT_EQ(form.settings().title_font_size, 18);
    EXPECT_EQ(qxtest::run_script(widget->browser(),
                                 "getComputedStyle(document.querySelector('.reporttitle')).fontSize"),
              QStringLiteral("24px"));

    // "Characters:" 40 and Enter: the table is measured against 40 and the edit shows the width reached.
    ASSERT_TRUE(qxtest::await_load(*widget, [this] {
        widget->characters_edit()->selectAll();
        QTest::keyClicks(widget->characters_edit(), "40");
        QTest::keyClick(widget->characters_edit(), Qt::Key_Return);
    }));
    EXPECT_EQ(form.settings().max_characters, 40);
    EXPECT_EQ(widget->status_panel(2)->text(), QStringLiteral("Width adjusted to maximum: 30"));
    EXPECT_EQ(widget->characters_edit()->text(), QStringLiteral("30"));
    // The table's width attribute carries the limit of 40, not the 30 that was reached.
    EXPECT_EQ(qxtest::run_script(widget->browser(), "document.querySelector('table').getAttribute('width')"),
              QStringLiteral("40"));

    // The screenshot is saved only when QX_SCREENSHOT_DIR is set.
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        widget->grab().save(QString::fromLocal8Bit(folder) + "/report_preview.png");

    // Closing deletes the preview file and keeps the settings.
    const std::string file = form.Preview_Path();
    ASSERT_TRUE(plat::file_exists(file));
    QTest::mouseClick(widget->close_button(), Qt::LeftButton);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_FALSE(plat::file_exists(file));
    // On close the settings are stored in the BROWSER section of Reporter.ini, the window's width
    // among them.
    EXPECT_EQ(reporter_value("BROWSER", "TitleFontSize"), "18");
    EXPECT_EQ(reporter_value("BROWSER", "MaxCharacters"), "40");
    EXPECT_EQ(reporter_value("BROWSER", "Width"), std::to_string(form.geometry().width()));
}

TEST_F(PreviewWidgetTest, WithoutTahomaTheReportIsInASansSerifFaceAndAnHtml3TitleIsLargerThanTheTable)
{
    // Whether an element's text is laid out exactly as wide as the same text in a generic face of the browser.
    auto same_width_as = [](const char* generic) {
        // Builds a function of an element that lays out a span holding the element's text at its
        // computed font size twice: once in the element's computed family and once in the generic
        // face. It returns "true" when the two widths are equal.
        return QStringLiteral(
                   "(function(e){var w=function(f){var s=document.createElement('span');s.textContent=e.textContent;"
                   "s.style.whiteSpace='nowrap';s.style.fontSize=getComputedStyle(e).fontSize;s.style.fontFamily=f;"
                   "document.body.appendChild(s);var r=s.getBoundingClientRect().width;s.remove();return r;};"
                   "return String(w(getComputedStyle(e).fontFamily)===w('%1'));})")
            .arg(QLatin1String(generic));
    };
    // The face checks run only where Tahoma is missing, since only then must the browser fall back
    // to another face.
    const bool tahoma_here = QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);

    // The preview (style-sheet style) with the stored font "Tahoma": the font box keeps the name.
    ASSERT_TRUE(qxtest::await_load(*widget, [this] { ASSERT_TRUE(Make()); }));
    EXPECT_EQ(widget->font_box()->currentText(), QStringLiteral("Tahoma"));
    if (!tahoma_here) {
        EXPECT_EQ(qxtest::run_script(widget->browser(),
                                     same_width_as("sans-serif") + "(document.querySelector('.reporttitle'))"),
                  QStringLiteral("true"));
    }

    // The attribute style: the title in the stored title size (14 points), above the table's size.
    const std::string html3 = install->dir().file("report3.htm");
    ASSERT_TRUE(qx::Build_Html3_Report(html3, journal, wizard->Report_Layout(), form.settings(), 100));
    ASSERT_TRUE(qxtest::await_load(*widget, [&] { widget->navigate(html3, qx::LongColumns(6, false)); }));
    const QString title_size = qxtest::run_script(
        widget->browser(), "getComputedStyle(document.querySelector('.reporttitle b')).fontSize");
    const QString cell_size = qxtest::run_script(
        widget->browser(), "getComputedStyle(document.querySelectorAll('tr')[1].cells[0]).fontSize");
    // Computed sizes come back as, for example, "24px", and chopped(2) drops the unit before the
    // numbers are compared.
    EXPECT_GT(title_size.chopped(2).toDouble(), cell_size.chopped(2).toDouble())
        << title_size.toStdString() << " against " << cell_size.toStdString();
    if (!tahoma_here) {
        // Arial may stand in before the sans-serif face: the cells are not in the serif face at least.
        EXPECT_EQ(qxtest::run_script(widget->browser(),
                                     same_width_as("serif") + "(document.querySelectorAll('tr')[1].cells[0])"),
                  QStringLiteral("false"));
    }
}

TEST_F(PreviewWidgetTest, AFailedWriteKeepsThePreviousPage)
{
    ASSERT_TRUE(qxtest::await_load(*widget, [this] { ASSERT_TRUE(Make()); }));
    const QUrl shown = qxtest::web_view(widget->browser())->url();
    const std::string html = qx::installation().Report_Folder + "/html";
    // A plain file in place of the html folder makes the next write of the preview page fail.
    std::filesystem::remove_all(html);
    install->dir().write("data/Report/html", "a file where the folder belongs");

    QComboBox* table = widget->size_box(qx::PreviewSize::Table);
    // Picking 12 triggers the refresh, whose failed write brings up the message box and does not
    // ask for a new page.
    table->setCurrentIndex(table->findText("12"));
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "An error was encountered while attempting\r\n"
                               "to create the HTML output for the currrent report."}));
    EXPECT_FALSE(widget->loading()) << "no new page was asked for";
    EXPECT_EQ(qxtest::web_view(widget->browser())->url(), shown);
    EXPECT_TRUE(qxtest::page_text(widget->browser()).contains(QStringLiteral("Line Count Report")));
}

TEST_F(PreviewWidgetTest, PrintingWritesTheShownReportToTheChosenFile)
{
    const std::string pdf = install->dir().file("printed.pdf");
    // The scripted dialog answers the next file prompt with this path, so printing writes the PDF
    // without a real dialog.
    plat::scripted_common_dialogs().push_path(pdf);
    // As the main window's Print does: a fresh preview, printed as soon as it has loaded.
    ASSERT_TRUE(qxtest::await_print(*widget, [this] {
        ASSERT_TRUE(Make());
        QTest::mouseClick(widget->print_button(), Qt::LeftButton);
    }));
    // Printing asked for a file exactly once.
    ASSERT_EQ(plat::scripted_common_dialogs().calls().size(), 1u);
    const std::string text = qxtest::command_output("pdftotext -layout '" + pdf + "' -");
    for (const char* printed : {"Line Count Report", "Client", "Document", "Lines", "Cost", "Typist", "Acme", "Beta",
                                "$18.00", "180"})
        EXPECT_NE(text.find(printed), std::string::npos) << printed << " in:\n" << text;
    EXPECT_EQ(text.find("Cobalt"), std::string::npos);

    // Cancelled, nothing is printed.
    std::filesystem::remove(pdf);
    // The next prompt is answered with Cancel, and the PDF removed just before must not come back.
    plat::scripted_common_dialogs().push_cancel();
    QTest::mouseClick(widget->print_button(), Qt::LeftButton);
    EXPECT_FALSE(plat::file_exists(pdf));
}

TEST_F(PreviewWidgetTest, ALongDocumentNameWrapsAndEveryColumnIsPrintedOnOnePage)
{
    // 300 characters without a break, as a document name.
    std::string name;
    // Appends nine-character pieces, "Chapter0_" and so on, until there are at least 300
    // characters (34 pieces, 306), then cuts back to 300. The name has no space to break at.
    for (int i = 0; name.size() < 300; ++i)
        name += "Chapter" + std::to_string(i % 10) + "_";
    name.resize(300);
    install->dir().write("data/Log/Long.txt",
                         qxtest::wizard_journal() + "Acme\t" + name +
                             "\t5/20/2009\t9:00:00 AM\t$7.00\t$0.1000\t70\t490\t2800\tAnn\tNorth Ltd\tl.rtf\r\n");
    ASSERT_TRUE(journal.LoadJournal(qx::installation().Log_Folder + "/Long.txt"));
    wizard->Button_Apply_Click();
    // The new Acme record has joined the view.
    ASSERT_EQ(journal.View_Count(), 4u);

    QPrinter& printer = plat::application_printer();
    // A4 is set so that both the page count and the paper size can be checked in pdfinfo's output.
    printer.setPageSize(QPageSize(QPageSize::A4));
    const std::string pdf = install->dir().file("long.pdf");
    plat::scripted_common_dialogs().push_path(pdf);
    ASSERT_TRUE(qxtest::await_print(*widget, [this] {
        ASSERT_TRUE(Make());
        QTest::mouseClick(widget->print_button(), Qt::LeftButton);
    }));
    const std::string info = qxtest::command_output("pdfinfo '" + pdf + "'");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // pdfinfo prints "Pages:" followed by the count, and stoi skips the spaces after those six
    // characters.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = qxtest::command_output("pdftotext -layout '" + pdf + "' -");
    for (const char* printed : {"Client", "Document", "Date", "Lines", "Cost", "Typist", "5/20/2009", "$25.00", "250",
                                "Chapter0_"})
        EXPECT_NE(text.find(printed), std::string::npos) << printed << " in:\n" << text;
    // The name wraps: no printed line is wider than the page holds.
    std::size_t longest = 0;
    for (std::size_t start = 0; start < text.size();) {
        // A last line without '\n' ends at the end of the text, because npos is clamped to the
        // size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    // The 300-character name left unwrapped on one line would exceed 200.
    EXPECT_LT(longest, 200u) << text;
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        std::filesystem::copy_file(pdf, std::string(folder) + "/long_name.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(PreviewWidgetTest, TheJournalsOddLinesArePrintedAsTheGridShowsThem)
{
    // Numbers beyond 32 bits, fields that cannot be read, a line of five fields (no typist).
    qxtest::use_named_month_dates();
    install->dir().write("data/Log/Odd.txt", qxtest::odd_journal());
    ASSERT_TRUE(journal.LoadJournal(qx::installation().Log_Folder + "/Odd.txt"));
    // The wizard is made again after the load, so it is built over the odd journal's records.
    make_wizard();
    wizard->Button_Apply_Click();

    const std::string pdf = install->dir().file("odd.pdf");
    plat::scripted_common_dialogs().push_path(pdf);
    ASSERT_TRUE(qxtest::await_print(*widget, [this] {
        ASSERT_TRUE(Make());
        QTest::mouseClick(widget->print_button(), Qt::LeftButton);
    }));
    // The cells as the page holds them, in order, whatever the columns' widths made them wrap.
    std::string cells;
    // -raw keeps the text in content order, and dropping every whitespace character lets a value
    // match however its cell wrapped.
    for (char c : qxtest::command_output("pdftotext -raw '" + pdf + "' -"))
        if (!std::isspace(static_cast<unsigned char>(c)))
            cells += c;
    // The expected runs are written without spaces to match the stripped text, with month-name
    // dates from the format set at the start.
    for (const char* printed :
         {"big.doc2Dec202612,345,678,901$1.00Bob", "three.doc2Dec20263,000,000,000", "18,345,679,141$11.75",
          "huge.doc3Dec2026(?)123456789012345678901234$1.00", "cost.doc4Dec202610(?)$12345678901234567890Bob",
          "slash.doc(?)12/05/202610$1.00", "german.doc(?)7Dez202610", "parentheses.doc5Dec202610-$6.00Di",
          "Brokenfivefields11Dec20260$1.00Brokentenfields"})
        EXPECT_NE(cells.find(printed), std::string::npos) << printed << " in:\n" << cells;
}
// A name of `length` characters: words of a company's name, or one unbroken run of `stem`s (a file name
// without spaces).
std::string long_name(std::size_t length, bool words, const std::string& stem = "Chapter")
{
    std::string name;
    // Word mode repeats a 32-character phrase: for 200, seven copies give 224, which is cut to 200
    // in mid-word.
    for (int i = 0; name.size() < length; ++i)
        name += words ? "Northern Regional Transcription " : stem + std::to_string(i % 10) + "_";
    name.resize(length);
    return name;
}

// Four counts with long names in every text column (200 to 303 characters, with spaces and without), the largest
// costs a record holds (their total has 18 digits) and line counts near the largest, shown with every name
// selected and the report's columns `columns`.
class LongNamesPreviewTest : public PreviewWidgetTest {
protected:
    void Show_Long_Names(const char* columns)
    {
        std::string lines;
        const char* dates[] = {"9/30/2026", "12/1/2026", "2/28/2026", "11/11/2026"};
        // Record i gets a client and a company of 200 + i characters with spaces, and a typist of
        // 200 + i characters without. It also gets a document of 300 + i characters without spaces
        // and a report of 300 + i characters plus ".rtf". Each time, cost, unit and count ends in
        // i.
        for (int i = 0; i < 4; ++i)
            lines += long_name(200 + i, true) + "\t" + long_name(300 + i, false) + "\t" + dates[i] + "\t11:5" +
                     std::to_string(i) + ":59 PM\t$92233720368547" + std::to_string(i) + ".58\t$1234.567" +
                     std::to_string(i) + "\t214748364" + std::to_string(i) + "\t200000000" + std::to_string(i) +
                     "\t210000000" + std::to_string(i) + "\t" + long_name(200 + i, false) + "\t" +
                     long_name(200 + i, true) + "\t" + long_name(300 + i, false, "Countlog") + ".rtf\r\n";
        // The journal's header line opens the file, ahead of the records.
        install->dir().write("data/Log/Long.txt", std::string(qx::kJournalHeader) + "\r\n" + lines);
        ASSERT_TRUE(journal.LoadJournal(qx::installation().Log_Folder + "/Long.txt"));
        journal.FindDateRange();
        wizard->clients().Fill(journal.clients(), "");
        wizard->typists().Fill(journal.typists(), "");
        wizard->companies().Fill(journal.companies(), "");
        wizard->columns().Fill(columns, "");
        // All four numeric fields are totalled, so the totals row carries the widest figures.
        wizard->totals().Fill("Lines|Words|Chars|Cost");
        wizard->Button_Apply_Click();
        ASSERT_EQ(journal.View_Count(), 4u);
    }

    // Every date, time, amount and number of the view in `fields`, and the totals of the totalled ones.
    std::vector<std::string> Short_Values(const std::vector<qx::JournalField>& fields) const
    {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < journal.View_Count(); ++i)
            for (qx::JournalField field : fields)
                values.push_back(qx::display_text(journal.View_Record(i), field));
        // Only the four totalled fields add a total, so Date, Time and Unit have none.
        for (qx::JournalField field : fields)
            if (field == qx::JournalField::Lines || field == qx::JournalField::Words ||
                field == qx::JournalField::Chars || field == qx::JournalField::Cost)
                values.push_back(journal.ColumnTotal(field));
        return values;
    }
};

TEST_F(LongNamesPreviewTest, PrintedDatesTimesAndAmountsStayWholeBesideLongNamesOnEveryPaperAndDateForm)
{
    Show_Long_Names("Client|Doc|Date|Time|Cost|Unit|Lines|Words|Chars|Typist|Company|Report");

    // The short date forms of the desktops' locales, each printed on A4 or Letter in portrait.
    const struct {
        const char* short_date;
        QPageSize::PageSizeId paper;
    } cases[] = {
        {"M/d/yyyy", QPageSize::A4},        {"d MMM yyyy", QPageSize::A4},   {"dd/MMM/yyyy", QPageSize::Letter},
        {"d MMMM yyyy", QPageSize::Letter}, {"dd.MM.yyyy", QPageSize::A4},   {"yyyy-MM-dd", QPageSize::Letter},
        {"dddd, MMMM d, yyyy", QPageSize::A4},
    };
    const std::string pdf = install->dir().file("columns.pdf");
    // Each case sets a short date form and a paper size and prints again, and the dialog answers
    // with the same path each time, so the PDF is overwritten.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.short_date);
        plat::LocaleFormats formats;
        formats.short_date = c.short_date;
        plat::set_locale_formats(formats);
        QPrinter& printer = plat::application_printer();
        printer.setPageSize(QPageSize(c.paper));
        printer.setPageOrientation(QPageLayout::Portrait);
        plat::scripted_common_dialogs().push_path(pdf);
        ASSERT_TRUE(qxtest::await_print(*widget, [this] {
            ASSERT_TRUE(Make());
            QTest::mouseClick(widget->print_button(), Qt::LeftButton);
        }));
        const std::string text = qxtest::command_output("pdftotext -layout '" + pdf + "' -");
        for (const std::string& value :
             Short_Values({qx::JournalField::Date, qx::JournalField::Time, qx::JournalField::Cost,
                           qx::JournalField::Unit, qx::JournalField::Lines, qx::JournalField::Words,
                           qx::JournalField::Chars}))
            EXPECT_NE(text.find(value), std::string::npos) << "\"" << value << "\" is split or cut in:\n" << text;
        // The names are there, wrapped, up to the last column.
        for (const char* name : {"Northern", "Chapter0_", "Countlog0_"})
            EXPECT_NE(text.find(name), std::string::npos) << name << " in:\n" << text;
    }
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        std::filesystem::copy_file(pdf, std::string(folder) + "/long_names.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(LongNamesPreviewTest, OnScreenLongNamesWrapWithinTheWindowAndShortValuesStayWhole)
{
    // Whether the page is wider than the window, and the texts of the cells of columns 3 to 6 (Date, Time, Lines
    // and Cost) that take more than one line.
    const QString wider = QStringLiteral("String(document.documentElement.scrollWidth > "
                                         "document.documentElement.clientWidth)");
    // For each body row of the last table, where row 0 is the caption row, cells 2 to 5 are
    // measured by the line boxes of their contents. More than one distinct rounded top means the
    // text took more than one line.
    const QString broken = QStringLiteral(
        "(function () { var t = document.getElementsByTagName('table'), rows = t[t.length - 1].rows, out = [];"
        "  for (var r = 1; r < rows.length; ++r) for (var c = 2; c < 6; ++c) {"
        "    var range = document.createRange(); range.selectNodeContents(rows[r].cells[c]);"
        "    var tops = {}, boxes = range.getClientRects();"
        "    for (var k = 0; k < boxes.length; ++k) tops[Math.round(boxes[k].top)] = 1;"
        "    if (Object.keys(tops).length > 1) out.push(rows[r].cells[c].textContent); }"
        "  return out.join(' | '); })()");

    // A report of short texts is shown as written.
    widget->resize(1024, 700);
    ASSERT_TRUE(qxtest::await_load(*widget, [this] { ASSERT_TRUE(Make()); }));
    EXPECT_EQ(qxtest::run_script(widget->browser(), wider).toStdString(), "false");

    // With these seven columns, Date, Time, Lines and Cost sit at cell indices 2 to 5, as the
    // script expects.
    Show_Long_Names("Client|Doc|Date|Time|Lines|Cost|Typist");
    for (const int width : {1024, 1600, 900}) {
        SCOPED_TRACE(width);
        widget->resize(width, 700);
        ASSERT_TRUE(qxtest::await_load(*widget, [this] { ASSERT_TRUE(Make()); }));
        EXPECT_EQ(qxtest::run_script(widget->browser(), wider).toStdString(), "false");
        EXPECT_EQ(qxtest::run_script(widget->browser(), broken).toStdString(), "");
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            widget->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/long_names_%1.png").arg(width));
    }
    // Made narrower while shown, the page follows the window.
    widget->resize(860, 700);
    // There is no Make here, because the page shown reflows by itself. The test waits until the
    // page's inner width has dropped below 860 before it measures.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return qxtest::run_script(widget->browser(), "String(window.innerWidth)").toInt() < 860; }));
    EXPECT_EQ(qxtest::run_script(widget->browser(), wider).toStdString(), "false");
    EXPECT_EQ(qxtest::run_script(widget->browser(), broken).toStdString(), "");
}

}  // namespace
