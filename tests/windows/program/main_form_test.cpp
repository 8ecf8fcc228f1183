/*
 * Drives the main window through creation, the choice of layout, its private and window messages,
 * shortcuts, close queries and the close itself. Each test checks the names recorded in calls_,
 * the traces in traces_, or the desktop state left behind. Most tests start from running(), so the
 * form is up in the lower layout with every window service recording; they then post or send
 * messages and pump the queue before comparing. Table-driven tests share one form across their
 * cases, so a case that can leave the lower layout restores it before the next case runs.
 */
#include "windows/program/main_form_fixture.h"

TEST_F(MainFormTest, CreationRunsInOrderAndMakesTheWindowTheProgramsMainWindow)
{
    auto& form = create();
    // Creation must run in exactly this order. For example, the advisory tables are created only
    // after the table library is loaded and before the stations, and the hooks are installed last.
    const Calls expected{"CreateHandle", "Connect_Output_Engine", "Connect_Expansion_Engine", "Connect_Glossary_Core",
                         "Connect_Menus", "Connect_Window_Commands",
                         "Connect_Layouts", "Allow_Main_Messages", "Build_Letter_Tables", "Load_Preferences",
                         "create_maxi_form", "create_mini_form", "create_api_form", "Init_Advisory_Colors",
                         "Init_Advisory_Metrics", "init_layout_metrics", "load_table_library",
                         "create_dialogs_module", "create_menu_module", "create_popups_module",
                         "Create_Advisory_Tables", "create_stations", "Create_Advisory_Lists",
                         "Load_Active_Glossaries", "Reset_Backup_Ini", "SetQuillexContext", "Wndwatch_Hook",
                         "Install_Win_Event_Hooks"};
    EXPECT_EQ(calls_, expected);
    EXPECT_TRUE(form.Active());
    EXPECT_EQ(plat::window_class(form.Handle()), "Quillex");
    EXPECT_EQ(plat::window_text(form.Handle()), "Quillex - Untitled");
    // Both service tables hold the same handle, so the engine and the program address the window
    // that find_window returns.
    EXPECT_EQ(plat::find_window("quillex"), form.Handle());
    EXPECT_EQ(qx::engine_services().main_window, form.Handle());
    EXPECT_EQ(qx::program_services().main_window, form.Handle());
    EXPECT_TRUE(qx::table_library_loaded());
    EXPECT_FALSE(plat::quit_requested());
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

// The stations give the word and phrase tables the line count of the layout in force.
TEST_F(MainFormTest, AdvisoryTablesShowTheHorizontalLineCount)
{
    create();
    const auto& t = qx::advisory_tables();
    ASSERT_TRUE(t.words && t.phrases);
    // The default is six horizontal lines, and the last usable row is one less than the count: 6
    // lines give row 5, and 3 lines give row 2.
    EXPECT_EQ(qx::preferences().horizontal_lines, 6);
    ASSERT_TRUE(qx::engine_services().arrange_stations);
    // The tables learn the line count only when the stations are arranged, so this call comes
    // before the rows are read.
    qx::engine_services().arrange_stations();
    EXPECT_EQ(t.words->last_usable_row, 5);
    EXPECT_EQ(t.phrases->last_usable_row, 5);

    // A new line count (a client's own, or another program's request) reaches them when the stations are arranged.
    qx::Set_Active_Horizontal_Lines(3);
    // Setting the count alone leaves the rows unchanged; this second arrange carries 3 through to
    // both tables.
    qx::engine_services().arrange_stations();
    EXPECT_EQ(t.words->last_usable_row, 2);
    EXPECT_EQ(t.phrases->last_usable_row, 2);
}

TEST_F(MainFormTest, MissingTableLibraryStopsTheProgramAfterCreation)
{
    qxtest::TempDir empty;
    // QX_PROGRAM_DIR now names an empty folder, so the table library cannot load. The hook
    // libraries were already loaded in SetUp from the earlier value.
    qxtest::ScopedEnv program_dir("QX_PROGRAM_DIR", empty.str());
    create();
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_FALSE(boxes.empty());  // the tables made without it complain after it
    EXPECT_EQ(boxes[0].text, "Table DLL not loaded!");
    EXPECT_EQ(boxes[0].caption, "Quillex");
    EXPECT_EQ(boxes[0].flags, 0x12010u);
    EXPECT_EQ(boxes[0].owner, handle());
    // The failure does not cut creation short: quit is requested, every step still runs, and the
    // program ends once its message loop starts.
    EXPECT_TRUE(plat::quit_requested()) << "the message loop ends as soon as it starts";
    EXPECT_EQ(calls_.back(), "Install_Win_Event_Hooks") << "creation still runs to its end";
}

TEST_F(MainFormTest, LowerSwitchIsSlashWInEitherCase)
{
    // Only /w or /W chooses the lower layout from the command line; -W does not. Without a switch,
    // the start_qx_lower preference decides.
    const struct {
        std::vector<std::string> args;
        bool start_lower;
        int layout;
    } cases[] = {
        {{"quillex", "/w"}, false, qx::kLowerLayout},
        {{"quillex", "/W"}, false, qx::kLowerLayout},
        {{"quillex", "-W"}, false, qx::kFullScreenLayout},
        {{"quillex"}, false, qx::kFullScreenLayout},
        {{"quillex"}, true, qx::kLowerLayout},
    };
    for (const auto& c : cases) {
        plat::set_command_line(c.args);
        auto& form = create();
        // The preference is set after create, whose Load_Preferences step has already run, and
        // before Show, which picks the layout. Tips are turned off so no tip is posted.
        qx::preferences().start_qx_lower = c.start_lower;
        qx::preferences().tips_du_jour = false;
        form.Show();
        EXPECT_EQ(qx::current_layout(), c.layout) << c.args.back() << " start lower " << c.start_lower;
        // Each case frees its form and resets the advisory tables, so the next create in this loop
        // starts afresh.
        qx::Free_Main_Form();
        qx::reset_advisory_tables();
    }
}

TEST_F(MainFormTest, CommandMessagesReachTheirRoutines)
{
    running();
    // The expected placement uses the lower window's current width and the layout number -1 that
    // place_layout_form receives.
    const std::string place = "place -1 " + std::to_string(plat::window_rect(handle()).width());
    const struct {
        plat::MessageId message;
        plat::WParam wparam;
        Calls expected;
    } cases[] = {
        {qx::kMsgShowTip, 0, {"tip"}},
        {qx::kMsgAddEntryFromClipboard, 0, {"alt equal entry"}},
        {qx::kMsgSwitchLayout, 0, {"arrange stations", "return focus"}},
        {qx::kMsgMinimizeWithClient, 0, {"minimize with client"}},
        {qx::kMsgMinimizeProgram, 0, {"minimize"}},
        {qx::kMsgFocusHotKey, 0, {"switch foreground"}},
        {qx::kMsgViewGlossary, 0, {"view choice"}},
        {qx::kMsgRequestEnrich, 0, {"enrich"}},
        {qx::kMsgClipboardStatistics, 0, {"statistics", "return focus"}},
        {plat::WM_COMMAND, plat::SC_MINIMIZE, {"minimize with viewer"}},
        {plat::WM_COMMAND, plat::SC_MAXIMIZE, {"arrange stations", "return focus"}},
        {plat::WM_COMMAND, 1234, {}},
        {plat::WM_SIZE, plat::SIZE_MAXIMIZED, {place, "arrange stations"}},
        {plat::WM_SYSCOMMAND, plat::SC_MAXIMIZE, {place, "arrange stations"}},
    };
    for (const auto& c : cases) {
        calls_.clear();
        plat::post_message(handle(), c.message, c.wparam, 0);
        pump();
        // A switch to full screen also resizes the window to the full-screen rectangle.
        std::erase_if(calls_, [](const std::string& call) { return call.rfind("place 0 ", 0) == 0; });
        EXPECT_EQ(calls_, c.expected) << std::hex << c.message;
        // Cases such as kMsgSwitchLayout and the maximise messages leave full screen on. Switching
        // back keeps every case starting in the lower layout.
        if (qx::current_layout() != qx::kLowerLayout) {
            qx::Set_Lower_Layout();
            pump();
        }
    }
}

TEST_F(MainFormTest, OnlyTheNewestForegroundChangeIsHandled)
{
    running();
    plat::ProgramSpec spec;
    const auto a = plat::create_program_window(spec);
    const auto b = plat::create_program_window(spec);
    const auto c = plat::create_program_window(spec);
    plat::set_foreground_window(c.top);
    pump();
    traces_.clear();
    // All three reports are posted before any pump, so they wait in the queue together and only
    // the newest, c, is handled.
    for (plat::Hwnd w : {a.top, b.top, c.top})
        plat::post_message(handle(), qx::kMsgForeground, w, 0);
    pump();
    const auto replaced = traces_of(qx::kTraceForegroundReplaced);
    // The two earlier reports are traced as replaced, in posting order, each with its own window
    // in wparam.
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0].wparam, a.top);
    EXPECT_EQ(replaced[1].wparam, b.top);
    const auto handled = traces_of(kContextTraceForeground);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].wparam, c.top);
    // The handled trace carries the client's top window in wparam and its focus window in lparam.
    EXPECT_EQ(static_cast<plat::Hwnd>(handled[0].lparam), c.focus);
    EXPECT_EQ(qx::Client_Top_Context().window, c.top);

    // A change that is no longer the foreground is only traced, with the window in front.
    traces_.clear();
    // a.top is no longer the foreground, so the replaced trace's lparam names the window actually
    // in front, c.top.
    plat::post_message(handle(), qx::kMsgForeground, a.top, 0);
    pump();
    EXPECT_TRUE(traces_of(kContextTraceForeground).empty());
    ASSERT_EQ(traces_of(qx::kTraceForegroundReplaced).size(), 1u);
    EXPECT_EQ(static_cast<plat::Hwnd>(traces_of(qx::kTraceForegroundReplaced)[0].lparam), c.top);
}

