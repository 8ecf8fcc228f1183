// The journal as the main window reads it, shows it, totals it, exports it and writes it back, when the journal
// is not as the counting writes it: lines from other locales and editors, numbers beyond 32 bits, lines of too
// few or too many fields, files out of the format and fields of megabytes.
#include "main_form_fixture.h"

#include "reporter/journal/odd_journal.h"
#include "platform/files/files.h"
#include "reporter/journal/journal_merge.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

using qxtest::MainFormTest;
using qxtest::march_journal;
using qxtest::odd_journal;
using qxtest::odd_journal_lines;
using qxtest::read_file;

// The record lines of a written journal as they stand, sorted (the header lines left out).
std::vector<std::string> record_lines(const std::string& text)
{
    std::vector<std::string> lines;
    // Splits on CR LF and also keeps a last piece with no line end; start jumps past the two-byte
    // end, so a trailing CR LF adds no empty line.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Only a line equal to the header is left out, wherever it stands; the sort lets tests
        // compare journals whose record order differs.
        if (line != qx::kJournalHeader)
            lines.push_back(line);
        start = end + 2;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The odd journal's lines but those of the documents named, sorted.
std::vector<std::string> odd_lines_without(const std::vector<std::string>& docs)
{
    std::vector<std::string> lines;
    for (const std::string& line : odd_journal_lines()) {
        // The document is the second field, between the first tab and the next one.
        const std::size_t tab = line.find('\t');
        const std::string doc = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        if (std::find(docs.begin(), docs.end(), doc) == docs.end())
            lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The complement of odd_lines_without: each odd line not among the others. This works because no
// two odd lines are equal.
std::vector<std::string> odd_lines_of(const std::vector<std::string>& docs)
{
    std::vector<std::string> lines;
    const std::vector<std::string> others = odd_lines_without(docs);
    for (const std::string& line : odd_journal_lines())
        if (std::find(others.begin(), others.end(), line) == others.end())
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The cells of an HTML report's rows, as written between their tags.
std::vector<std::vector<std::string>> html_rows(const std::string& html)
{
    std::vector<std::vector<std::string>> rows;
    for (std::size_t start = 0; start < html.size();) {
        std::size_t end = html.find("\r\n", start);
        if (end == std::string::npos)
            end = html.size();
        const std::string line = html.substr(start, end - start);
        // A row starts at a line that is exactly <tr>. Each later line starting with <td adds the
        // text between its first > and its last </td>. Cells before any row are dropped.
        if (line == "<tr>")
            rows.emplace_back();
        else if (line.rfind("<td", 0) == 0 && !rows.empty())
            rows.back().push_back(line.substr(line.find('>') + 1, line.rfind("</td>") - line.find('>') - 1));
        start = end + 2;
    }
    return rows;
}

class JournalCommandsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The named-month locale is set before any test creates the form, so every numeric date in
        // the odd journal is read under it.
        qxtest::use_named_month_dates();
        install->dir().write("data/Log/Journal.txt", odd_journal());
    }

    // Searches every record, not only the view. On a miss it fails the test and returns an empty
    // record, so the caller's check still runs.
    const qx::JournalRecord record_of(const std::string& doc) const
    {
        for (const qx::JournalRecord& r : form->journal().records())
            if (r.doc == doc)
                return r;
        ADD_FAILURE() << "no record " << doc;
        return qx::JournalRecord{};
    }
    std::string shown(const std::string& doc, qx::JournalField field) const
    {
        return qx::display_text(record_of(doc), field);
    }

    // The Standard Report exported as HTML 4, by the export command.
    std::string export_html()
    {
        const std::string path = qx::installation().Report_Folder + "/html/report.htm";
        // The save path and a Yes for a box the export may show are both queued before the command
        // runs.
        plat::scripted_common_dialogs().push_path(path);
        plat::scripted_message_boxes().push_answer(plat::ID_YES);
        form->Html_Export_Command(qx::HtmlStyle::StyleSheet);
        return read_file(path);
    }
};

TEST_F(JournalCommandsTest, EveryCommandThatRewritesTheJournalWritesTheLinesItKeepsAsTheyStood)
{
    // These are the records dated 1 to 4 December 2026. Undated records and those of 5 or 11
    // December stay in the journal.
    const std::vector<std::string> archived = {"plain.doc", "big.doc", "three.doc", "three again.doc",
                                               "huge.doc",  "cost.doc", "time.doc"};
    // In the edit case's expected journal, the two edited lines replace their originals with only
    // the edited field changed. The unreadable date text and the thirteenth field stay as they
    // stood.
    std::vector<std::string> edited = odd_lines_without({"german.doc", "thirteen.doc"});
    edited.push_back("Acme\tgerman edited.doc\t7 Dez 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\tx.rtf");
    edited.push_back("Extra2\tthirteen.doc\t11 Dec 2026\t10:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tCy\tEast\te.rtf\tnote");
    std::sort(edited.begin(), edited.end());
    // The merged journal holds every odd line plus March.txt's four records.
    std::vector<std::string> merged = odd_lines_without({});
    for (const std::string& line : record_lines(march_journal()))
        merged.push_back(line);
    std::sort(merged.begin(), merged.end());

    struct Written {
        std::string file;
        std::vector<std::string> lines;
    };
    // Each case runs a command sequence on a fresh form and names each file it should write, with
    // the record lines expected there.
    struct Case {
        const char* command;
        std::function<void()> run;
        std::vector<Written> written;
    } cases[] = {
        {"Save after deleting a record",
         [this] {
             qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) { editor.Ok(); });
             plat::scripted_message_boxes().push_answer(plat::ID_YES);  // delete the record
             // row_of takes the row from the current view, so the delete hits plain.doc wherever
             // it is listed.
             form->Delete_Record_Command(row_of("plain.doc"));
             plat::scripted_message_boxes().push_answer(plat::ID_YES);  // replace the journal
             form->Save_Command();
         },
         {{"Journal.txt", odd_lines_without({"plain.doc"})}}},
        {"Save journal as, nothing changed",
         [this] {
             plat::scripted_common_dialogs().push_path(log("Copy.txt"));
             form->Save_As_Command();
         },
         {{"Copy.txt", odd_lines_without({})}}},
        {"Archive by date with its deletion, then closing",
         [this] {
             qx::scripted_journal_dialogs().push_archive([](qx::TArchive_form& dialog) {
                 dialog.Set_Start(qxtest::at(2026, 12, 1));
                 dialog.Set_End(qxtest::at(2026, 12, 4));
                 dialog.Set_File_Name("Archive.txt");
                 dialog.Ok();
             });
             // Two Yes answers are queued, for the archive and for its deletion, as the case's
             // name has it.
             plat::scripted_message_boxes().push_answer(plat::ID_YES);
             plat::scripted_message_boxes().push_answer(plat::ID_YES);
             form->Archive_Command();
             // Closing must be allowed. The files are read only after it, so the expectations also
             // cover anything closing writes.
             ASSERT_TRUE(form->FormCloseQuery());
         },
         {{"Archive.txt", odd_lines_of(archived)}, {"Journal.txt", odd_lines_without(archived)}}},
        {"Record editor on a record whose date cannot be read and on one of thirteen fields, then Save",
         [this] {
             qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) {
                 editor.Set_Text(qx::EditorField::Doc, "german edited.doc");
                 editor.Ok();
             });
             // row_of runs after the first edit, so it finds thirteen.doc's row as the view stands
             // then.
             form->Edit_Record_Command(row_of("german.doc"));
             qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) {
                 editor.Set_Text(qx::EditorField::Client, "Extra2");
                 editor.Ok();
             });
             form->Edit_Record_Command(row_of("thirteen.doc"));
             plat::scripted_message_boxes().push_answer(plat::ID_YES);
             form->Save_Command();
         },
         {{"Journal.txt", edited}}},
        {"Merge journals, then Save journal as from the merged one",
         [this] {
             install->dir().write("data/Log/March.txt", march_journal());
             qx::PlainMergeForm window{qx::Journal_Merge_Look().design};
             qx::Journal_Merge_dialog merge(window);
             merge.Init_Paths();
             merge.Show_Folder();
             merge.Fill_Input_List();
             // Every listed journal is selected except one captioned Copy, so the merge holds
             // Journal.txt and March.txt.
             for (int row = 0; row < window.input.count(); ++row)
                 window.input.set_selected(row, window.input.caption(row) != "Copy");
             merge.Add_Selected();
             plat::scripted_common_dialogs().push_path(log("Merged.txt"));
             merge.Save();
             // The merged file is opened back into the form, and Save As writes from it, so the
             // same lines must come through both steps.
             plat::scripted_common_dialogs().push_path(log("Merged.txt"));
             form->Open_Journal_Command();
             plat::scripted_common_dialogs().push_path(log("Merged copy.txt"));
             form->Save_As_Command();
         },
         {{"Merged.txt", merged}, {"Merged copy.txt", merged}}},
    };
    for (const Case& c : cases) {
        // Each case starts from the odd journal and a new form, because earlier cases rewrite
        // Journal.txt.
        install->dir().write("data/Log/Journal.txt", odd_journal());
        create();
        c.run();
        for (const Written& w : c.written) {
            const std::string text = read_file(log(w.file));
            // The file must begin with the header and CR LF. record_lines then compares the rest
            // without regard to order.
            EXPECT_EQ(text.rfind(std::string(qx::kJournalHeader) + "\r\n", 0), 0u) << c.command << ": " << w.file;
            EXPECT_EQ(record_lines(text), w.lines) << c.command << ": " << w.file;
        }
        // Files a case may leave behind are removed, so a later case, or the merge's folder
        // listing, does not see them.
        for (const char* file : {"Copy.txt", "Archive.txt", "March.txt", "Merged.txt", "Merged copy.txt"})
            std::filesystem::remove(log(file));
    }
}

