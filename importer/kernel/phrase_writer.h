#pragma once
// The phrase section writer (Line_stack). Phrases arrive in list order; the writer holds the phrases whose short
// forms begin with the same two characters (a group) and writes each group as it ends.
//
// Contract:
// - A new key (the first two characters of the short form) ends the group held, so the very first phrase ends
//   an empty group, which writes an empty line right after "[Phrases]". Close writes the last group. A group may
//   hold any number of phrases.
// - Condensed writing (builders that keep the source's short forms): the group is weighed, then written by
//   short-form length from 2 characters up (group order within a length), then an empty line; short forms of
//   one character are not written.
// - Otherwise the group is linked (a phrase whose expansion begins with an earlier one's is its child and takes
//   its count from the parent's), weighed, pruned (long phrases credit their ancestors) and written with
//   selection: up to five lines of weight 1 or more in group order and an empty line (lighter lines are left
//   out); with more than five, the selected (at most eight) lines, an empty line, all other lines and an empty
//   line.
// - A phrase line: "{", the count right-aligned in 4 columns (6 from 10,000), the weight (at most 999,999)
//   right-aligned in 6 columns (7 when the count reaches 100,000), "} ", the short form (at most 63
//   characters), TAB, the expansion. A blank always stands between count and weight, also when a number fills
//   its column. An expansion that would not read back as itself gets the empty display-form tags before it; one
//   that is a display form in chevrons directly followed by "{\rtf" (a formatted entry) is written so that the
//   main program reads that part as its display form.
// - A phrase of 20,000 words or more makes pruning show "An error was found in the glossary.\r\nThe faulty part
//   was deleted" (QuietMessageBox, "Importer - Condense") and its group is not written.
#include "importer/kernel/streams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

constexpr int kMaxPhraseWords = 20000;
constexpr std::int64_t kMaxWrittenWeight = 999999;

class Line_stack {
public:
    Line_stack(QX_MemoryStream& stream, bool condense);

    // The texts must stay valid until the group is written (Close at the latest).
    void Push(std::string_view expansion, std::int32_t count, std::string_view short_form);
    void Close();

    // The line record of one phrase while its group is held (positions are 0-based; -1 for none).
    struct Line {
        std::string_view expansion;
        int words = 1;
        int parent = -1;
        int children = 0;
        std::int64_t count = 0;
        std::int64_t weight = 0;
        int last_word = 0;  // characters after the last space
        bool candidate = false;
        bool selected = false;
        int letters = 0;    // characters that are not spaces
        std::string_view short_form;  // at most 63 characters of it
    };

private:
    void flush();
    void link();
    static void weigh(Line& line);
    void weigh();
    void weigh_and_prune();
    void select();
    void write_with_selection();
    void write_condensed();
    void write_line(const Line& line);
    void end_group() { text_.append("\r\n", 2); }

    QX_MemoryStream& stream_;
    std::string text_;  // the group's lines, written to the stream in one piece
    bool condense_;
    bool error_ = false;
    // The group held: the first two characters of its short forms (none before the first phrase).
    char key_[2] = {};
    std::size_t key_size_ = 0;
    std::vector<Line> lines_;
    std::vector<const Line*> order_;  // the condensed group's writing order
    std::vector<int> stack_;          // linking: the lines the current one may begin with, kept from group to group
};

// The program-wide writer that TGlossary::WriteTo uses.
void Open_Phrase_Writer(QX_MemoryStream& stream, bool condense);
void Push_Phrase_Line(std::string_view expansion, std::int32_t count, std::string_view short_form);
void Close_Phrase_Writer();

// "{", the count right-aligned in `count_width` columns, the weight right-aligned in `weight_width` columns, "}";
// a blank is put between the two when the weight fills its column.
std::string Count_Weight_Prefix(std::int64_t count, int count_width, std::int64_t weight, int weight_width);
// The prefix of a phrase line with the writer's widths (above).
std::string Phrase_Prefix(std::int64_t count, std::int64_t weight);
// The short form, TAB, and the expansion, with empty display-form tags where the expansion needs them.
void Append_Entry_Tail(std::string& out, std::string_view short_form, std::string_view expansion);
// A word line and its line end: "{", the count right-aligned in 6 columns, "} ", the short character, then as
// Append_Entry_Tail.
void Append_Word_Line(std::string& out, std::int64_t count, char short_form, std::string_view expansion);
// The spaces in a text (a line's letters, for its weight, are its characters that are not spaces).
int Spaces_In(std::string_view text);
// The number in decimal, after blanks up to `width` columns.
void Append_Right_Aligned(std::string& out, std::int64_t value, int width);

}  // namespace qx::imp
