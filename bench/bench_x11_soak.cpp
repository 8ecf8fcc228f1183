// Soaks on a real X11 desktop of the program's own (Xvfb and openbox), per family of client: a GTK 3 editor
// (geany), terminals (xfce4-terminal, xterm), a word processor (LibreOffice Writer) and quillex's own full-screen
// editor. Each soak types about 3,000 keys at
// a person's pace with 150 short forms drawn at random from a glossary of 20 entries, reads the client's text
// back and compares it with what the person meant, short form by short form: how many expansions were attempted
// and how many came out exactly; how many were left as typed, took a wrong capital or were garbled; how many
// typed words were lost or changed.
//
// Not a test: it measures how often the whole road works (and takes about four minutes a soak).
//   build/bench/bench_x11_soak [--rounds N] [--clients geany,terminal,editor,xterm,writer]
//                              [--typists person,plain,xtest] [--keys 3000] [--expansions 150] [--seed N]
//                              [--stress yes]
// With --stress every processor is kept busy beside the soaks (one spinning process each, ended with them), as
// a machine that builds while its person types.
// Every soak of a round has its own seed; the figure printed last is the one the README quotes.
// With QX_TEST_X11_TRACE=2 quillex traces every key and what it decided: a soak whose text differs keeps that
// trace in bench_x11_soak-<client>-<typist>-<seed>.trace of the working folder, beside the point where the
// client's text first differs.
#include "x11/x11_outside.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using qxtest::Outside;
using qxtest::Typist;

// Twenty entries of a clinic's and an office's glossary: short, long, with capitals, with punctuation, some
// ending a sentence (the word after them takes a capital); longer than 64 characters goes to an editor pasted.
const std::vector<std::pair<std::string, std::string>> kGlossary = {
    {"pt", "the patient"},
    {"bp", "blood pressure"},
    {"hx", "history"},
    {"dx", "diagnosis"},
    {"tx", "treatment"},
    {"fu", "follow-up in two weeks."},
    {"nad", "no abnormality detected"},
    {"sob", "shortness of breath"},
    {"ds", "Discharge summary: admitted for observation, discharged home in good condition."},
    {"vt", "vertebrae"},
    {"ty", "thank you"},
    {"brb", "be right back"},
    {"sy", "see you tomorrow"},
    {"pls", "please"},
    {"asap", "as soon as possible"},
    {"fyi", "for your information"},
    {"ooo", "out of the office until Monday."},
    {"eg", "for example"},
    {"adr", "Loomcraft Ltd, 12 High Street, Bristol"},
    {"rgd", "Kind regards, the reception desk of the Northside practice."},
};

const char* const kWords[] = {"the",    "letter", "of",     "june",   "reached", "us",    "today", "and",
                              "we",     "looked", "into",   "it",     "at",      "once",  "so",    "please",
                              "write",  "again",  "review", "notes",  "after",   "visit", "with",  "family",
                              "clinic", "report", "check",  "result", "monday",  "kept",  "under", "watch"};

// One item of a line: a typed word or a short form and its expansion.
struct Item {
    std::string typed;     // what the person types (a short form with its marker)
    std::string expected;  // what the client should hold for it
    bool expansion = false;
    std::string short_form;
};

struct Tally {
    int attempted = 0, exact = 0, left_as_typed = 0, wrong_capital = 0, garbled = 0;
    int words = 0, words_exact = 0;
    void add(const Tally& t)
    {
        attempted += t.attempted;
        exact += t.exact;
        left_as_typed += t.left_as_typed;
        wrong_capital += t.wrong_capital;
        garbled += t.garbled;
        words += t.words;
        words_exact += t.words_exact;
    }
};

