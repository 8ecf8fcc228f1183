// The main window's own window messages: the frame follows the advisory alignment, the end of a resize keeps
// whole advisory lines, the system commands take the viewer and the linked client along, the foreign reports
// of focus and thread end, and what an exception in a handler does before and after the close.
#include "windows/program/main_form_fixture.h"

#include <stdexcept>

namespace {

// Packs a point into lparam as two 16-bit halves, with x and y each cast to 16 bits first.
plat::LParam at(int x, int y)
{
    return plat::make_lparam(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

}  // namespace

using MainFormWindowTest = MainFormTest;

TEST_F(MainFormWindowTest, FrameAndSizeEndFollowTheAdvisoryAlignment)
{
    running();
    auto& s = qx::window_services();
    s.horizontal_pane_size_changed = [this] { calls_.push_back("pane size changed"); };
    s.station_height = [] { return 120; };
    s.save_layout_rect = [this](int layout, int l, int t, int w, int h) {
        calls_.push_back("save " + std::to_string(layout) + " " + std::to_string(l) + "," + std::to_string(t) +
                         " " + std::to_string(w) + "x" + std::to_string(h));
    };
    const plat::Rect w = plat::window_rect(handle());
    // This point sits one pixel below the top edge and 100 pixels in from the left, on the top
    // border.
    const plat::LParam top_border = at(w.left + 100, w.top + 1);

    // Horizontal advisories: the frame is free, and the window keeps whole advisory lines.
    EXPECT_EQ(plat::send_message(handle(), plat::WM_NCHITTEST, 0, top_border), plat::HTTOP);
    calls_.clear();
    plat::send_message(handle(), plat::WM_EXITSIZEMOVE, 0, 0);
    const std::string origin = std::to_string(w.left) + "," + std::to_string(w.top);
    const std::string width = std::to_string(w.width());
    // With station_height 120, the end of the resize makes the window 120 high. The saved
    // rectangle keeps the window's origin and width with that height.
    EXPECT_EQ(calls_, (Calls{"pane size changed", "place -1 " + width, "save -1 " + origin + " " + width + "x120"}));
    EXPECT_EQ(plat::window_rect(handle()).height(), 120);

    // Vertical advisories in the lower layout: only the width can change, and the rectangle is saved as it is
    // (the client in front took the strip beside it).
    qx::preferences().advisories_alignment = 3;
    client_in_front();
    ASSERT_EQ(qx::Active_Layout().alignment, 3);
    const plat::Rect v = plat::window_rect(handle());
    // With alignment 3, the top border answers HTBORDER, so it cannot be dragged, while the left
    // border still answers HTLEFT.
    EXPECT_EQ(plat::send_message(handle(), plat::WM_NCHITTEST, 0, at(v.left + 100, v.top + 1)), plat::HTBORDER);
    EXPECT_EQ(plat::send_message(handle(), plat::WM_NCHITTEST, 0, at(v.left + 1, v.top + 1)), plat::HTLEFT);
    calls_.clear();
    plat::send_message(handle(), plat::WM_EXITSIZEMOVE, 0, 0);
    // Only the save follows, with the rectangle's own height; there is no pane-size or placement
    // call.
    EXPECT_EQ(calls_, (Calls{"save -1 " + std::to_string(v.left) + "," + std::to_string(v.top) + " " +
                             std::to_string(v.width()) + "x" + std::to_string(v.height())}));

    // Full screen leaves the frame alone.
    qx::Set_Full_Screen();
    const plat::Rect f = plat::window_rect(handle());
    // In full screen the top border answers HTTOP again.
    EXPECT_EQ(plat::send_message(handle(), plat::WM_NCHITTEST, 0, at(f.left + 50, f.top + 1)), plat::HTTOP);
}

TEST_F(MainFormWindowTest, SystemCommandsTakeTheViewerAndTheLinkedClientAlong)
{
    running();
    const auto client = client_in_front();
    ASSERT_TRUE(qx::Client_Linked());
    auto& s = qx::window_services();
    s.viewer_exists = [] { return true; };
    s.hide_viewer = [this] { calls_.push_back("hide viewer"); };
    s.show_viewer = [this] { calls_.push_back("show viewer"); };

    calls_.clear();
    plat::send_message(handle(), plat::WM_SYSCOMMAND, plat::SC_MINIMIZE, 0);
    EXPECT_TRUE(plat::is_iconic(handle()));
    // The system-menu minimise hides the viewer as its last recorded step.
    EXPECT_EQ(calls_.back(), "hide viewer");

    // The client minimised meanwhile comes back with the program.
    plat::show_window(client.top, plat::SW_MINIMIZE);
    calls_.clear();
    plat::send_message(handle(), plat::WM_SYSCOMMAND, plat::SC_RESTORE, 0);
    EXPECT_FALSE(plat::is_iconic(handle()));
    EXPECT_EQ(calls_.back(), "show viewer");
    EXPECT_FALSE(plat::is_iconic(client.top));

    // A client that is not minimised is brought to the front instead.
    plat::send_message(handle(), plat::WM_SYSCOMMAND, plat::SC_MINIMIZE, 0);
    plat::set_foreground_window(handle());
    plat::send_message(handle(), plat::WM_SYSCOMMAND, plat::SC_RESTORE, 0);
    EXPECT_EQ(plat::foreground_window(), client.top);
}

// A reorder-only WM_WINDOWPOSCHANGING gets SWP_NOZORDER added while a visible TQXDialog window is
// in front. A change that activates, or one made while the main window itself is in front, keeps
// its z-order change.
TEST_F(MainFormWindowTest, AZOrderChangeNeverPushesTheWindowAboveTheProgramsOwnDialogs)
{
    running();
    plat::WindowSpec spec;
    spec.class_name = "TQXDialog";
    spec.style = plat::WS_VISIBLE;
    const plat::Hwnd dialog = plat::create_window(spec, {});
    constexpr std::uint32_t z_only = plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE;
    const struct {
        plat::Hwnd foreground;
        std::uint32_t flags;
        bool keeps_z_order;
    } cases[] = {
        {dialog, z_only, true},
        {dialog, plat::SWP_NOMOVE | plat::SWP_NOSIZE, false},  // an activation goes through
        {0, z_only, false},                                    // the main window itself in front
    };
    for (const auto& c : cases) {
        plat::set_foreground_window(c.foreground ? c.foreground : handle());
        plat::WindowPos pos{};
        pos.flags = c.flags;
        plat::send_message(handle(), plat::WM_WINDOWPOSCHANGING, 0, reinterpret_cast<plat::LParam>(&pos));
        EXPECT_EQ((pos.flags & plat::SWP_NOZORDER) != 0, c.keeps_z_order) << c.flags;
    }
}

TEST_F(MainFormWindowTest, AFocusInsideTheTopWindowFromAnotherThreadChangesTheContext)
{
    running();
    const auto client = client_in_front();
    plat::WindowSpec spec;
    spec.class_name = "Edit";
    spec.parent = client.top;
    // A new thread in the client's process owns both foreign windows, so every report comes from a
    // thread other than the focus context's.
    spec.thread = plat::create_thread(plat::window_process(client.top));
    spec.style = plat::WS_VISIBLE;
    const plat::Hwnd inner = plat::create_foreign_window(spec.thread, spec);
    spec.parent = 0;
    const plat::Hwnd elsewhere = plat::create_foreign_window(spec.thread, spec);
    const struct {
        plat::Hwnd window;
        plat::Hwnd focus_after;
    } cases[] = {
        {elsewhere, client.focus},  // not inside the top window
        {client.focus, client.focus},  // the thread of the focus context already
        {inner, inner},
    };
    for (const auto& c : cases) {
        plat::post_message(handle(), qx::kMsgFocusChanged, c.window, 0);
        pump();
        EXPECT_EQ(qx::Client_Focus_Context().window, c.focus_after) << c.window;
    }
}

TEST_F(MainFormWindowTest, AGoneClientIsUnlinkedOnlyInTheLowerLayout)
{
    running();
    const auto client = client_in_front();
    ASSERT_TRUE(qx::Client_Linked());
    qx::engine_services().refresh_mini_indicators = [this] { calls_.push_back("indicators"); };
    plat::post_message(handle(), qx::kMsgClientThreadEnded, 0, 0);
    pump();
    EXPECT_TRUE(qx::Client_Linked()) << "the client is still there";
    plat::destroy_window(client.top);
    calls_.clear();
    plat::post_message(handle(), qx::kMsgClientThreadEnded, 0, 0);
    pump();
    EXPECT_FALSE(qx::Client_Linked());
    EXPECT_EQ(calls_, Calls{"indicators"});
}

TEST_F(MainFormWindowTest, ShowingPostsTheTipAndActivationFollowsTheApplication)
{
    auto& form = create();
    qx::window_services().show_tip_of_day = [this] { calls_.push_back("tip"); };
    qx::preferences().tips_du_jour = true;
    qx::preferences().start_qx_lower = true;
    form.Show();
    EXPECT_TRUE(std::find(calls_.begin(), calls_.end(), "tip") == calls_.end()) << "only once the window is up";
    pump();
    // Show posts the tip rather than calling it, so it runs only during the pump, and only once.
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "tip"), 1);

