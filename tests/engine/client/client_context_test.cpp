/*
 * Tests the client context, the record of the foreground program's top and focus windows that this
 * program keeps in a named shared memory map for other programs, with the preferences it carries,
 * the subscribers it notifies and the windows it declines to take as clients. The fixture points
 * both ini files at a temporary directory, resets the fake desktop and the program's global state
 * around each test, and gives each test its own map name. Some tests look at the map from outside:
 * through a reader program spawned with a pipe, through raw offsets, or from a forked child that
 * exits without closing.
 */
#include "engine/client/client_context.h"

#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "platform/desktop/desktop.h"
#include "platform/ipc/shared_memory.h"
#include "platform/window/message_queue.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn takes the environment explicitly; passing environ gives the reader the same
// environment as the tests.
extern char** environ;

namespace {

using qx::ClientPref;

// exit_code stays -1 when the pipe or the spawn fails or when the reader does not exit normally.
struct ReaderResult {
    int exit_code = -1;
    std::string output;
};

// Runs the second program on the map and gives what it printed.
ReaderResult run_reader(const std::string& map_name)
{
    // The reader is looked for in the directory of the running test binary, whose path
    // /proc/self/exe links to.
    const std::string program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/client_context_reader";
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the pipe's write end becomes standard output, and the child does not keep the
    // read end.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::string arg0 = program;
    std::string arg1 = map_name;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end before reading; otherwise read would never see end of file,
    // since a write end would stay open after the reader exits.
    close(pipe_fds[1]);
    ReaderResult result;
    char buffer[512];
    // All output is read before waitpid, so a reader that writes more than the pipe holds is not
    // left blocked while the parent waits on it.
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<size_t>(n));
    close(pipe_fds[0]);
    // Without a spawned child there is no exit status to collect, so exit_code stays -1.
    if (spawned != 0)
        return result;
    int status = 0;
    waitpid(pid, &status, 0);
    // A reader ended by a signal also reports -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A window of the program that records the messages it is sent.
struct Subscriber {
    // The handler captures this, so a Subscriber must stay where it was built; the tests keep them
    // as locals and never copy them. Only messages at or above WM_APP go into got.
    Subscriber()
    {
        plat::WindowSpec spec;
        spec.class_name = "TClientConfigurator";
        hwnd = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) {
            if (m >= plat::WM_APP)
                got.push_back(m);
            return plat::LResult{0};
        });
    }
    plat::Hwnd hwnd = 0;
    std::vector<plat::MessageId> got;
};

class ClientContext : public ::testing::Test {
protected:
    // Each global the context reads is reset first, so no test sees another's windows,
    // preferences, services or open map.
    void SetUp() override
    {
        plat::reset_desktop();
        qx::reset_installation();
        qx::reset_preferences();
        qx::reset_program_services();
        qx::reset_client_context();
        qx::installation().UserPref_Ini = dir_.file("Settings/UserPref.ini");
        qx::installation().TechPref_Ini = dir_.file("program/TechPref.ini");
        // Both directories are created up front because the setters write UserPref.ini into
        // Settings.
        std::filesystem::create_directories(dir_.file("Settings"));
        std::filesystem::create_directories(dir_.file("program"));
        // The layout service reads layout_ on each call, so a test can change the layout between
        // two context updates.
        qx::program_services().layout = [this] { return layout_; };
        // The map name joins the test's name and the process id, so tests in one run and runs side
        // by side never share a map.
        map_name_ = std::string("QxTest.") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
                    std::to_string(getpid());
    }
    void TearDown() override
    {
        qx::reset_client_context();
        qx::reset_program_services();
        qx::reset_installation();
        plat::reset_desktop();
    }

    bool open() { return qx::Open_Client_Context_Map(map_name_); }
    // The exe path sits under a fixed folder; the context keeps only its last part, as WINWORD.EXE
    // in the tests below shows.
    static plat::ProgramWindow program(const std::string& exe, const std::string& top_class,
                                       const std::string& focus_class, plat::Rect rect = {0, 0, 800, 600},
                                       std::uint32_t style = plat::WS_VISIBLE)
    {
        plat::ProgramSpec spec;
        spec.exe_path = "C:\\Program Files\\App\\" + exe;
        spec.top_class = top_class;
        spec.focus_class = focus_class;
        spec.title = exe;
        spec.rect = rect;
        spec.style = style;
        return plat::create_program_window(spec);
    }
    // Sets the top context before the focus context, the same order the foreground hook below
    // uses.
    static void focus(const plat::ProgramWindow& w)
    {
        qx::Set_Top_Context(w.top, w.process, w.thread);
        qx::Set_Focus_Context(w.focus, w.process, w.thread);
    }