TEST_F(JournalCommandsTest, NumbersBeyond32BitsAreTotalledAndFieldsThatCannotBeReadAreMarkedAndTold)
{
    create();
    using F = qx::JournalField;
    struct Cell {
        const char* doc;
        qx::JournalField field;
        const char* shown;
    } cells[] = {
        {"big.doc", F::Lines, "12,345,678,901"},
        {"big.doc", F::Words, "9,999,999,999"},
        {"three.doc", F::Lines, "3,000,000,000"},
        {"huge.doc", F::Lines, "(?) 123456789012345678901234"},
        {"cost.doc", F::Cost, "(?) $12345678901234567890"},
        {"time.doc", F::Time, "(?) 25:99:00"},
        {"slash.doc", F::Date, "(?) 12/05/2026"},
        {"german.doc", F::Date, "(?) 7 Dez 2026"},
        {"far.doc", F::Date, "(?) 1 Dec 99999"},
        {"plain.doc", F::Date, "1 Dec 2026"},
        {"parentheses.doc", F::Cost, "-$6.00"},
    };
    // Readable numbers past 32 bits are shown grouped. An unreadable field is shown as it stood
    // after a (?) mark. A cost in parentheses reads as negative and is shown with a minus.
    for (const Cell& c : cells)
        EXPECT_EQ(shown(c.doc, c.field), c.shown) << c.doc << " " << qx::journal_field_name(c.field);

    // What cannot be read adds nothing, and the status bar says where it is.
    EXPECT_EQ(form->status()[0].utf8(), "18,345,679,141 lines");
    // Lines: 100 (plain) + 70 (seven undated) + 12,345,678,901 + 3,000,000,000 twice + 70 (seven
    // more at 10) = 18,345,679,141; huge.doc adds nothing and five fields has no Lines. Cost: 10 +
    // 7 + 4 + 1 (time) + 3 (the Broken and Extra lines) - 5 - 6 - 2.25 = 11.75, with cost.doc
    // adding nothing.
    EXPECT_EQ(form->status()[1].utf8(), "$11.75");
    // The seven undated records are slash, dots, iso, short, german, february and far. The three
    // unread ones are time.doc, cost.doc and huge.doc, whose fields are named Time, Cost, Lines.
    EXPECT_EQ(form->undated_notice(), "7 records have no date that can be read");
    EXPECT_EQ(form->unread_notice(), "3 records have fields that could not be read: Time, Cost, Lines");

    const auto rows = html_rows(export_html());
    // A row is found by its second cell, the document. A missing document yields an empty row.
    auto row_of_doc = [&rows](const std::string& doc) {
        for (const auto& row : rows)
            if (row.size() > 1 && row[1] == doc)
                return row;
        return std::vector<std::string>{};
    };
    // Client, Document, Date, Lines, Cost, Typist.
    EXPECT_EQ(row_of_doc("big.doc"),
              (std::vector<std::string>{"Beta", "big.doc", "2 Dec 2026", "12,345,678,901", "$1.00", "Bob"}));
    EXPECT_EQ(row_of_doc("huge.doc")[3], "(?) 123456789012345678901234");
    EXPECT_EQ(row_of_doc("cost.doc")[4], "(?) $12345678901234567890");
    EXPECT_EQ(row_of_doc("slash.doc")[2], "(?) 12/05/2026");
    ASSERT_FALSE(rows.empty());
    // The last row is the totals row. It repeats the status bar's sums under Lines and Cost, with
    // &nbsp; in every other cell.
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"&nbsp;", "&nbsp;", "&nbsp;", "18,345,679,141", "$11.75",
                                                     "&nbsp;"}));

    // A journal whose fields all read says nothing.
    install->dir().write("data/Log/Plain.txt",
                         std::string(qx::kJournalHeader) + "\r\n" + odd_journal_lines()[0] + "\r\n");
    // Opening a journal of the plain record alone clears both notices, so they follow the journal
    // now open, not the earlier one.
    plat::scripted_common_dialogs().push_path(log("Plain.txt"));
    form->Open_Journal_Command();
    EXPECT_EQ(form->undated_notice(), "");
    EXPECT_EQ(form->unread_notice(), "");
}