    auto& s = qx::window_services();
    s.set_mini_active_colour = [this](bool on) { calls_.push_back(on ? "active colour" : "inactive colour"); };
    s.editor_exists = [] { return true; };
    s.focus_editor = [this] { calls_.push_back("focus editor"); };
    calls_.clear();
    // In the lower layout, activation changes only the colour. In full screen it also focuses the
    // editor, and program_active follows the activate and deactivate calls.
    form.ApplicationEventsActivate();
    form.ApplicationEventsDeactivate();
    EXPECT_EQ(calls_, (Calls{"active colour", "inactive colour"})) << "the editor takes the focus only in full screen";
    EXPECT_FALSE(qx::engine_services().program_active());
    qx::Set_Full_Screen();
    calls_.clear();
    form.ApplicationEventsActivate();
    EXPECT_EQ(calls_, (Calls{"active colour", "focus editor"}));
    EXPECT_TRUE(qx::engine_services().program_active());
}

TEST_F(MainFormWindowTest, AnExceptionIsShownWhileRunningAndEndsTheLoopAfterTheClose)
{
    // An exception from a handler while the program runs is shown in one box carrying its message,
    // and the program goes on. Once the close has begun, a throw escapes send_message instead,
    // with no box, and the shutdown handler still runs once.
    auto& form = running();
    qx::window_services().show_tip_of_day = [] { throw std::runtime_error("Tips file damaged"); };
    plat::post_message(handle(), qx::kMsgShowTip, 0, 0);
    pump();
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Tips file damaged");
    EXPECT_EQ(boxes[0].caption, "Quillex");
    EXPECT_TRUE(form.Active());
    EXPECT_FALSE(plat::quit_requested()) << "the program goes on";

    qx::window_services().save_productivity_history = [] { throw std::runtime_error("disk full"); };
    EXPECT_THROW(plat::send_message(handle(), plat::WM_CLOSE, 0, 0), std::runtime_error);
    EXPECT_EQ(boxes.size(), 1u) << "no box once the close has begun";
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "shutdown handler"), 1)
        << "a close broken off ends the program like one after the close";
}

TEST_F(MainFormWindowTest, ACommandGivesTheFocusBackToTheClientOrTheEditor)
{
    auto& form = running();
    const auto client = client_in_front();
    auto& s = qx::window_services();
    s.return_focus = {};  // the command unit's own routine is not there
    s.editor_exists = [] { return true; };
    s.focus_editor = [this] { calls_.push_back("focus editor"); };

    // With the program in front, Ctrl+D's focus return brings the linked client forward.
    plat::set_foreground_window(handle());
    form.Shortcut_Key('D', true, false);
    EXPECT_EQ(plat::foreground_window(), client.top);

    // A minimised client is left where it is.
    plat::show_window(client.top, plat::SW_MINIMIZE);
    plat::set_foreground_window(handle());
    qx::engine_services().give_focus_to_client();  // an advisory click's return
    // A minimised client is not brought forward, so the main window keeps the foreground.
    EXPECT_EQ(plat::foreground_window(), handle());

    // In full screen, a command's focus return goes to the editor instead.
    qx::Set_Full_Screen();
    calls_.clear();
    plat::send_message(handle(), qx::kMsgClipboardStatistics, 0, 0);
    EXPECT_EQ(calls_, (Calls{"statistics", "focus editor"}));
}
