// The message API: another process finds the API window, writes its texts into the shared area, sends its
// messages and reads the answers back; the messages' effects on the glossaries, the link and the line count;
// the refusals without the area and the bounds of its fields; the modes that keep other users out.
#include "support/api_client_run.h"
#include "engine/keys/key_road_fixture.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_pool.h"
#include "core/strings/string_table.h"
#include "engine/client/message_api.h"
#include "platform/desktop/simulated_client.h"
#include "platform/dialogs/message_box.h"
#include "platform/ipc/shared_memory.h"
#include "platform/settings/profile.h"
#include "platform/window/remote_window.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

using ClientRun = qxtest::ApiClientRun;

// Returns only the permission bits, without following a final symbolic link, or 0 when lstat
// fails, so a removed socket reads as 0.
mode_t mode_of(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class MessageApi : public KeyRoadTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first because main_, pump() and the engine services used below
        // come from it.
        KeyRoadTest::SetUp();
        ::chmod(runtime_.str().c_str(), 0700);
        // Scripted boxes, the active list and the open pool are reset so that call lists, counts
        // and positions start from nothing in every test.
        plat::scripted_message_boxes().reset();
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
        qx::installation().Glossary_Folder = dir_.file("Glossary");
        std::filesystem::create_directories(dir_.file("Glossary"));
        // The area's name carries the test name and the process id, so separate tests and separate
        // runs never open each other's area.
        map_ = std::string("QxApiTest.") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
               std::to_string(getpid());
        // After the server exists with its area open, the fixture maps the same area a second time
        // by name and size; the tests read and write the server's fields through this mapping.
        server_ = qx::Create_API_Server(main_, map_);
        ASSERT_NE(server_, 0u);
        ASSERT_TRUE(qx::API_Map_Open());
        area_ = plat::SharedMemory::open(map_, qx::kApiMapSize);
        ASSERT_TRUE(area_);
    }

    void TearDown() override
    {
        // The fixture's own mapping is released first, then the server and the glossary state, and
        // the base fixture last, the reverse of SetUp.
        area_.reset();
        qx::reset_message_api();
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        KeyRoadTest::TearDown();
    }

    std::string glossary(const std::string& name, const std::string& entries)
    {
        // Writes a glossary file with one tab-separated abbreviation and expansion per line and
        // returns its path, which the tests pass to the open calls and messages.
        return dir_.write("Glossary/" + name, "[Phrases]\r\n" + entries);
    }

    // Runs the separate API client process against this test's area. Each step triple is write,
    // send or read, and the result holds the exit code plus one output line per send or read.
    ClientRun run_client(const Lines& steps) { return qxtest::run_api_client(map_, steps); }

    void put(std::size_t offset, const std::string& text)
    {
        // Copies the text together with its terminating zero; the caller keeps it within the
        // field.
        std::memcpy(area_->data() + offset, text.c_str(), text.size() + 1);
    }

    std::string at(std::size_t offset) const
    {
        const char* p = reinterpret_cast<const char*>(area_->data() + offset);
        // The read stops at kPathWidth bytes, so a field without a terminator does not run into
        // the next one.
        return std::string(p, strnlen(p, qx::api_field::kPathWidth));
    }

    plat::LResult send(plat::MessageId message, plat::LParam lparam = 0)
    {
        // Sends synchronously with wParam 0; lParam carries the message's number or window handle,
        // and the handler's result is returned.
        return plat::send_message(server_, message, 0, lparam);
    }

    std::string activate_linking(const std::string& exe) const
    {
        // "###" is returned when the key is absent, which tells a refusal that wrote nothing apart
        // from a stored "0".
        return plat::get_profile_string(qx::installation().UserPref_Ini, exe, "ActivateLinking", "###");
    }

    qxtest::TempDir runtime_;
    // XDG_RUNTIME_DIR points at a private temporary directory for the test's lifetime, so the
    // runtime files that OnlyTheUser inspects live there.
    qxtest::ScopedEnv xdg_runtime_{"XDG_RUNTIME_DIR", runtime_.str()};
    std::string map_;
    plat::Hwnd server_ = 0;
    std::unique_ptr<plat::SharedMemory> area_;
};