TEST_F(JournalCommandsTest, ALineWithTooFewFieldsLeavesTheMissingOnesEmpty)
{
    create();
    using F = qx::JournalField;
    // The five-field line stops after Cost, so every field from Unit on shows empty.
    for (F field : {F::Unit, F::Typist, F::Company, F::Report})
        EXPECT_EQ(shown("five fields", field), "") << qx::journal_field_name(field);
    EXPECT_EQ(shown("ten fields", F::Typist), "Cy");
    for (F field : {F::Company, F::Report})
        EXPECT_EQ(shown("ten fields", field), "") << qx::journal_field_name(field);
    // The thirteenth field, note, is not taken as the report file.
    EXPECT_EQ(shown("thirteen.doc", F::Report), "e.rtf") << "a field beyond the twelfth belongs to none";

    // The names a report selects from hold no amount and no typist as a company.
    EXPECT_EQ(form->journal().typists(), (std::vector<std::string>{"Ann", "Bob", "Cy", "Di"}));
    // The lists are sorted and hold each name once. The short lines add no empty name, and Cy, a
    // typist, is not among the companies.
    EXPECT_EQ(form->journal().companies(), (std::vector<std::string>{"East", "North", "South", "West"}));

    // Client, Document, Date, Lines, Cost, Typist.
    const auto rows = html_rows(export_html());
    const auto five = std::find_if(rows.begin(), rows.end(),
                                   [](const auto& row) { return row.size() > 1 && row[1] == "five fields"; });
    ASSERT_NE(five, rows.end());
    // The missing Lines field counts as 0, and the missing typist is shown as &nbsp;.
    EXPECT_EQ(*five, (std::vector<std::string>{"Broken", "five fields", "11 Dec 2026", "0", "$1.00", "&nbsp;"}));
}