TEST_F(MainFormTest, ClicksOnTheProgramOrOnNonActivatingWindowsChangeNoContext)
{
    running();
    plat::ProgramSpec spec;
    spec.rect = plat::Rect{1000, 100, 1400, 500};
    const auto client = plat::create_program_window(spec);
    spec.rect = plat::Rect{1000, 600, 1400, 800};
    spec.title = "Keyboard";
    const auto keyboard = plat::create_program_window(spec);
    plat::set_window_ex_style(keyboard.top, plat::WS_EX_NOACTIVATE);
    plat::set_foreground_window(client.top);
    pump();
    traces_.clear();
    // The keyboard spans x 1000 to 1400 and y 600 to 800, so (1200, 700) falls inside it; (1200,
    // 300) falls inside the client at y 100 to 500. Only the client click is traced with the click
    // reason.
    const struct {
        plat::Point at;
        bool counts;
    } cases[] = {
        {{plat::window_rect(handle()).left + 5, plat::window_rect(handle()).top + 5}, false},  // the main window
        {{1200, 700}, false},  // inside the keyboard, whose root does not activate
        {{1200, 300}, true},   // the client
    };
    for (const auto& c : cases) {
        traces_.clear();
        // The click point travels as x in wparam and y in lparam.
        plat::post_message(handle(), qx::kMsgMouseClick, static_cast<plat::WParam>(c.at.x), c.at.y);
        pump();
        EXPECT_EQ(traces_of(kContextTraceClick).size(), c.counts ? 1u : 0u) << c.at.x << "," << c.at.y;
    }
    // None of the ignored clicks moved the client context away from the client.
    EXPECT_EQ(qx::Client_Top_Context().window, client.top);
}