TEST_F(MessageApi, TheWindowIsHiddenOwnedAndCaptioned)
{
    // The class and caption are what another process looks for. The window is owned by the main
    // window but is never shown.
    EXPECT_EQ(plat::window_class(server_), "QXAPIServerForm");
    EXPECT_EQ(plat::window_text(server_), "QX API Server");
    EXPECT_EQ(plat::window_owner(server_), main_);
    EXPECT_FALSE(plat::is_window_visible(server_));
}

TEST_F(MessageApi, AnotherProcessOpensActivatesAndQueriesGlossaries)
{
    const std::string legal = glossary("legal.glo", "ag\tagreement\r\n");
    const std::string medical = glossary("Medical.glo", "pt\tpatient\r\n");
    const auto off = [](std::size_t offset) { return std::to_string(offset); };
    using namespace qx::api_field;
    // Each send prints its answer and each read prints the field. 0x1990 opens the path field,
    // 0x1995 and 0x1996 fill the short and long name fields, 0x1997 answers the current number,
    // and 0x1992, 0x1993 and 0x1994 activate by short name, by path and by number.
    const ClientRun run = run_client({
        "write", off(kOpenPath), legal, "send", "0x1990", "0",
        "write", off(kOpenPath), medical, "send", "0x1990", "0",
        "write", off(kOpenPath), dir_.file("Glossary/Missing.glo"), "send", "0x1990", "0",
        "send", "0x1995", "0", "read", off(kShortName),
        "send", "0x1996", "0", "read", off(kLongName),
        "send", "0x1997", "0",
        "write", off(kShortName), "Legal", "send", "0x1992", "0", "send", "0x1997", "0",
        "write", off(kLongName), medical, "send", "0x1993", "0", "send", "0x1997", "0",
        "send", "0x1994", "1", "send", "0x1995", "0", "read", off(kShortName),
    });
    ASSERT_EQ(run.exit_code, 0);
    // Numbers are 1-based positions in opening order: Legal is 1 and Medical is 2.
    EXPECT_EQ(run.lines, (Lines{"0", "0", "0",                 // opened two, the missing file did nothing
                                "0", "Medical", "0", medical, "2",  // the last opened is current
                                "0", "1",                      // by short name
                                "0", "2",                      // by path
                                "0", "0", "Legal"}));          // by number
    EXPECT_EQ(qx::Active_Glossary_Count(), 2);
    // The missing file is skipped silently, without a message box.
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(MessageApi, AnotherProcessChangesTheAdvisoryLinesWithinOneToTwenty)
{
    // 21 is refused with a box and the count stays at 6. Then 5 is taken. Then 0 is refused with a
    // second box and the count stays at 5. Every set answers 0.
    const ClientRun run = run_client({"send", "0x198B", "21", "send", "0x198A", "0", "send", "0x198B", "5", "send",
                                      "0x198A", "0", "send", "0x198B", "0", "send", "0x198A", "0"});
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.lines, (Lines{"0", "6", "0", "5", "0", "5"}));
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "All numbers of lines \nmust be between 1 and 20.");
    EXPECT_EQ(boxes[0].caption, "Option - Advisory Options");
    // Only the icon bits of the flags are compared.
    EXPECT_EQ(boxes[0].flags & plat::MB_ICONMASK, plat::MB_ICONEXCLAMATION);
}