TEST_F(JournalCommandsTest, AJournalOutOfTheFormatIsNamedInABoxAndReadAsItIs)
{
    create();
    const std::string header(qx::kJournalHeader);
    const std::string first = "Caf\xE9\ta.doc\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\ta.rtf";
    const std::string second = "Beta\tb.doc\t2 Dec 2026\t9:00:00 AM\t$2.00\t$0.1000\t20\t140\t800\tBob\tSouth\tb.rtf";
    // Windows-1252 text (Latin-1 here) as UTF-16 or UTF-8.
    auto utf16 = [](const std::string& text, bool big_endian) {
        // After the byte order mark, each byte is widened to one 16-bit unit with a zero high
        // byte. The order of the two bytes follows the chosen end.
        std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : text) {
            const char units[2] = {'\0', c};
            bytes += big_endian ? std::string(units, 2) : std::string(1, c) + '\0';
        }
        return bytes;
    };
    // The same first line with its client in UTF-8, for the cases that begin with the UTF-8 mark.
    const std::string cafe_utf8 = "Caf\xC3\xA9" + first.substr(4);
    const std::string tail =
        "The file stays as it is until the journal is saved, which writes it in the journal's format.";
    const std::string bom = "it begins with a UTF-8 byte order mark: the mark was passed over and the text read as UTF-8";
    const std::string cr = "its lines end in CR alone: each CR was read as a line end";
    // LF alone and a lone CR after the last line are not reported. Only CR alone used as the line
    // end throughout is.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> wrong;  // what the box says, empty for a journal in the format
    } cases[] = {
        {"in the format", header + "\r\n" + first + "\r\n" + second + "\r\n", {}},
        {"LF alone", header + "\n" + first + "\n" + second, {}},
        {"a last line ending in CR alone", header + "\r\n" + first + "\r\n" + second + "\r", {}},
        {"CR alone", header + "\r" + first + "\r" + second + "\r", {cr}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + header + "\r\n" + cafe_utf8 + "\r\n" + second + "\r\n", {bom}},
        {"UTF-16, little end first", utf16(header + "\r\n" + first + "\r\n" + second + "\r\n", false),
         {"it is UTF-16 text: it was read as such"}},
        {"UTF-16, big end first", utf16(header + "\r\n" + first + "\r\n" + second + "\r\n", true),
         {"it is UTF-16 text: it was read as such"}},
        {"no header", first + "\r\n" + second + "\r\n", {"it has no header line: its first line was read as a record"}},
        {"all at once", "\xEF\xBB\xBF" + cafe_utf8 + "\r" + second,
         {bom, cr, "it has no header line: its first line was read as a record"}},
    };
    for (const Case& c : cases) {
        const std::string path = install->dir().write("data/Log/Odd.txt", c.bytes);
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().push_path(path);
        // The box list was reset just before, so only this opening's box is checked.
        form->Open_Journal_Command();
        // Whatever the encoding or line ends, the two records read the same, and their Lines sum
        // to 10 + 20 = 30.
        EXPECT_EQ(docs(), (std::vector<std::string>{"a.doc", "b.doc"})) << c.name;
        EXPECT_EQ(shown("a.doc", qx::JournalField::Client), "Caf\xE9") << c.name;
        EXPECT_EQ(shown("b.doc", qx::JournalField::Report), "b.rtf") << c.name;
        EXPECT_EQ(form->status()[0].utf8(), "30 lines") << c.name;
        std::string said;
        if (!c.wrong.empty()) {
            // The expected box has a heading, then each fault on its own CR-started line ending in
            // a semicolon, with the last semicolon turned into a full stop, then the closing
            // sentence.
            said = "The journal " + path + " is not in the journal's format:";
            for (const std::string& wrong : c.wrong)
                said += "\r- " + wrong + ";";
            said.back() = '.';
            said += "\r" + tail;
        }
        EXPECT_EQ(box_texts(), said.empty() ? std::vector<std::string>{} : std::vector<std::string>{said}) << c.name;
        // Opening never rewrites the file; its bytes still match what was written.
        EXPECT_EQ(read_file(path), c.bytes) << c.name << ": opening changes nothing";
    }

    // A character Windows-1252 has none for shows as "?", and the box counts it.
    const std::string path = install->dir().write(
        "data/Log/Odd.txt", "\xEF\xBB\xBF" + header + "\r\n" + "\xCE\xA9mega\xE2\x84\xA2" + first.substr(4) + "\r\n");
    plat::scripted_message_boxes().reset();
    plat::scripted_common_dialogs().push_path(path);
    form->Open_Journal_Command();
    EXPECT_EQ(shown("a.doc", qx::JournalField::Client), "?mega\x99");
    // Exactly one box is shown, and among its faults is the count of characters with no
    // Windows-1252 form.
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_NE(box_texts()[0].find("\r- 1 character has no Windows-1252 form: it shows as \"?\"."), std::string::npos)
        << box_texts()[0];
}