    qxtest::TempDir dir_;
    std::string map_name_;
    int layout_ = qx::kFullScreenLayout;
};

TEST_F(ClientContext, ASecondProgramReadsTheCurrentClientsNames)
{
    ASSERT_TRUE(open());
    const auto word = program("WINWORD.EXE", "OpusApp", "_WwG");
    focus(word);

    // The reader prints the top window's exe and class, then the focus window's exe and class, one
    // per line.
    const ReaderResult read = run_reader(map_name_);
    EXPECT_EQ(read.exit_code, 0);
    EXPECT_EQ(read.output, "WINWORD.EXE\nOpusApp\nWINWORD.EXE\n_WwG\n");

    // The numbers sit where other programs look for them.
    auto raw = plat::SharedMemory::open(map_name_, qx::kClientContextMapSize);
    ASSERT_TRUE(raw);
    std::uint32_t value = 0;
    // Offsets 48 and 52 hold the top window and its process, 952 and 960 the focus window and the
    // thread, each as a native 32-bit value.
    std::memcpy(&value, raw->data() + 48, 4);
    EXPECT_EQ(value, word.top);
    std::memcpy(&value, raw->data() + 52, 4);
    EXPECT_EQ(value, word.process);
    std::memcpy(&value, raw->data() + 952, 4);
    EXPECT_EQ(value, word.focus);
    std::memcpy(&value, raw->data() + 960, 4);
    EXPECT_EQ(value, word.thread);
}

// The first step of a typed key's road: the foreground moves to another program, a window event tells the
// program, and the client context follows, where a second program reads it.
TEST_F(ClientContext, AForegroundChangeOnTheDesktopReachesTheSharedMemory)
{
    ASSERT_TRUE(open());
    // The range starts and ends with the foreground event, so only that event reaches the hook,
    // which derives process, thread and focus window from the new foreground window.
    plat::set_win_event_hook(plat::EVENT_SYSTEM_FOREGROUND, plat::EVENT_SYSTEM_FOREGROUND,
                             [](plat::WinEventHook, std::uint32_t, plat::Hwnd hwnd, std::int32_t, std::int32_t,
                                plat::ThreadId, std::uint32_t) {
                                 const plat::ThreadId thread = plat::window_thread(hwnd);
                                 qx::Set_Top_Context(hwnd, plat::window_process(hwnd), thread);
                                 const plat::Hwnd focus = plat::thread_focus_window(thread);
                                 qx::Set_Focus_Context(focus, plat::window_process(focus), thread);
                             });
    const auto notepad = program("notepad.exe", "Notepad", "Edit");
    const auto word = program("WINWORD.EXE", "OpusApp", "_WwG");
    plat::set_foreground_window(notepad.top);
    // run_until_idle delivers the queued event, so the hook has run before the reader starts.
    plat::run_until_idle();
    EXPECT_EQ(run_reader(map_name_).output, "notepad.exe\nNotepad\nnotepad.exe\nEdit\n");

    plat::set_foreground_window(word.top);
    plat::run_until_idle();
    EXPECT_EQ(run_reader(map_name_).output, "WINWORD.EXE\nOpusApp\nWINWORD.EXE\n_WwG\n");
    EXPECT_EQ(qx::Client_Focus_Context().window, word.focus);
}

