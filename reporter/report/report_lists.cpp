/*
 * Packs a list of strings into one settings value and reads it back. Join_List quotes only the
 * items that would otherwise be misread, so plain lists stay readable. Split_List tries the
 * enclosed form at a leading quote and falls back to plain text up to the next separator.
 */
#include "reporter/report/report_lists.h"

namespace qx {

void Join_List(const std::vector<std::string>& items, char separator, std::string& text)
{
    text.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += separator;
        const std::string& item = items[i];
        // Example with '|': the item a|b is written "a|b", and an item "x becomes """x"; a quote
        // further inside an item is left alone.
        if (item.find(separator) == std::string::npos && (item.empty() || item.front() != '"')) {
            text += item;
            continue;
        }
        text += '"';
        for (char c : item) {
            if (c == '"')
                text += '"';
            text += c;
        }
        text += '"';
    }
}

std::string Join_List(const std::vector<std::string>& items, char separator)
{
    std::string text;
    Join_List(items, separator, text);
    return text;
}

namespace {

// An enclosed item starting at `start` (a double quote): its text and the position after its closing quote,
// or false when the quotes do not close right before a separator or the end.
bool read_enclosed(std::string_view text, std::size_t start, char separator, std::string& item, std::size_t& after)
{
    item.clear();
    std::size_t i = start + 1;
    while (i < text.size()) {
        if (text[i] == '"') {
            // Tested before the closing check so that a doubled quote is never taken as the end.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                item += '"';
                i += 2;
                continue;
            }
            if (i + 1 == text.size() || text[i + 1] == separator) {
                after = i + 1;
                return true;
            }
            // A quote followed by neither the separator nor the end means the item was not
            // enclosed; the caller rereads it as plain text from its start.
            return false;
        }
        item += text[i++];
    }
    return false;
}

}  // namespace

void Split_List(std::string_view text, char separator, std::vector<std::string>& items)
{
    items.clear();
    if (text.empty())
        return;
    std::size_t start = 0;
    while (true) {
        std::string item;
        std::size_t after = 0;
        if (start < text.size() && text[start] == '"' && read_enclosed(text, start, separator, item, after)) {
            items.push_back(std::move(item));
        } else {
            after = text.find(separator, start);
            if (after == std::string_view::npos)
                after = text.size();
            items.emplace_back(text.substr(start, after - start));
        }
        // A trailing separator gets one more pass: "a|" gives a and an empty item.
        if (after >= text.size())
            return;
        start = after + 1;  // past the separator
    }
}

std::vector<std::string> Split_List(std::string_view text, char separator)
{
    std::vector<std::string> items;
    Split_List(text, separator, items);
    return items;
}

}  // namespace qx