TEST_F(JournalCommandsTest, AFieldOfMegabytesShowsCutAndIsWrittenWhole)
{
    std::string huge;
    // The field grows by whole sentences until it holds at least 3,000,000 bytes.
    for (int i = 0; huge.size() < 3000000; ++i)
        huge += "Chapter " + std::to_string(i) + " of the minutes; ";
    const std::string client = "Client " + huge;
    const std::string line = client + "\t" + huge + "\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\th.rtf";
    install->dir().write("data/Log/Journal.txt", odd_journal() + line + "\r\n");
    create();
    // The record is looked up by its full document text, so record_of compares whole fields, not
    // cut ones.
    const std::string cell = shown(huge, qx::JournalField::Doc);
    // The grid and the reports show its beginning, and that it goes on.
    EXPECT_EQ(cell.size(), 1001u);
    EXPECT_TRUE(cell == huge.substr(0, 1000) + "\x85");
    const std::string html = export_html();
    // The HTML report marks the cut with a character entity and stays under 100,000 bytes, so
    // neither megabyte field is written whole in it.
    EXPECT_NE(html.find(huge.substr(0, 1000) + "&#8230;"), std::string::npos);
    EXPECT_LT(html.size(), 100000u);

    // The client list holds such a name by its beginning, and a report of that client alone shows its record.
    const std::string listed = client.substr(0, 1000) + "\x85";
    // The cut form of the client name must appear in the list exactly once.
    const std::vector<std::string>& clients = form->journal().clients();
    ASSERT_EQ(std::count(clients.begin(), clients.end(), listed), 1) << "names: " << clients.size();
    qx::TForm_Client& page = form->wizard().clients();
    std::vector<std::size_t> others;
    // Every other selected client is highlighted and moved back, leaving only the cut name, and
    // then the report is applied.
    for (std::size_t i = 0; i < page.selected().size(); ++i)
        if (page.selected()[i] != listed)
            others.push_back(i);
    page.Highlight_Selected(others);
    page.Back();
    form->wizard().Button_Apply_Click();
    EXPECT_EQ(docs().size(), 1u);
    // The one record shown keeps its whole original line, though it was chosen by the cut name.
    EXPECT_TRUE(form->journal().View_Record(0).line == line);

    // A rewrite keeps both whole.
    qx::scripted_journal_dialogs().push_editor([](qx::TLine_Editor& editor) {
        editor.Set_Text(qx::EditorField::Typist, "Bea");
        editor.Ok();
    });
    // Only the typist is edited before saving, so the saved line must hold both megabyte fields
    // whole, with Bea in place of Ann.
    form->Edit_Record_Command(0);
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    form->Save_Command();
    EXPECT_TRUE(read_file(log("Journal.txt")).find(client + "\t" + huge + "\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tBea\tNorth\th.rtf\r\n") != std::string::npos);
}