TEST_F(MainFormTest, EventReportsAreIgnoredOutsideTheLowerLayoutAndAfterTheClose)
{
    auto& form = running();
    plat::ProgramSpec spec;
    const auto client = plat::create_program_window(spec);
    plat::set_foreground_window(client.top);
    pump();
    traces_.clear();
    // The layout switch is sent rather than posted, so it takes effect before the assertion. The
    // first send goes to full screen and the second back to the lower layout.
    plat::send_message(handle(), qx::kMsgSwitchLayout, 0, 0);
    ASSERT_EQ(qx::current_layout(), qx::kFullScreenLayout);
    plat::post_message(handle(), qx::kMsgForeground, client.top, 0);
    pump();
    EXPECT_TRUE(traces_of(kContextTraceForeground).empty()) << "full screen";
    plat::send_message(handle(), qx::kMsgSwitchLayout, 0, 0);
    ASSERT_EQ(qx::current_layout(), qx::kLowerLayout);
    plat::post_message(handle(), qx::kMsgForeground, client.top, 0);
    // FormClose runs before the pump, so the foreground report queued just before it is delivered
    // after the close and must be ignored.
    form.FormClose();
    pump();
    EXPECT_TRUE(traces_of(kContextTraceForeground).empty());
}

TEST_F(MainFormTest, ShortcutsActOnlyInTheLowerLayoutExceptTheClientConfigurator)
{
    auto& form = running();
    const plat::Rect r = plat::window_rect(handle());
    // Menus pop up at the middle of the window's top edge. For example, left 100, width 800 and
    // top 600 give "500,600".
    const std::string at = std::to_string(r.left + r.width() / 2) + "," + std::to_string(r.top);
    const struct {
        int vk;
        bool ctrl;
        bool shift;
        Calls lower;
        Calls full_screen;
    } cases[] = {
        {0xBE, true, false, {"client config"}, {"client config"}},
        {'D', true, false, {"docking", "return focus"}, {}},
        {'L', true, false, {"linking", "return focus"}, {}},
        {'P', true, true, {"phrase menu " + at, "return focus"}, {}},
        {'W', true, false, {"word menu " + at, "return focus"}, {}},
        {'G', true, true, {"glossary menu " + at, "return focus"}, {}},
        {0x70, false, false, {"help"}, {}},
        {'D', true, true, {}, {}},
        {'X', true, false, {}, {}},
    };
    for (const auto& c : cases) {
        calls_.clear();
        form.Shortcut_Key(c.vk, c.ctrl, c.shift);
        EXPECT_EQ(calls_, c.lower) << c.vk;
    }
    // With start_qx_lower cleared and SetUp's bare command line, FormShow puts the form in full
    // screen.
    qx::preferences().start_qx_lower = false;
    form.FormShow();
    ASSERT_EQ(qx::current_layout(), qx::kFullScreenLayout);
    for (const auto& c : cases) {
        calls_.clear();
        form.Shortcut_Key(c.vk, c.ctrl, c.shift);
        EXPECT_EQ(calls_, c.full_screen) << c.vk;
    }
}