// The box is modal: while its sender waits, another program's send is still served.
TEST_F(MessageApi, WhileTheLineCountBoxIsOpenAnotherProgramIsServed)
{
    // show() runs a second client while the outer send is still waiting for its answer. The inner
    // run getting its 6 back shows the server handled it during the box.
    struct ServingBox : plat::MessageBoxBackend {
        std::string map;
        ClientRun inner;
        int shown = 0;
        int show(const plat::MessageBoxCall&) override
        {
            ++shown;
            inner = qxtest::run_api_client(map, {"send", "0x198A", "0"});
            return plat::ID_OK;
        }
    } box;
    box.map = map_;
    plat::set_message_box_backend(&box);
    const ClientRun outer = run_client({"send", "0x198B", "21", "send", "0x198A", "0"});
    // The backend lives on this stack frame, so it is unset before any check and before the test
    // returns.
    plat::set_message_box_backend(nullptr);
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(box.inner.exit_code, 0);
    EXPECT_EQ(box.inner.lines, Lines{"6"});
    EXPECT_EQ(outer.exit_code, 0);
    // The outer client sees 0 for the refused 21, then the unchanged 6.
    EXPECT_EQ(outer.lines, (Lines{"0", "6"}));
}

TEST_F(MessageApi, AnotherProcessLinksAClientAndSwitchesItsLinkingOff)
{
    layout_ = qx::kFullScreenLayout;
    // Linking is off for notepad.exe beforehand, so 0x1971 must both switch it on in the user file
    // and link the client.
    plat::write_profile_string(qx::installation().UserPref_Ini, "notepad.exe", "ActivateLinking", "0");
    plat::SimulatedClient client;
    client.activate();
    pump();

    // The lParam is the client's top window handle, written in decimal.
    ClientRun run = run_client({"send", "0x1971", std::to_string(client.top())});
    ASSERT_EQ(run.exit_code, 0);
    // Without the layouts' windows, the switch to the lower layout is the layout value alone.
    EXPECT_EQ(qx::current_layout(), qx::kLowerLayout);
    EXPECT_EQ(activate_linking("notepad.exe"), "1");
    EXPECT_TRUE(qx::Client_Linked());
    EXPECT_EQ(qx::Linked_Client_Thread(), client.thread());
    EXPECT_EQ(qx::Classify_Key(), qx::kKeyLinkedClient);

    // 0x1972 takes no window: it writes "0" for the linked client's executable, and the link
    // itself remains.
    run = run_client({"send", "0x1972", "0"});
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(activate_linking("notepad.exe"), "0");
    EXPECT_TRUE(qx::Client_Linked()) << "the link stays; its keys pass unexpanded";
    EXPECT_EQ(qx::Classify_Key(), qx::kKeyLinkingOff);
}

TEST_F(MessageApi, LinkingNeedsAnExistingWindowOrAMatchingTitle)
{
    plat::SimulatedClient client;
    client.activate();
    pump();
    struct Case {
        const char* title;
        plat::MessageId message;
        plat::LParam window;
        bool linked;
    };
    // kApiLink with 0 or with a handle that names no window links nothing. kApiLinkByName reads
    // the title field, so an empty or unmatched title links nothing, while "- Notepad" links the
    // simulated client.
    const Case cases[] = {
        {"", qx::kApiLink, 0, false},
        {"", qx::kApiLink, 0x7FFFFF0, false},
        {"", qx::kApiLinkByName, 0, false},
        {"No such window", qx::kApiLinkByName, 0, false},
        {"- Notepad", qx::kApiLinkByName, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.message));
        // Each case starts unlinked and without the user file, so "###" proves that a refused link
        // wrote nothing.
        qx::reset_client_link();
        std::filesystem::remove(qx::installation().UserPref_Ini);
        put(qx::api_field::kLinkTitle, c.title);
        send(c.message, c.window);
        EXPECT_EQ(qx::Client_Linked(), c.linked);
        EXPECT_EQ(activate_linking("notepad.exe"), c.linked ? "1" : "###");
    }
}