TEST_F(ClientContext, ClosingRemovesTheMapAndACrashedRunLeavesNothingBehind)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(qx::Close_Client_Context_Map());
    EXPECT_EQ(run_reader(map_name_).exit_code, 2) << "the name is gone once the program closed it";

    // A run that dies without closing, while another program still holds the map open.
    auto holder = plat::SharedMemory::open(map_name_, qx::kClientContextMapSize);
    ASSERT_TRUE(holder);
    // The child opens the map, subscribes window 4242, writes an exe name at offset 60 and a top
    // window at 48, then leaves by _exit, which runs no destructors or exit handlers, so the map
    // is never closed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!qx::Open_Client_Context_Map(map_name_))
            _exit(1);
        qx::Subscribe_Client_Context(4242, 0x8001, 0x8002);
        // Twelve bytes copy the eleven letters and the terminating zero.
        std::memcpy(holder->data() + 60, "winword.exe", 12);
        std::memcpy(holder->data() + 48, "\x07\0\0\0", 4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::uint32_t slot = 0;
    // Offset 0 holds the window of the first subscriber slot.
    std::memcpy(&slot, holder->data(), 4);
    ASSERT_EQ(slot, 4242u) << "the crashed run's subscriber is still in the map";

    // Opening again clears the dead run's slots, and the top context it left behind reads as
    // empty.
    ASSERT_TRUE(open());
    std::memcpy(&slot, holder->data(), 4);
    EXPECT_EQ(slot, 0u) << "the next run clears the slots of the run that died";
    EXPECT_EQ(qx::Client_Top_Context().window, 0u);
    EXPECT_EQ(qx::Client_Top_Context().exe, "");
}

TEST_F(ClientContext, TheTopContextKeepsThePreviousClientForOwnToolsShellAndHiddenWindows)
{
    ASSERT_TRUE(open());
    const auto notepad = program("notepad.exe", "Notepad", "Edit");
    struct Case {
        const char* exe;
        const char* top_class;
        int layout;
        bool visible;
        bool own_tool, shell, hidden;
    };
    // The own tools appear once in lower and once in upper case; the shell cases cover desktop,
    // taskbar, task manager, dwm and sidebar windows; an invisible window counts as hidden only in
    // the lower layout.
    const Case cases[] = {
        {"qxobserver.exe", "TForm", qx::kFullScreenLayout, true, true, false, false},
        {"QXGENTRACE.EXE", "TForm", qx::kFullScreenLayout, true, true, false, false},
        {"explorer.exe", "Progman", qx::kFullScreenLayout, true, false, true, false},
        {"Explorer.EXE", "Shell_TrayWnd", qx::kFullScreenLayout, true, false, true, false},
        {"taskmgr.exe", "TaskManagerWindow", qx::kFullScreenLayout, true, false, true, false},
        {"dwm.exe", "Dwm", qx::kFullScreenLayout, true, false, true, false},
        {"sidebar.exe", "SideBar_HTMLHostWindow", qx::kFullScreenLayout, true, false, true, false},
        {"calc.exe", "CalcFrame", qx::kLowerLayout, false, false, false, true},
        // Clients after all: a folder window of the shell, a hidden window while the program fills the screen.
        {"explorer.exe", "CabinetWClass", qx::kFullScreenLayout, true, false, false, false},
        {"explorer.exe", "ExploreWClass", qx::kLowerLayout, true, false, false, false},
        {"calc.exe", "CalcFrame", qx::kFullScreenLayout, false, false, false, false},
    };
    // Each case first focuses notepad under the full screen layout, so notepad is the client to
    // keep, then switches to the case's layout before focusing the other window.
    for (const Case& c : cases) {
        layout_ = qx::kFullScreenLayout;
        focus(notepad);
        layout_ = c.layout;
        const auto other = program(c.exe, c.top_class, "Child", {0, 0, 800, 600}, c.visible ? plat::WS_VISIBLE : 0);
        focus(other);
        // The three flags describe the window just focused, while the contexts stay with notepad
        // whenever one of them is set.
        EXPECT_EQ(qx::Client_Own_Tool(), c.own_tool) << c.exe << " " << c.top_class;
        EXPECT_EQ(qx::Client_Shell(), c.shell) << c.exe << " " << c.top_class;
        EXPECT_EQ(qx::Client_Hidden(), c.hidden) << c.exe << " " << c.top_class;
        const bool kept = c.own_tool || c.shell || c.hidden;
        EXPECT_EQ(qx::Client_Top_Context().window, kept ? notepad.top : other.top) << c.exe << " " << c.top_class;
        EXPECT_EQ(qx::Client_Focus_Context().window, kept ? notepad.focus : other.focus) << c.exe;
    }
}