// Another program writing over the open journal in place (a copy over it, an editor that saves in place) changes
// nothing the window shows or writes: the records are those loaded, also past the new end of a shorter file.
TEST_F(JournalCommandsTest, AJournalWrittenOverInPlaceWhileShownKeepsTheRecordsLoaded)
{
    // Several pages of records, so that a shorter file ends pages before the loaded one did.
    std::string loaded = std::string(qx::kJournalHeader) + "\r\n";
    for (int i = 0; i < 400; ++i)
        loaded += "Acme\tletter " + std::to_string(1000 + i) +
                  ".doc\t3/1/2009\t9:00:00 AM\t$2.00\t$0.1000\t20\t140\t800\tAnn\tNorth\tm1.rtf\r\n";
    std::string same_size = loaded;
    // Each Acme becomes Zeta, so every byte count stays the same: a file of equal size holding
    // other records.
    for (std::size_t at = same_size.find("Acme"); at != std::string::npos; at = same_size.find("Acme", at))
        same_size.replace(at, 4, "Zeta");
    const struct {
        const char* overwrite;
        std::string bytes;
    } cases[] = {
        {"shorter", std::string(qx::kJournalHeader) +
                        "\r\nShort\tone.doc\t3/1/2009\t9:00:00 AM\t$1.00\t$0.1000\t1\t1\t1\tAl\tX\ts.rtf\r\n"},
        {"same size, other records", same_size},
    };
    // Every cell of every record, as the grid shows it.
    const auto cells = [this] {
        std::vector<std::vector<std::string>> all;
        for (const qx::JournalRecord& r : form->journal().records()) {
            all.emplace_back();
            for (std::size_t f = 0; f < qx::kJournalFieldCount; ++f)
                all.back().push_back(qx::display_text(r, static_cast<qx::JournalField>(f)));
        }
        return all;
    };
    for (const auto& c : cases) {
        // Each case loads the full 400-record journal into a new form before the file is
        // overwritten.
        install->dir().write("data/Log/Journal.txt", loaded);
        create();
        const auto before = cells();
        ASSERT_EQ(before.size(), 400u) << c.overwrite;
        {
            // Written through the same file, as `cp` does: cut to nothing, then written.
            std::ofstream out(log("Journal.txt"), std::ios::binary | std::ios::trunc);
            // The file is truncated and rewritten in place rather than replaced, so the journal
            // the form has open changes under it.
            out << c.bytes;
        }
        // The grid still shows all 400 loaded records, including those past the end of the shorter
        // file.
        EXPECT_EQ(cells(), before) << c.overwrite;
        plat::scripted_common_dialogs().push_path(log("Copy.txt"));
        form->Save_As_Command();
        // Save As writes the loaded lines, not the file's new contents.
        EXPECT_EQ(record_lines(read_file(log("Copy.txt"))), record_lines(loaded)) << c.overwrite;
        std::filesystem::remove(log("Copy.txt"));
    }
}

}  // namespace

