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
    // A word processor saves it as text with Ctrl+S: a byte-order mark first, a line end after every paragraph
    // (the last, empty one too).
    word_processor,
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
    // Files of its settings folder ("DIR"), written before it starts: its path below the folder, its text.
    std::vector<std::pair<std::string, std::string>> settings = {};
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

// LibreOffice Writer on a text file, with a profile of its own in which nothing changes what is typed: neither
// AutoCorrect while typing (capitals, quotes, dashes, replacements) nor word completion; no tip of the day and
// no question about the text format at Ctrl+S. Its own program, not the shell script and splash in front of it,
// so that the test's end ends it; a first start that only makes the profile (on a new one the program ends at
// once and asks to be started again).
inline const Outside kWriter{
    "Writer",
    {"sh", "-c", "\"$0\" --terminate_after_init \"$@\"; exec \"$0\" \"$@\"",
     "/usr/lib/libreoffice/program/soffice.bin", "--writer", "--norestore", "--nologo",
     "-env:UserInstallation=file://DIR", "FILE"},
    "libreoffice-writer",
    ReadBack::word_processor,
    {{"user/registrymodifications.xcu",
      R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Writer/AutoFunction/Format/ByInput"><prop oor:name="Enable" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Writer/AutoFunction/Completion"><prop oor:name="Enable" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="WarnAlienFormat" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupInstCompleted" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Recovery/AutoSave"><prop oor:name="Enabled" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)"}}};
// Firefox (Gecko) on a page with one text area, with a profile of its own that opens no page of its own.
inline const Outside kFirefox{"Firefox",
                              {"firefox-esr", "--no-remote", "--new-instance", "--profile", "DIR", "PAGE"},
                              "firefox-esr",
                              ReadBack::clipboard,
                              {{"user.js", R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.translations.automaticallyPopup", false);
)"}}};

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
    // The program in front with no quillex at all: what it makes of the typist's keys by itself.
    bool start_alone(const Outside& outside, const Typist& typist, std::string& error);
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
    bool start_outside(std::string& error);
    std::string saved_text() const;

    const Outside* outside_ = nullptr;
    const Typist* typist_ = nullptr;
    std::string path_;
    unsigned long window_ = 0;
    std::size_t typed_mark_ = 0;   // quillex's lines before the last `type`
    std::size_t typed_returns_ = 0;  // the Returns it typed, each a press of a hot key of quillex's
    bool alone_ = false;             // no quillex runs
};

// The cases' expected lines against the program's, the first lines that differ (for failure messages).
std::string differing_lines(const std::string& expected, const std::string& got);

}  // namespace qxtest