TEST_F(ClientContext, TheProgramsOwnWindowsAreOwnToolsOnlyInTheLowerLayout)
{
    ASSERT_TRUE(open());
    plat::WindowSpec spec;
    spec.class_name = "TQuillexMain";
    spec.style = plat::WS_VISIBLE;
    const plat::Hwnd own = plat::create_window(spec, [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) {
        return plat::LResult{0};
    });
    // Under the lower layout a window of this very process with class TQuillexMain is an own tool;
    // no client was set before, so the top context window stays 0.
    layout_ = qx::kLowerLayout;
    qx::Set_Top_Context(own, plat::current_process_id(), plat::current_thread_id());
    EXPECT_TRUE(qx::Client_Own_Tool());
    EXPECT_EQ(qx::Client_Top_Context().window, 0u);
    // Under the full screen layout the same window becomes the client, with the test binary's name
    // test_engine as exe.
    layout_ = qx::kFullScreenLayout;
    qx::Set_Top_Context(own, plat::current_process_id(), plat::current_thread_id());
    EXPECT_FALSE(qx::Client_Own_Tool());
    EXPECT_EQ(qx::Client_Top_Context().window, own);
    EXPECT_EQ(qx::Client_Top_Context().exe, "test_engine");
}

TEST_F(ClientContext, ContextsCarryTheClientsPreferencesAndDefaults)
{
    // UserPref.ini sections are named by exe; TechPref.ini sections by exe and top class joined
    // with ::.
    dir_.write("Settings/UserPref.ini",
               "[winword.exe]\r\nAdvisoryAlignment=3\r\nUseQuillex=1\r\nGlossary=Medical\r\nActivateLinking=0\r\n");
    dir_.write("program/TechPref.ini", "[winword.exe::OpusApp]\r\nProductLabel=Microsoft Word\r\n"
                                       "[cmd.exe::ConsoleWindowClass]\r\nPasteMethod=4\r\n");
    // With the global option off, a client without its own UseQuillex entry gets false.
    qx::preferences().use_qx_globally = false;
    ASSERT_TRUE(open());

    const auto word = program("winword.exe", "OpusApp", "_WwG");
    focus(word);
    EXPECT_TRUE(qx::Client_Flag(ClientPref::UseQuillex));
    EXPECT_EQ(qx::Client_Value(ClientPref::AdvisoryAlignment), 3);
    EXPECT_EQ(qx::Client_Text(qx::ClientText::ProductLabel), "Microsoft Word");
    EXPECT_EQ(qx::Client_Text(qx::ClientText::Glossary), "Medical");
    EXPECT_FALSE(qx::Client_Flag(ClientPref::ActivateLinking));
    // CopyPasteLevel is in neither file, so 64 is its default.
    EXPECT_EQ(qx::Client_Value(ClientPref::CopyPasteLevel), 64);
    EXPECT_FALSE(qx::Client_Console());

    // The console has no focus class, so its top window is set as the focus context too.
    const auto console = program("cmd.exe", "ConsoleWindowClass", "");
    qx::Set_Top_Context(console.top, console.process, console.thread);
    qx::Set_Focus_Context(console.top, console.process, console.thread);
    EXPECT_FALSE(qx::Client_Flag(ClientPref::UseQuillex)) << "the general [Usage] option is the default";
    EXPECT_EQ(qx::Client_Value(ClientPref::AdvisoryAlignment), 0);
    EXPECT_EQ(qx::Client_Text(qx::ClientText::ProductLabel), "");
    EXPECT_EQ(qx::Client_Text(qx::ClientText::Glossary), "");
    // With no [cmd.exe] section ActivateLinking falls back to on, while PasteMethod comes from the
    // exe::class section of TechPref.ini.
    EXPECT_TRUE(qx::Client_Flag(ClientPref::ActivateLinking));
    EXPECT_EQ(qx::Client_Value(ClientPref::PasteMethod), 4);
    EXPECT_TRUE(qx::Client_Console());

    // Docking beside a window suits only a wide window that is no pop-up.
    struct Dock {
        plat::Rect rect;
        std::uint32_t style;
        bool docking;
    };
    // Only width differs between the first two: 400 gives docking, 399 does not; a pop-up gets
    // none however wide.
    const Dock docks[] = {
        {{0, 0, 400, 300}, plat::WS_VISIBLE, true},
        {{0, 0, 399, 300}, plat::WS_VISIBLE, false},
        {{0, 0, 1200, 900}, plat::WS_VISIBLE | plat::WS_POPUP, false},
    };
    for (const Dock& d : docks) {
        const auto w = program("app.exe", "Frame", "Edit", d.rect, d.style);
        focus(w);
        EXPECT_EQ(qx::Client_Flag(ClientPref::AutomaticDocking), d.docking) << d.rect.right;
    }
}