// The channel carries 64-bit parameters: a value with bits beyond a window handle or a glossary number names
// neither, rather than the one its low bits happen to spell.
TEST_F(MessageApi, ParametersBeyondAHandleOrANumberNameNothing)
{
    plat::SimulatedClient client;
    client.activate();
    pump();
    ASSERT_TRUE(qx::Open_Glossary(glossary("Legal.glo", "ag\tagreement\r\n")));
    ASSERT_TRUE(qx::Open_Glossary(glossary("Medical.glo", "pt\tpatient\r\n")));
    // Bit 32 is set, which is above any 32-bit handle or glossary number.
    const plat::LParam high = plat::LParam{1} << 32;
    struct Case {
        plat::MessageId message;
        plat::LParam lparam;
        bool linked;
        int current;
    };
    // high | top and -1 link nothing. high | 1 and INT32_MIN activate nothing, so Medical stays
    // current at 2. A plain 1 activates Legal, and a plain top window handle links.
    const Case cases[] = {
        {qx::kApiLink, high | client.top(), false, 2},
        {qx::kApiLink, -plat::LParam{1}, false, 2},
        {qx::kApiActivateNumber, high | 1, false, 2},
        {qx::kApiActivateNumber, plat::LParam{INT32_MIN}, false, 2},
        {qx::kApiActivateNumber, 1, false, 1},
        {qx::kApiLink, client.top(), true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.lparam));
        qx::reset_client_link();
        std::filesystem::remove(qx::installation().UserPref_Ini);
        // Reopening Medical makes it current again at 2, which undoes the previous case's
        // activation of 1.
        ASSERT_TRUE(qx::Open_Glossary(dir_.file("Glossary/Medical.glo")));
        send(c.message, c.lparam);
        EXPECT_EQ(qx::Client_Linked(), c.linked);
        EXPECT_EQ(qx::Current_Glossary_Position(), c.current);
    }
}