TEST_F(MainFormTest, CloseQueryRefusesUnderAModalDialogAndAsksAboutTheEditor)
{
    auto& form = running();
    form.ApplicationEventsModalBegin();
    EXPECT_TRUE(qx::engine_services().modal_open());
    // While a modal dialog is open, the close is refused outright without asking about the editor.
    EXPECT_FALSE(form.FormCloseQuery());
    form.ApplicationEventsModalEnd();
    EXPECT_FALSE(qx::modal_dialog_open());

    bool modified = true;
    int saved = 0;
    qx::window_services().editor_modified = [&] { return modified; };
    qx::window_services().save_editor = [&] { ++saved; return false; };
    // A modified editor together with save_expansion makes FormCloseQuery ask exactly once.
    qx::preferences().save_expansion = true;
    const struct {
        int answer;
        bool closes;
        int saves;
    } cases[] = {{plat::ID_CANCEL, false, 0}, {plat::ID_YES, false, 1}, {plat::ID_NO, true, 0}};
    for (const auto& c : cases) {
        saved = 0;
        plat::scripted_message_boxes().reset();
        plat::scripted_message_boxes().push_answer(c.answer);
        EXPECT_EQ(form.FormCloseQuery(), c.closes) << c.answer;
        EXPECT_EQ(saved, c.saves) << c.answer;
        ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Do you want to save the Editor \ntext before closing?");
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Closing Quillex");
    }
    // Once the editor is unmodified, the close is allowed and no box appears.
    modified = false;
    plat::scripted_message_boxes().reset();
    EXPECT_TRUE(form.FormCloseQuery());
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(MainFormTest, ACloseSentFromAnotherThreadNeedsForceClose)
{
    auto& form = running();
    // The close arrives inside a message sent by another thread, which is refused. force_close
    // then destroys the window from this thread.
    send_from_other_thread(plat::WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.Destroyed()) << "a close from inside another thread's sent message is refused";
    qx::engine_services().force_close();  // the message API's close request
    EXPECT_TRUE(form.Destroyed());
}

TEST_F(MainFormTest, CloseTakesTheProgramsPartsDownInOrder)
{
    auto& form = running();
    qx::Set_Main_Form_Trace([this](const std::string& r) { calls_.push_back(r); });
    plat::post_message(handle(), plat::WM_CLOSE, 0, 0);
    pump();
    // The hooks come off first, then the viewer, the glossaries, the lists, the stations, the
    // tables and the dialogs module. Installing the shutdown handler is followed by its recorded
    // run and finally by destroy.
    const Calls expected{"save_productivity_history", "Remove_Keyboard_Hooks", "Keywatch_UninstallMouseHook",
                         "Penwatch_RemoveMouseHook", "Wndwatch_Unhook", "Remove_Win_Event_Hooks", "free_viewer",
                         "Close_All_Glossaries", "Free_Advisory_Lists", "free_stations", "Free_Advisory_Tables",
                         "free_dialogs_module", "install_shutdown_handler", "shutdown handler", "destroy"};
    EXPECT_EQ(calls_, expected);
    EXPECT_TRUE(form.Destroyed());
    EXPECT_FALSE(form.Active());
    EXPECT_FALSE(plat::is_window(handle()));
    EXPECT_TRUE(plat::quit_requested());
    // The close leaves the table library loaded.
    EXPECT_TRUE(qx::table_library_loaded()) << "on the NT family the table library stays loaded";
}

TEST_F(MainFormTest, RichTextBecomesPlainTextOnlyForItsOwnThread)
{
    running();
    const std::string rtf = "{\\rtf1\\ansi {\\b Dear} Sir\\par}";
    std::string plain = "old";
    plat::send_message(handle(), qx::kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&rtf),
                       reinterpret_cast<plat::LParam>(&plain));
    // Only the first eight characters are compared, so any characters after "Dear Sir" do not
    // affect the result.
    EXPECT_EQ(plain.substr(0, 8), "Dear Sir");
    std::string other_thread = "untouched";
    // The same request sent from another thread leaves its output string as it was.
    send_from_other_thread(qx::kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&rtf),
                           reinterpret_cast<plat::LParam>(&other_thread));
    EXPECT_EQ(other_thread, "untouched");
}