std::string capitalised(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

bool same_but_case(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The lines of a soak: about `keys` keys with `expansions` short forms among the words, a Return after every
// twelve items or so (never right after an expansion), sentences ended now and then. Each line's first word and
// each word after a sentence's end take a capital.
std::vector<std::vector<Item>> make_soak(std::mt19937& random, int keys, int expansions)
{
    std::vector<std::vector<Item>> lines;
    int typed_keys = 0, made = 0;
    while (typed_keys < keys || made < expansions) {
        std::vector<Item> line;
        bool capital = true;
        const int length = 8 + static_cast<int>(random() % 8);
        for (int i = 0; i < length; ++i) {
            Item item;
            const bool last = i == length - 1;
            // Expansions spread evenly over the keys.
            const bool expand = !last && made < expansions && typed_keys * expansions >= made * keys;
            if (expand) {
                const auto& [s, e] = kGlossary[random() % kGlossary.size()];
                item.expansion = true;
                item.short_form = s;
                item.typed = s + ";";
                item.expected = capital ? capitalised(e) : e;
                capital = e.back() == '.';
                ++made;
            } else {
                std::string w = kWords[random() % std::size(kWords)];
                const bool stop = !last && random() % 7 == 0;
                item.typed = w + (stop ? "." : "");
                item.expected = (capital ? capitalised(w) : w) + (stop ? "." : "");
                capital = stop;
            }
            typed_keys += static_cast<int>(item.typed.size()) + 1;
            line.push_back(item);
        }
        lines.push_back(line);
    }
    return lines;
}

// The separator the client should hold after an item (none after the line's last): the space the person typed,
// which takes the automatic ones back (two after an expansion that ends a sentence).
std::string after(const Item&)
{
    return " ";
}

// Walks the client's line item by item: an item found in its place counts as exact; one found further on is
// garbled (what lay between was someone else's); an expansion whose short form stands in its place was left
// as typed.
Tally judge_line(const std::vector<Item>& line, const std::string& got)
{
    Tally t;
    std::size_t at = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Item& item = line[i];
        const std::string want = item.expected + (i + 1 < line.size() ? after(item) : "");
        const std::string here = got.substr(std::min(at, got.size()), want.size());
        if (item.expansion)
            ++t.attempted;
        else
            ++t.words;
        if (here == want) {
            item.expansion ? ++t.exact : ++t.words_exact;
            at += want.size();
            continue;
        }
        if (item.expansion && same_but_case(here, want)) {
            ++t.wrong_capital;
            at += want.size();
            continue;
        }
        if (item.expansion && got.compare(std::min(at, got.size()), item.short_form.size(), item.short_form) == 0) {
            ++t.left_as_typed;
        } else if (item.expansion) {
            ++t.garbled;
        }
        const auto found = got.find(item.expected, at);
        at = found == std::string::npos ? at : found + want.size();
    }
    return t;
}

struct Client {
    const char* key;
    const Outside* outside;
};

struct PersonKind {
    const char* key;
    Typist typist;
};

bool soak(const Client& client, const PersonKind& kind, unsigned seed, int keys, int expansions, Tally& tally)
{
    qxtest::OutsideDesk desk;
    std::string error;
    if (!desk.start_desktop(error)) {
        std::fprintf(stderr, "%s: %s\n", client.key, error.c_str());
        return false;
    }
    const std::string general = desk.session.write_glossary("General", kGlossary);
    if (!desk.start_program(*client.outside, kind.typist, {general}, "General", error)) {
        std::fprintf(stderr, "%s: %s\n", client.key, error.c_str());
        return false;
    }
    const char* trace = std::getenv("QX_TEST_X11_TRACE");
    const bool tracing = trace && std::strcmp(trace, "2") == 0;
    std::mt19937 random(seed);
    const auto lines = make_soak(random, keys, expansions);
    // A first line typed as it stands: the program cannot know that a window it has just met is at the start of
    // a line, and the next line's first word takes its capital after the Return.
    desk.type("Soak\n");
    std::string expected = "Soak\n";
    for (const auto& line : lines) {
        std::string typed;
        for (std::size_t i = 0; i < line.size(); ++i) {
            typed += line[i].typed + (i + 1 < line.size() ? " " : "\n");
            expected += line[i].expected + (i + 1 < line.size() ? after(line[i]) : "\n");
        }
        desk.type(typed);
        if (tracing)
            desk.session.quillex_output();  // a full pipe would hold quillex up in its write
    }
    const bool released = desk.session.wait_no_key_down(std::chrono::seconds(30));
    const bool free = desk.session.keyboard_grabbable();
    const std::string got = desk.finish(expected);
    std::vector<std::string> got_lines;
    std::stringstream s(got);
    for (std::string l; std::getline(s, l);)
        got_lines.push_back(l);
    if (!got_lines.empty())
        got_lines.erase(got_lines.begin());  // the first line
    for (std::size_t i = 0; i < lines.size(); ++i)
        tally.add(judge_line(lines[i], i < got_lines.size() ? got_lines[i] : std::string()));
    if (got != expected) {
        std::size_t first = 0;
        while (first < got.size() && first < expected.size() && got[first] == expected[first])
            ++first;
        const std::size_t from = first > 40 ? first - 40 : 0;
        std::fprintf(stderr, "%s, %s, seed %u: differs from character %zu on\n  expected: ...%s\n  got:      ...%s\n%s",
                     client.outside->name, kind.typist.name, seed, first, expected.substr(from, 80).c_str(),
                     got.substr(from, 80).c_str(), qxtest::differing_lines(expected, got).c_str());
        if (tracing) {
            desk.session.quillex_output();
            const std::string name = std::string("bench_x11_soak-") + client.key + "-" + kind.key + "-" +
                                     std::to_string(seed) + ".trace";
            std::ofstream out(name, std::ios::binary);
            for (const std::string& line : desk.session.quillex_lines())
                out << line << '\n';
            std::fprintf(stderr, "quillex's trace: %s\n", name.c_str());
        }
    }
    if (!released || !free)
        std::fprintf(stderr, "%s, %s: %s\n", client.outside->name, kind.typist.name,
                     !released ? ("a key was left down: " + desk.session.keys_down()).c_str()
                               : "the keyboard was held past the output");
    return true;
}

// One spinning process per processor, each ended (by its own id) when the soaks are over.
class Stress {
public:
    void start()
    {
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                volatile unsigned long n = 0;
                for (;;)
                    n = n + 1;
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~Stress()
    {
        for (pid_t pid : pids_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

private:
    std::vector<pid_t> pids_;
};

std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> out;
    std::stringstream s(list);
    for (std::string item; std::getline(s, item, ',');)
        out.push_back(item);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 1, keys = 3000, expansions = 150;
    unsigned first_seed = 1;
    std::string clients = "geany,terminal,editor", typists = "person,plain,xtest";
    bool stress = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--clients"))
            clients = argv[i + 1];
        else if (!std::strcmp(argv[i], "--typists"))
            typists = argv[i + 1];
        else if (!std::strcmp(argv[i], "--keys"))
            keys = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--expansions"))
            expansions = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed"))
            first_seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--stress"))
            stress = !std::strcmp(argv[i + 1], "yes");
    }
    Stress load;
    if (stress)
        load.start();
    // A person types 40 to 100 ms a key: with rollover on their own keyboard, or key by key; or an auto-typer
    // at the same pace through the server's own XTEST keyboard.
    const Client kClients[] = {{"geany", &qxtest::kGeany},   {"terminal", &qxtest::kXfceTerminal},
                               {"editor", &qxtest::kEditor}, {"xterm", &qxtest::kXterm},
                               {"writer", &qxtest::kWriter}};
    const PersonKind kKinds[] = {{"person", {"PersonRollover", true, 40, true, 60}},
                                 {"plain", {"PersonKeyByKey", true, 40, false, 60}},
                                 {"xtest", {"XtestPersonPace", false, 40, false, 60}}};
    std::map<std::string, Tally> by_pair;
    Tally all;
    unsigned seed = first_seed;
    for (int round = 0; round < rounds; ++round) {
        for (const Client& c : kClients) {
            bool client_wanted = false;
            for (const std::string& name : split(clients))
                client_wanted = client_wanted || name == c.key;
            if (!client_wanted)
                continue;
            for (const PersonKind& k : kKinds) {
                bool wanted = false;
                for (const std::string& t : split(typists))
                    wanted = wanted || t == k.key;
                if (!wanted)
                    continue;
                Tally t;
                if (!soak(c, k, seed++, keys, expansions, t))
                    return 1;
                by_pair[std::string(c.outside->name) + ", " + k.typist.name].add(t);
                all.add(t);
                std::printf("%-32s expansions %3d/%3d exact, %d left as typed, %d wrong capital, %d garbled; "
                            "words %d/%d\n",
                            (std::string(c.outside->name) + ", " + k.typist.name).c_str(), t.exact, t.attempted,
                            t.left_as_typed, t.wrong_capital, t.garbled, t.words_exact, t.words);
                std::fflush(stdout);
            }
        }
    }
    std::printf("\nclient, typist                   expanded exactly / attempted   typed words exact\n");
    for (const auto& [name, t] : by_pair)
        std::printf("%-32s %5d / %5d                   %5d / %5d\n", name.c_str(), t.exact, t.attempted,
                    t.words_exact, t.words);
    std::printf("%-32s %5d / %5d                   %5d / %5d\n", "all", all.exact, all.attempted, all.words_exact,
                all.words);
    return all.exact == all.attempted && all.words_exact == all.words ? 0 : 2;
}