TEST_F(MessageApi, MessagesOfTheProgramsWindowsGoThroughTheEngineServices)
{
    auto& s = qx::engine_services();
    auto note = [this](std::string what) { return [this, what] { calls_.push_back(what); }; };
    s.force_close = note("close");
    s.set_lower_layout = note("lower");
    s.set_full_screen = note("full");
    s.alt_equal_entry = note("alt equal");
    s.close_current_glossary = note("close glossary");
    s.reopen_current_glossary = note("reopen glossary");
    s.view_glossary_at_choice = note("view choice");
    s.set_main_topmost = [this](bool on) { calls_.push_back(on ? "topmost" : "not topmost"); };
    s.set_hor_advisory_lines = [this](int n) { calls_.push_back("lines " + std::to_string(n)); };
    struct Case {
        plat::MessageId message;
        plat::LParam lparam;
        int layout;
        const char* call;  // "" for none
    };
    // The layout column is the state set before each send. Each layout message is sent from the
    // other layout, kApiTopMost calls nothing in full-screen layout while kApiNonTop still calls
    // its service there, and 0x1986 reaches no service.
    const Case cases[] = {
        {qx::kApiAskClose, 0, qx::kLowerLayout, "close"},
        {qx::kApiStartState, 0, qx::kLowerLayout, "reset"},
        {qx::kApiLowerLayout, 0, qx::kFullScreenLayout, "lower"},
        {qx::kApiFullScreen, 0, qx::kLowerLayout, "full"},
        {qx::kApiTopMost, 0, qx::kLowerLayout, "topmost"},
        {qx::kApiTopMost, 0, qx::kFullScreenLayout, ""},
        {qx::kApiNonTop, 0, qx::kFullScreenLayout, "not topmost"},
        {qx::kApiSetAdvisoryLines, 20, qx::kLowerLayout, "lines 20"},
        {qx::kApiViewGlossary, 0, qx::kLowerLayout, "view choice"},
        {qx::kApiAltEqualEntry, 0, qx::kLowerLayout, "alt equal"},
        {qx::kApiCloseGlossary, 0, qx::kLowerLayout, "close glossary"},
        {qx::kApiReopenGlossary, 0, qx::kLowerLayout, "reopen glossary"},
        {0x1986, 0, qx::kLowerLayout, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        calls_.clear();
        // layout_ is set before the send because the handlers' effect depends on the current
        // layout.
        layout_ = c.layout;
        send(c.message, c.lparam);
        EXPECT_EQ(calls_, c.call[0] ? Lines{c.call} : Lines{});
    }
}

TEST_F(MessageApi, AnEntryToAddIsTakenFromItsWholeFieldAndNoFurtherThenCleared)
{
    std::vector<std::string> added;
    qx::engine_services().add_glossary_entry = [&](const std::string& text) { added.push_back(text); };
    using namespace qx::api_field;
    // A field without its terminator, followed by the reserved field.
    std::memset(area_->data() + kEntryText, 'e', kTextWidth);
    // The reserved field is filled as well, so a read or a clear that ran past the entry field
    // would show.
    std::memset(area_->data() + kReserved, 'R', kTextWidth);
    send(qx::kApiAddEntry);
    ASSERT_EQ(added.size(), 1u);
    // All kTextWidth bytes are taken even without a terminator, and none from the reserved field.
    EXPECT_EQ(added[0], std::string(kTextWidth, 'e'));
    // After the add, the entry field starts and ends with zero while the reserved field keeps its
    // bytes.
    EXPECT_EQ(area_->data()[kEntryText], 0);
    EXPECT_EQ(area_->data()[kEntryText + kTextWidth - 1], 0);
    EXPECT_EQ(area_->data()[kReserved], 'R');

    // With a modal dialog open only the program's active form comes forward, and the text stays.
    bool modal = true;
    // From here the modal check answers true, so the add is held back.
    qx::engine_services().modal_open = [&] { return modal; };
    put(kEntryText, "first\xB6second");
    send(qx::kApiAddEntry);
    EXPECT_EQ(added.size(), 1u);
    EXPECT_EQ(calls_.back(), "forward");
    // The held entry stays in the field, neither added nor cleared.
    EXPECT_EQ(at(kEntryText), "first\xB6second");
}

// A path that runs on past its field into the next one is read only to the field's end: no file has that name.
TEST_F(MessageApi, APathIsReadNoFurtherThanItsField)
{
    using namespace qx::api_field;
    const std::string prefix = dir_.file("Glossary/");
    // The full path is kPathWidth + 8 characters: the prefix, then kPathWidth + 4 - prefix.size()
    // 'd' characters, then the four of ".glo".
    const std::string deep =
        glossary(std::string(kPathWidth + 8 - prefix.size() - 4, 'd') + ".glo", "dd\tdeep\r\n");
    ASSERT_GT(deep.size(), kPathWidth);
    // The field gets the first kPathWidth bytes with no terminator, and the last 8 bytes plus a
    // zero go at the start of the next field, so a reader that ran on would see the whole real
    // path.
    const auto put_split = [&](std::size_t field, std::size_t next) {
        std::memcpy(area_->data() + field, deep.data(), kPathWidth);
        put(next, deep.substr(kPathWidth));
    };

    put_split(kOpenPath, kShortName);
    send(qx::kApiOpenGlossary);
    // The path cut at the field's end names no file, so nothing opens.
    EXPECT_EQ(qx::Active_Glossary_Count(), 0);

    ASSERT_TRUE(qx::Open_Glossary(deep));
    ASSERT_TRUE(qx::Open_Glossary(glossary("Legal.glo", "ag\tagreement\r\n")));
    // Opened directly, the long path is 1 and Legal is current at 2.
    ASSERT_EQ(qx::Current_Glossary_Position(), 2);
    put_split(kLongName, kEntryText);
    send(qx::kApiActivateLongName);
    // Activating by the cut long name finds nothing, and Legal stays current.
    EXPECT_EQ(qx::Current_Glossary_Position(), 2);
}

TEST_F(MessageApi, WithoutTheAreaTheTextMessagesAreRefused)
{
    const std::string legal = glossary("Legal.glo", "ag\tagreement\r\n");
    put(qx::api_field::kOpenPath, legal);
    // The close handler unmaps the area; the window stays.
    send(plat::WM_CLOSE);
    EXPECT_FALSE(qx::API_Map_Open());
    EXPECT_TRUE(plat::is_window(server_));
    bool added = false;
    qx::engine_services().add_glossary_entry = [&](const std::string&) { added = true; };
    // Each text message answers 0 and has no effect.
    for (plat::MessageId m : {qx::kApiOpenGlossary, qx::kApiCurrentShortName, qx::kApiCurrentLongName,
                              qx::kApiActivateShortName, qx::kApiActivateLongName, qx::kApiLinkByName,
                              qx::kApiAddEntry})
        EXPECT_EQ(send(m), 0) << m;
    EXPECT_EQ(qx::Active_Glossary_Count(), 0);
    EXPECT_FALSE(added);
    // The messages without texts still work.
    EXPECT_EQ(send(qx::kApiGetAdvisoryLines), 6);
}

TEST_F(MessageApi, AnswersWithoutACurrentGlossaryAreEmpty)
{
    // Stale values are filled in first, so the test shows the answers clearing the fields rather
    // than leaving them alone.
    put(qx::api_field::kShortName, "Stale");
    put(qx::api_field::kLongName, "/stale/path.glo");
    EXPECT_EQ(send(qx::kApiCurrentShortName), 0);
    EXPECT_EQ(send(qx::kApiCurrentLongName), 0);
    EXPECT_EQ(at(qx::api_field::kShortName), "");
    EXPECT_EQ(at(qx::api_field::kLongName), "");
    // With no current glossary, the current number is 0.
    EXPECT_EQ(send(qx::kApiCurrentNumber), 0);
}

TEST_F(MessageApi, OnlyTheUserCanReachTheAreaAndTheWindow)
{
    // The area's object under /dev/shm and the window's socket are owner read-write only, and the
    // runtime directory is owner-only.
    EXPECT_EQ(mode_of("/dev/shm" + plat::SharedMemory::system_name(map_)), 0600u);
    EXPECT_EQ(mode_of(plat::remote_socket_path(qx::kApiWindowClass)), 0600u);
    EXPECT_EQ(mode_of(runtime_.str()), 0700u);
}

// As root, a child that has become another user tries the area and the window's socket directly.
TEST_F(MessageApi, AnotherUserReachesNeitherTheAreaNorTheWindow)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // The area's name and the socket address are built before fork, so the child needs no
    // allocation.
    const std::string area = plat::SharedMemory::system_name(map_);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zero-filled and at most sun_path size minus 1 bytes are copied, so the path keeps a
    // terminator.
    plat::remote_socket_path(qx::kApiWindowClass).copy(addr.sun_path, sizeof addr.sun_path - 1);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Only async-signal-safe calls in the forked child.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(2);
        // Both the read-write and the read-only opens must fail for another user.
        if (shm_open(area.c_str(), O_RDWR, 0) >= 0 || shm_open(area.c_str(), O_RDONLY, 0) >= 0)
            _exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // If socket() fails, fd is -1 and connect fails too, so the child still exits 0.
        _exit(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 ? 4 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFEXITED fails the test if the child died from a signal instead of exiting.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no other user, 3: area opened, 4: window reached";
}

TEST_F(MessageApi, DestroyingTheWindowKeepsTheArea)
{
    // Destroying the window removes its socket, which mode_of then reports as 0, while the area
    // stays open.
    qx::Destroy_API_Server();
    EXPECT_FALSE(plat::is_window(server_));
    EXPECT_TRUE(qx::API_Map_Open());
    EXPECT_EQ(mode_of(plat::remote_socket_path(qx::kApiWindowClass)), 0u);
}

}  // namespace