TEST_F(ClientContext, WithoutTheMapGettersAnswerTheirDefaults)
{
    // No map is open; each flag whose default is on reads as -1, CopyPasteLevel as 64 and every
    // other value as 0.
    for (int i = 0; i < qx::kClientPrefCount; ++i) {
        const auto pref = static_cast<ClientPref>(i);
        const bool on = pref == ClientPref::ActivateLinking || pref == ClientPref::EnableSpacing ||
                        pref == ClientPref::EnableCaps || pref == ClientPref::EnableCtrlSpace;
        const int expected = on ? -1 : pref == ClientPref::CopyPasteLevel ? 64 : 0;
        EXPECT_EQ(qx::Client_Value(pref), expected) << qx::client_pref_spec(pref).key;
    }
    const auto w = program("winword.exe", "OpusApp", "_WwG");
    focus(w);
    // A setter without a map changes no context and writes no ini file.
    qx::Set_Client_Quillex_X(10);
    EXPECT_EQ(qx::Client_Top_Context().window, 0u);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("Settings/UserPref.ini")));
}

TEST_F(ClientContext, SubscribersAreToldOfEachChangeAndAFourthIsIgnored)
{
    ASSERT_TRUE(open());
    // The first three subscriptions fill the slots, so fourth gets none.
    Subscriber first, second, third, fourth, hung;
    plat::set_window_hung(hung.hwnd, true);
    qx::Subscribe_Client_Context(first.hwnd, qx::kTopContextChanged, qx::kFocusContextChanged);
    qx::Subscribe_Client_Context(hung.hwnd, qx::kTopContextChanged, qx::kFocusContextChanged);
    qx::Subscribe_Client_Context(second.hwnd, 0x8101, 0x8102);
    qx::Subscribe_Client_Context(fourth.hwnd, qx::kTopContextChanged, qx::kFocusContextChanged);
    qx::Unsubscribe_Client_Context(third.hwnd);  // holds no slot: nothing happens

    const auto word = program("winword.exe", "OpusApp", "_WwG");
    focus(word);
    // Each subscriber gets the top message it asked for, then its focus message.
    EXPECT_EQ(first.got, (std::vector<plat::MessageId>{0x8001, 0x8002}));
    EXPECT_EQ(second.got, (std::vector<plat::MessageId>{0x8101, 0x8102})) << "a hung window does not stop the rest";
    EXPECT_TRUE(fourth.got.empty());

    // A freed slot takes the next subscriber; the shell leaves the client but still tells the top subscribers.
    qx::Unsubscribe_Client_Context(hung.hwnd);
    qx::Subscribe_Client_Context(third.hwnd, qx::kTopContextChanged, qx::kFocusContextChanged);
    first.got.clear();
    const auto desktop = program("explorer.exe", "Progman", "SHELLDLL_DefView");
    // The desktop window is a shell window, so only the top message goes out.
    focus(desktop);
    EXPECT_EQ(first.got, (std::vector<plat::MessageId>{0x8001}));
    EXPECT_EQ(third.got, (std::vector<plat::MessageId>{0x8001}));

    first.got.clear();
    // Clearing sends both messages and empties the contexts.
    qx::Clear_Client_Contexts();
    EXPECT_EQ(first.got, (std::vector<plat::MessageId>{0x8001, 0x8002}));
    EXPECT_EQ(qx::Client_Top_Context().exe, "");
    EXPECT_TRUE(qx::Client_Shell()) << "flags stay as they were";

    // A destroyed subscriber is skipped.
    plat::destroy_window(first.hwnd);
    first.got.clear();
    qx::Clear_Client_Contexts();
    EXPECT_TRUE(first.got.empty());
}

