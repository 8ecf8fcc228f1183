#pragma once
// The Importer's dialog for one value (a percentage, a minimum word length): the plain part that callers and
// tests drive, and the routine that shows it through the installed backend.
//
// Contract:
// - `Input_Query_Box(caption, prompt, value, max_length)`: without caption, prompt or value (null) nothing is
//   shown and the result is false. Otherwise the dialog shows the value for editing (at most `max_length`
//   characters); OK copies the edited text into *value and gives true; Cancel leaves *value alone.
// - The layout is in dialog units of the owner's font (X the average character width, Y its height; see
//   `Input_Query_Layout`); the dialog is centred on its owner.
// - The default backend is scripted: it records each query and answers from a queue (a text: OK with that
//   text; nullopt, or nothing queued: Cancel). The Importer installs the Qt dialog (importer/qt/).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx::imp {

struct QueryRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct InputQueryLayout {
    int client_width = 0;
    int client_height = 0;
    QueryRect label;   // position only: the label takes the size of its text
    QueryRect edit;    // no height: the edit box takes the height of its font
    QueryRect ok;
    QueryRect cancel;
};

// The layout for a font whose average character width is `x` and whose height is `y` pixels.
InputQueryLayout Input_Query_Layout(int x, int y);

class InputQuery {
public:
    InputQuery(std::string caption, std::string prompt, std::string value, int max_length);

    const std::string& caption() const { return caption_; }
    const std::string& prompt() const { return prompt_; }
    // The text shown for editing (cut to the maximum length).
    const std::string& initial_text() const { return initial_; }
    int max_length() const { return max_length_; }

    // OK with the edited text (cut to the maximum length), or Cancel.
    void Confirm(const std::string& text);
    void Cancel() { confirmed_ = false; }
    bool confirmed() const { return confirmed_; }
    const std::string& value() const { return value_; }

private:
    std::string caption_;
    std::string prompt_;
    std::string initial_;
    int max_length_;
    bool confirmed_ = false;
    std::string value_;
};

// Shows the query and leaves it confirmed (with its value) or not.
using InputQueryBackend = std::function<void(InputQuery&)>;
// An empty backend goes back to the scripted one.
void set_input_query_backend(InputQueryBackend backend);

class ScriptedInputQueries {
public:
    void push_answer(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }
    const std::vector<InputQuery>& calls() const { return calls_; }
    void reset();
    void answer(InputQuery& query);

private:
    std::vector<std::optional<std::string>> answers_;
    std::vector<InputQuery> calls_;
};
ScriptedInputQueries& scripted_input_queries();

bool Input_Query_Box(const std::string& caption, const std::string& prompt, std::string* value, int max_length);

}  // namespace qx::imp
