/*
 * Builds a one-value query, hands it to the installed backend or else to the scripted queue, and
 * copies the value back only when the query ends confirmed. Input_Query_Layout gives the dialog's
 * positions from the font's size.
 */
#include "importer/program/input_query_box.h"

namespace qx::imp {

namespace {

InputQueryBackend& backend()
{
    static InputQueryBackend installed;
    return installed;
}

std::string cut(const std::string& text, int max_length)
{
    // A length of zero or less means no limit; "abcdef" with 3 gives "abc".
    return max_length > 0 ? text.substr(0, static_cast<std::size_t>(max_length)) : text;
}

}  // namespace

InputQueryLayout Input_Query_Layout(int x, int y)
{
    InputQueryLayout l;
    // Widths count quarters of x, heights eighths of y, truncated: x = 8, y = 16 gives a 360 by
    // 126 client, and OK at (76, 82), 100 by 28.
    l.client_width = 180 * x / 4;
    l.client_height = 63 * y / 8;
    l.label = {8 * x / 4, 8 * y / 8, 0, 0};
    l.edit = {8 * x / 4, 19 * y / 8, 164 * x / 4, 0};
    const int button_width = 50 * x / 4;
    const int button_height = 14 * y / 8;
    const int button_top = 41 * y / 8;
    l.ok = {38 * x / 4, button_top, button_width, button_height};
    l.cancel = {92 * x / 4, button_top, button_width, button_height};
    return l;
}

InputQuery::InputQuery(std::string caption, std::string prompt, std::string value, int max_length)
    : caption_(std::move(caption)), prompt_(std::move(prompt)), initial_(cut(value, max_length)),
      max_length_(max_length)
{
}

void InputQuery::Confirm(const std::string& text)
{
    value_ = cut(text, max_length_);
    confirmed_ = true;
}

void ScriptedInputQueries::reset()
{
    answers_.clear();
    calls_.clear();
}

void ScriptedInputQueries::answer(InputQuery& query)
{
    // Each query is recorded before it is answered; a queued nullopt cancels and is consumed,
    // while an empty queue cancels and consumes nothing.
    calls_.push_back(query);
    if (answers_.empty() || !answers_.front()) {
        query.Cancel();
    } else {
        query.Confirm(*answers_.front());
    }
    if (!answers_.empty())
        answers_.erase(answers_.begin());
}

ScriptedInputQueries& scripted_input_queries()
{
    static ScriptedInputQueries scripted;
    return scripted;
}

void set_input_query_backend(InputQueryBackend b)
{
    backend() = std::move(b);
}

bool Input_Query_Box(const std::string& caption, const std::string& prompt, std::string* value, int max_length)
{
    if (caption.empty() || prompt.empty() || !value)
        return false;
    InputQuery query(caption, prompt, *value, max_length);
    // An installed backend wins; an empty one falls back to the script.
    if (backend())
        backend()(query);
    else
        scripted_input_queries().answer(query);
    // *value is left untouched unless the query ended confirmed.
    if (!query.confirmed())
        return false;
    *value = query.value();
    return true;
}

}  // namespace qx::imp