TEST_F(ClientContext, SettersStoreWriteAndNotifyOnlyWhileTheirWindowsExist)
{
    ASSERT_TRUE(open());
    Subscriber sub;
    qx::Subscribe_Client_Context(sub.hwnd, qx::kTopContextChanged, qx::kFocusContextChanged);
    // The top class Afx:400000:8 is stored under the section name afx, as the file below shows.
    const auto word = program("winword.exe", "Afx:400000:8", "_WwG");
    focus(word);
    sub.got.clear();

    // QuillexX and AutomaticDocking notify top subscribers, Glossary and EnableCaps focus
    // subscribers; QuillexX and Glossary go to the exe section, AutomaticDocking to exe::class,
    // EnableCaps to exe::class::exe::focus class.
    qx::Set_Client_Quillex_X(120);
    qx::Set_Client_Automatic_Docking(0);
    qx::Set_Client_Glossary("Medical");
    qx::Set_Client_Enable_Caps(0);
    EXPECT_EQ(sub.got, (std::vector<plat::MessageId>{0x8001, 0x8001, 0x8002, 0x8002}));
    EXPECT_EQ(qx::Client_Value(ClientPref::QuillexX), 120);
    EXPECT_FALSE(qx::Client_Flag(ClientPref::AutomaticDocking));
    EXPECT_EQ(qx::Client_Text(qx::ClientText::Glossary), "Medical");
    EXPECT_EQ(qxtest::read_file(dir_.file("Settings/UserPref.ini")),
              "[winword.exe]\r\nQuillexX=120\r\nGlossary=Medical\r\n"
              "[winword.exe::afx]\r\nAutomaticDocking=0\r\n"
              "[winword.exe::afx::winword.exe::_WwG]\r\nEnableCaps=0\r\n");

    // Once the client's focus window is gone, the focus setters do nothing; the top ones still work.
    plat::destroy_window(word.focus);
    sub.got.clear();
    // Glossary is a focus setter, so with the focus window gone it neither stores nor notifies;
    // QuillexY still sends one top message.
    qx::Set_Client_Glossary("Legal");
    qx::Set_Client_Quillex_Y(5);
    EXPECT_EQ(qx::Client_Text(qx::ClientText::Glossary), "Medical");
    EXPECT_EQ(sub.got, (std::vector<plat::MessageId>{0x8001}));
}

TEST_F(ClientContext, ExecutableNamesAndWindowTitles)
{
    const plat::ProcessId pid = plat::create_process("C:\\Windows\\System32\\notepad.exe");
    std::string name;
    // Only the file name of the process's exe is returned; process id 0 fails and leaves the name
    // empty.
    EXPECT_TRUE(qx::Get_Process_Exe_Name(pid, 0, name));
    EXPECT_EQ(name, "notepad.exe");
    EXPECT_TRUE(qx::Get_Process_Exe_Name(plat::current_process_id(), 0, name));
    EXPECT_EQ(name, "test_engine");
    EXPECT_FALSE(qx::Get_Process_Exe_Name(0, 0, name));
    EXPECT_EQ(name, "");

    plat::WindowSpec spec;
    spec.title = "Report.docx - Microsoft Word";
    // No style is set, so this window stays hidden.
    const plat::Hwnd hidden = plat::create_window(spec, {});
    spec.title = "Untitled - Notepad";
    spec.style = plat::WS_VISIBLE;
    const plat::Hwnd notepad = plat::create_window(spec, {});
    // Titles match by substring and by case, hidden windows included; when several match, the
    // first enumerated wins, here the hidden window made first.
    EXPECT_EQ(qx::Find_Window_By_Title("Microsoft Word"), hidden) << "hidden windows count";
    EXPECT_EQ(qx::Find_Window_By_Title("Notepad"), notepad);
    EXPECT_EQ(qx::Find_Window_By_Title("notepad"), 0u) << "case matters";
    EXPECT_EQ(qx::Find_Window_By_Title("- "), hidden) << "the first in enumeration order";
}

}  // namespace
