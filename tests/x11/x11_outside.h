#pragma once
// Programs nobody here wrote, on the X11 session of the test's own, typed into while quillex runs, and their text
// read back as the program holds it: the file an editor saves, the file `cat` writes in a terminal, the clipboard
// a browser's text area copies to, or the file quillex's own full-screen editor saves. Shared by the outside
// tests and the soak benchmark.
#include "x11/x11_session.h"

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace qxtest {

// How a program's text reaches the test.
enum class ReadBack {
    saved_file,     // an editor saves it with Ctrl+S
    terminal_file,  // `cat` in a terminal writes each line as it ends, and ends at Ctrl+D
    own_editor,     // quillex's full-screen editor saves it (in the encoding and line ends it was opened with)
    clipboard,      // a browser's text area: Ctrl+A and Ctrl+C, then the clipboard is read
};

// One program of another maker: how it is started on a file and how its text comes back.
struct Outside {
    const char* name;
    // "FILE" stands for the file's path, "DIR" for a folder of the program's own (its settings), "PAGE" for the
    // address of a page holding one text area. Empty: quillex's own full-screen editor, which opens the file as a
    // person does, through its tool bar's Open button.
    std::vector<std::string> argv;
    const char* window_class;
    ReadBack read;
};

// How the typist types: on which keyboard, at what pace, with rollover or not.
struct Typist {
    const char* name;
    bool person;  // on a keyboard of the person's own (a second master), else the server's own XTEST keyboard
    int pace_ms;
    bool rollover;
    int spread_ms = 0;  // each pause longer by up to this much, at random
};

// Inline, so that the tests' parameter tables, made as the program starts, find them made.
// xterm, a VTE terminal and a GTK 3 editor of each kind (a GtkSourceView one and a Scintilla one), a Qt 5 editor,
// a browser's text area and quillex's own full-screen editor. Each starts with settings of its own, never the
// person's.
inline const Outside kXterm{"Xterm", {"xterm", "-e", "sh", "-c", "exec cat > FILE"}, "XTerm", ReadBack::terminal_file};
inline const Outside kMousepad{"Mousepad", {"mousepad", "--disable-server", "FILE"}, "Mousepad", ReadBack::saved_file};
inline const Outside kFeatherpad{"Featherpad", {"featherpad", "--standalone", "FILE"}, "FeatherPad", ReadBack::saved_file};
inline const Outside kEditor{"QuillexEditor", {}, "", ReadBack::own_editor};
inline const Outside kGeany{"Geany", {"geany", "--new-instance", "--no-plugins", "-c", "DIR", "FILE"}, "Geany",
                     ReadBack::saved_file};
inline const Outside kXfceTerminal{"XfceTerminal",
                            {"xfce4-terminal", "--disable-server", "--hide-menubar", "-x", "sh", "-c", "exec cat > FILE"},
                            "Xfce4-terminal",
                            ReadBack::terminal_file};
inline const Outside kChromium{"Chromium",
                        {"chromium", "--no-sandbox", "--no-first-run", "--disable-gpu", "--user-data-dir=DIR",
                         "--app=PAGE"},
                        "Chromium",
                        ReadBack::clipboard};

inline const Typist kXtest20{"Xtest20ms", false, 20, false};
inline const Typist kXtest80{"Xtest80ms", false, 80, false};
inline const Typist kPerson{"PersonRollover", true, 60, true};
inline const Typist kBurst{"XtestBurst", false, 5, false, 10};

// Test names and failure messages name the program and the typist.
inline void PrintTo(const Outside& outside, std::ostream* out) { *out << outside.name; }
inline void PrintTo(const Typist& typist, std::ostream* out) { *out << typist.name; }

class OutsideDesk {
public:
    // The server and the window manager, with the delivery settings the installation ships (TechPref.ini, the
    // terminals' among them); settings may be added before `start_program`.
    bool start_desktop(std::string& error);
    // quillex with the glossaries given, then the program in front (and the person's keyboard, for a person).
    bool start_program(const Outside& outside, const Typist& typist, const std::vector<std::string>& glossaries,
                       const std::string& current, std::string& error);
    // Types as the typist does.
    void type(const std::string& text);
    // Waits until quillex has read what `type` typed last and its output is over: only then is the keyboard
    // looked at, or the text read back (a key of the output landing after the read-back's select-all would type
    // over the whole text). False at the limit.
    bool wait_output_over(std::chrono::seconds limit = std::chrono::seconds(60));
    // The program's whole text as it holds it, once it is `expected` or the limit has passed.
    std::string read_back(const std::string& expected, std::chrono::seconds limit = std::chrono::seconds(60));
    // The last look: a terminal's `cat` is ended (Ctrl+D) first.
    std::string finish(const std::string& expected);

    X11Session session;
    const Outside& outside() const { return *outside_; }
    const Typist& typist() const { return *typist_; }

private:
    bool open_in_editor(std::string& error);
    std::string saved_text() const;

    const Outside* outside_ = nullptr;
    const Typist* typist_ = nullptr;
    std::string path_;
    unsigned long window_ = 0;
    std::size_t typed_mark_ = 0;   // quillex's lines before the last `type`
    std::size_t typed_returns_ = 0;  // the Returns it typed, each a press of a hot key of quillex's
};

// The cases' expected lines against the program's, the first lines that differ (for failure messages).
std::string differing_lines(const std::string& expected, const std::string& got);

}  // namespace qxtest