// A name written with blanks before or after it (a journal edited by hand) is listed as the name it is, and a
// report of that name holds its records as well as those written without the blanks.
TEST_F(JournalCommandsTest, AReportOfANameHoldsTheRecordsWhereItIsWrittenWithBlanksAround)
{
    // Three Acme records differ only by blanks around the client, and two of them also carry
    // blanks around the typist and company.
    const std::string journal = std::string(qx::kJournalHeader) + "\r\n" +
                                "Acme\tplain\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\ta.rtf\r\n"
                                "Acme \tafter\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn \tNorth \tb.rtf\r\n"
                                " Acme\tbefore\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\t Ann\t North\tc.rtf\r\n"
                                "Other\tother\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tCy\tSouth\td.rtf\r\n";
    install->dir().write("data/Log/Journal.txt", journal);
    create();
    struct Case {
        const char* name;
        std::function<qx::TForm_Names&(qx::TForm_Wizard&)> page;
        const char* kept;
    };
    const Case cases[] = {
        {"clients", [](qx::TForm_Wizard& w) -> qx::TForm_Names& { return w.clients(); }, "Acme"},
        {"typists", [](qx::TForm_Wizard& w) -> qx::TForm_Names& { return w.typists(); }, "Ann"},
        {"companies", [](qx::TForm_Wizard& w) -> qx::TForm_Names& { return w.companies(); }, "North"},
    };
    for (const Case& c : cases) {
        qx::TForm_Names& page = c.page(form->wizard());
        // Each page lists the trimmed name once, though it is written three ways.
        EXPECT_EQ(std::count(page.selected().begin(), page.selected().end(), c.kept), 1) << c.name;
        std::vector<std::size_t> others;
        for (std::size_t i = 0; i < page.selected().size(); ++i)
            if (page.selected()[i] != c.kept)
                others.push_back(i);
        // Highlighting every other selected name and moving it back leaves only the kept name
        // chosen.
        page.Highlight_Selected(others);
        page.Back();
        form->wizard().Button_Apply_Click();
        std::vector<std::string> shown = docs();
        std::sort(shown.begin(), shown.end());
        // The report holds all three records, whichever page chose the name.
        EXPECT_EQ(shown, (std::vector<std::string>{"after", "before", "plain"})) << c.name;
        // Every name again for the next page's case.
        std::vector<std::size_t> all(page.available().size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        page.Highlight_Available(all);
        page.Add();
    }
}

// A report definition edited by hand: blanks around a name between the bars, or an empty item, choose the names
// as the lists show them; an empty item chooses nobody, not the records whose name is empty or only blanks (a
// report of every name the list shows holds those too, as it always has).
TEST_F(JournalCommandsTest, AReportDefinitionEditedByHandChoosesTheNamesAsTheListsShowThem)
{
    // Cobalt and the two records with an empty or blank client are not expected in any case.
    const std::string journal = std::string(qx::kJournalHeader) + "\r\n" +
                                "Acme\tplain\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\ta.rtf\r\n"
                                " Acme \tblanks\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tAnn\tNorth\tb.rtf\r\n"
                                "Bolt\tbolt\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tCy\tSouth\tc.rtf\r\n"
                                "Cobalt\tcobalt\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tCy\tSouth\tf.rtf\r\n"
                                "\tnobody\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tCy\tSouth\td.rtf\r\n"
                                "   \tonly blanks\t1 Dec 2026\t9:00:00 AM\t$1.00\t$0.1000\t10\t70\t400\tCy\tSouth\te.rtf\r\n";
    install->dir().write("data/Log/Journal.txt", journal);
    const struct {
        const char* stored;
        std::vector<std::string> shown;
    } cases[] = {
        {"Acme | Bolt", {"blanks", "bolt", "plain"}},
        {"Acme\t|\tBolt", {"blanks", "bolt", "plain"}},
        {" Acme ", {"blanks", "plain"}},
        {"Acme|", {"blanks", "plain"}},
        {"|Bolt", {"bolt"}},
    };
    // Blanks or tabs around an item are dropped, and an empty item before or after a bar chooses
    // no record, not the blank-named ones.
    for (const auto& c : cases) {
        // Each case stores a one-report definition and names it as the last report run. The form
        // created next is expected to show only that report's records.
        plat::replace_file_atomically(qx::installation().LineReports_Ini,
                             std::string("[Picked]\r\nReportName=Picked\r\nClients=") + c.stored +
                                 "\r\nColumns=Client|Doc|Date|Lines|Cost|Typist\r\nDateFilter=6\r\nTotals=Lines|Cost\r\n");
        plat::write_profile_string(qx::installation().Reporter_Ini, "REPORT", "LastReportRun", "Picked");
        create();
        std::vector<std::string> shown = docs();
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.shown) << c.stored;
    }
}