TEST_F(MainFormTest, SizingThroughTheWindowKeepsTheLayoutLimits)
{
    running();
    // Only the first limit field is set, to 300. A 100-wide drag from the left edge is widened to
    // 300: the left edge moves to right minus 300, the right edge stays put, and the message
    // returns 1.
    qx::window_services().layout_limits = [](int) { return qx::SizeLimits{300, 0, 0, 0}; };
    const plat::Rect w = plat::window_rect(handle());
    plat::Rect dragged{w.right - 100, w.top, w.right, w.bottom};
    EXPECT_EQ(plat::send_message(handle(), plat::WM_SIZING, plat::WMSZ_LEFT, reinterpret_cast<plat::LParam>(&dragged)), 1);
    EXPECT_EQ(dragged.left, w.right - 300);
    EXPECT_EQ(dragged.right, w.right);
}

TEST_F(MainFormTest, TheClientsMovesAndMaximisingKeepTheProgramDockedBesideIt)
{
    running();
    plat::ProgramSpec spec;
    const auto client = plat::create_program_window(spec);
    const auto other = plat::create_program_window(spec);
    plat::set_foreground_window(client.top);
    pump();
    plat::post_message(handle(), qx::kMsgForeground, client.top, 0);
    pump();
    ASSERT_EQ(qx::Client_Top_Context().window, client.top);
    // Automatic docking is turned on so that moves and restores of the linked client dock the
    // program beside it.
    qx::Set_Client_Automatic_Docking(1);
    qx::engine_services().dock_to_client = [this] { calls_.push_back("dock"); };
    qx::window_services().fit_beside_maximized_client = [this] { calls_.push_back("fit beside"); };
    // For the linked client, a maximise fits the program beside it and a restore docks it, both
    // returning 1; a minimise returns 0 and only traces. Reports about another window return 0, do
    // nothing and post no trace.
    const struct {
        plat::MessageId message;
        plat::Hwnd window;
        int show;
        plat::LResult result;
        Calls expected;
        plat::MessageId trace;
    } cases[] = {
        {qx::kMsgMoveSize, client.top, 0, 0, {"dock"}, qx::kTraceClientMoved},
        {qx::kMsgClientMinMax, client.top, plat::SW_MAXIMIZE, 1, {"fit beside"}, qx::kTraceClientMinMax},
        {qx::kMsgClientMinMax, client.top, plat::SW_RESTORE, 1, {"dock"}, qx::kTraceClientMinMax},
        {qx::kMsgClientMinMax, client.top, plat::SW_MINIMIZE, 0, {}, qx::kTraceClientMinMax},
        {qx::kMsgMoveSize, other.top, 0, 0, {}, 0},
        {qx::kMsgClientMinMax, other.top, plat::SW_MAXIMIZE, 0, {}, 0},
    };
    for (const auto& c : cases) {
        calls_.clear();
        traces_.clear();
        EXPECT_EQ(plat::send_message(handle(), c.message, c.window, c.show), c.result) << std::hex << c.message;
        pump();
        EXPECT_EQ(calls_, c.expected) << std::hex << c.message << " " << std::dec << c.show;
        // A case with a trace id expects exactly one trace of that id. A case with 0 expects no
        // trace of any kind.
        EXPECT_EQ(c.trace ? traces_of(c.trace).size() : traces_.size(), c.trace ? 1u : 0u) << std::hex << c.message;
    }
}
