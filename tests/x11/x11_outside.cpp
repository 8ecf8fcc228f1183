#include "x11/x11_outside.h"

#include "platform/text/codepage.h"

#include <X11/keysym.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace qxtest {

namespace {

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

bool OutsideDesk::start_desktop(std::string& error)
{
    if (!session.start_server(error) || !session.start_window_manager(error))
        return false;
    std::ofstream(session.installation().program_folder() + "/TechPref.ini", std::ios::binary)
        << file_text(std::string(QX_TEST_SOURCE_DIR) + "/data/program/TechPref.ini");
    return true;
}

bool OutsideDesk::start_program(const Outside& outside, const Typist& typist,
                                const std::vector<std::string>& glossaries, const std::string& current,
                                std::string& error)
{
    outside_ = &outside;
    typist_ = &typist;
    if (outside.argv.empty())
        session.main_pref("Usage", "Start QX Lower", "N");
    return session.start_quillex(glossaries, current, error) && start_outside(error);
}

bool OutsideDesk::start_alone(const Outside& outside, const Typist& typist, std::string& error)
{
    outside_ = &outside;
    typist_ = &typist;
    alone_ = true;
    return start_outside(error);
}

bool OutsideDesk::start_outside(std::string& error)
{
    const Outside& outside = *outside_;
    const TempDir& dir = session.installation().dir();
    path_ = dir.write("bookkeeper.txt", "");
    if (outside.argv.empty()) {
        window_ = session.quillex_window();
        if (!open_in_editor(error))
            return false;
    } else {
        const std::string page = dir.write(
            "page.html", "<!doctype html><title>Notes</title><body style=\"margin:0\"><textarea autofocus "
                         "style=\"width:100vw;height:100vh;box-sizing:border-box\"></textarea>");
        for (const auto& [file, text] : outside.settings)
            dir.write(std::string(outside.name) + "/" + file, text);
        std::vector<std::string> argv;
        for (std::string a : outside.argv) {
            for (const auto& [name, value] :
                 {std::pair<std::string, std::string>{"FILE", path_}, {"DIR", dir.file(std::string(outside.name))},
                  {"PAGE", "file://" + page}}) {
                if (const auto at = a.find(name); at != std::string::npos) {
                    a.replace(at, name.size(), value);
                    break;  // a path put in is never looked into
                }
            }
            argv.push_back(a);
        }
        if (!session.start_outside(argv, outside.window_class, window_, error) || !session.activate(window_, error))
            return false;
    }
    if (outside.read == ReadBack::clipboard || outside.read == ReadBack::word_processor) {
        // The text area has the focus once the page has loaded, the document once it is open: a key typed there
        // comes back.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::string text;
        const std::size_t mark = session.quillex_mark();
        std::size_t backspaces = 0;
        while (text != "x" && std::chrono::steady_clock::now() < deadline) {
            session.press(XK_x);
            text = read_back("x", std::chrono::seconds(2));
            session.press(XK_BackSpace);
            ++backspaces;
            if (text != "x")
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        // (An empty text area copies nothing: the clipboard keeps the "x".)
        if (text != "x") {
            error = std::string(outside.name) + " never took a key";
            return false;
        }
        // The BackSpace is grabbed by quillex until it has read it: a person's first key on a keyboard of their
        // own would overtake it. (An empty text area copies nothing, so only quillex's answer says it went.)
        session.wait_output_over(mark, backspaces);
        if (outside.read == ReadBack::word_processor && read_back("", std::chrono::seconds(20)) != "") {
            error = std::string(outside.name) + " kept the x";
            return false;
        }
    }
    if (typist_->person && !session.add_person(window_, error))
        return false;
    return true;
}

void OutsideDesk::type(const std::string& text)
{
    typed_mark_ = alone_ ? 0 : session.quillex_mark();
    typed_returns_ = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    session.type_paced(typist_->person, text, typist_->pace_ms, typist_->rollover, typist_->spread_ms);
}

bool OutsideDesk::wait_output_over(std::chrono::seconds limit)
{
    if (alone_)
        return true;
    return session.wait_output_over(typed_mark_, typed_returns_, limit);
}

// The tool bar's Open button, the file's path typed into the open dialog in one burst (its doubled and repeated
// letters share their server time), and the editor in front again, as empty as the file.
bool OutsideDesk::open_in_editor(std::string& error)
{
    // On a loaded machine a click that comes before the tool bar can take it is lost: clicked again (the dialog is
    // modal, so a click that arrives once it is up goes nowhere).
    bool up = false;
    for (int click = 0; click < 4 && !up; ++click) {
        session.click_at(window_, 49, 43);
        up = session.wait_active_titled("Select a Text file", std::chrono::seconds(15));
    }
    if (!up) {
        error = "no open dialog came up:\n" + session.quillex_output();
        return false;
    }
    session.type(path_ + "\n");
    if (!session.wait_active(window_)) {
        error = "the editor never came back after the open dialog:\n" + session.quillex_output();
        return false;
    }
    return true;
}

// quillex's editor saves a text file in the encoding and line ends it was opened with: the empty file the test
// lays out is UTF-8 text, so it comes back as UTF-8 (any CR LF is folded all the same).
std::string OutsideDesk::saved_text() const
{
    std::string t = file_text(path_);
    if (outside_->read == ReadBack::word_processor) {
        if (t.rfind("\xEF\xBB\xBF", 0) == 0)
            t.erase(0, 3);
        if (!t.empty() && t.back() == '\n')
            t.pop_back();
        return t;
    }
    if (outside_->read != ReadBack::own_editor)
        return t;
    for (std::size_t at; (at = t.find("\r\n")) != std::string::npos;)
        t.erase(at, 1);
    return t;
}

std::string OutsideDesk::read_back(const std::string& expected, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    if (outside_->read == ReadBack::clipboard) {
        // Everything copied, then the caret back at the end (the selection would be typed over).
        std::string text;
        do {
            session.press(XK_a, {XK_Control_L});
            session.press(XK_c, {XK_Control_L});
            text = session.clipboard_text(std::chrono::seconds(5));
            session.press(XK_End, {XK_Control_L});
        } while (text != expected && std::chrono::steady_clock::now() < deadline &&
                 (std::this_thread::sleep_for(std::chrono::milliseconds(300)), true));
        return text;
    }
    // Editors write a new file and move it over the old one; `cat` appends: each change in the folder looks again.
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, path_.substr(0, path_.rfind('/')).c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_MODIFY);
    if (outside_->read != ReadBack::terminal_file)
        session.press(XK_s, {XK_Control_L});
    std::string text;
    while ((text = saved_text()) != expected && std::chrono::steady_clock::now() < deadline) {
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 500) > 0) {
            char events[4096];
            [[maybe_unused]] const ssize_t n = ::read(watch, events, sizeof events);
        }
    }
    ::close(watch);
    return text;
}

std::string OutsideDesk::finish(const std::string& expected)
{
    if (outside_->read != ReadBack::terminal_file)
        return read_back(expected);
    session.press(XK_d, {XK_Control_L});
    session.wait_outside_exit();
    return file_text(path_);
}

std::string differing_lines(const std::string& expected, const std::string& got)
{
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::stringstream s(text);
        for (std::string line; std::getline(s, line);)
            out.push_back(line);
        return out;
    };
    const auto e = lines(expected), g = lines(got);
    std::string out;
    int shown = 0;
    for (std::size_t i = 0; i < std::max(e.size(), g.size()) && shown < 6; ++i) {
        const std::string a = i < e.size() ? e[i] : "(none)", b = i < g.size() ? g[i] : "(none)";
        if (a == b)
            continue;
        auto cut = [](const std::string& s) { return s.size() > 160 ? s.substr(0, 70) + " ... " + s.substr(s.size() - 70) : s; };
        out += "line " + std::to_string(i + 1) + ":\n  expected: " + cut(a) + "\n  got:      " + cut(b) + "\n";
        ++shown;
    }
    return out;
}

}  // namespace qxtest
