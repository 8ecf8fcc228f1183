// The person's devices held during an output.
//
// Contract: while an output runs, every keyboard and pointer of the person's (each slave device but the
// program's own XTEST keyboard, the core one; the core XTEST pointer too) is grabbed with XInput 2 on a connection and thread of its own; what they type
// meanwhile reaches the chain alone, in the order typed, and a key the chain passes goes on to the client after
// the output. At the end the devices are let go only once every key handed over has been typed; a key let go
// during the hold is let go on its master too, and one still held past it is released with the person's release.
// A refused grab lets the output run unheld. Needs the typing part's fences and the record part's echoes.
#include "platform/x11/x11_driver_inner.h"

namespace plat::x11::inner {

// The hold connection and its thread: false when the server has no XInput 2 (outputs then run unheld).
bool Driver::open_hold()
{
    int event = 0, error = 0;
    hold_ = XOpenDisplay(DisplayString(dpy_));
    watch_connection(hold_);
    if (!hold_ || !XQueryExtension(hold_, "XInputExtension", &xi_opcode_, &event, &error))
        return false;
    int major = 2, minor = 2;
    if (XIQueryVersion(hold_, &major, &minor) != Success)
        return false;
    XSetWindowAttributes attributes{};
    hold_wake_ = XCreateWindow(hold_, DefaultRootWindow(hold_), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                               &attributes);
    XSync(hold_, False);
    record_.hold_base = xcb_get_setup(XGetXCBConnection(hold_))->resource_id_base;
    hold_thread_ = std::thread([this] { hold_loop(); });
    return true;
}

// Called as an output begins and ends: the hold thread takes or lets go of the person's devices. The output's keys
// wait until the hold is in place (`hold_taken`) and a fence has come back.
void Driver::hold(bool held)
{
    if (held == holding_ || display_lost())
        return;
    holding_ = held;
    hold_ready_ = false;
    fence_out_ = 0;
    if (held) {
        ++hold_serial_;
        handed_over_ = 0;  // the hold goes on
    } else {
        release_waiting();  // the output ended or was cancelled before its keys could go: they go now
    }
    if (!hold_thread_.joinable()) {
        hold_ready_ = held;
        return;
    }
    tell_hold(held ? kHoldTake : kHoldRelease, hold_serial_);
}

// A command to the hold thread, which waits on its own connection for events of its wake window.
void Driver::tell_hold(long command, unsigned serial)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = hold_wake_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = command;
    e.xclient.data.l[1] = static_cast<long>(serial);
    XSendEvent(dpy_, hold_wake_, False, 0, &e);
    XFlush(dpy_);
}

// Every key the hold handed over before its end has been typed (the request follows them on the same
// connection): the hold may let the devices go.
void Driver::hold_handed_over(unsigned serial)
{
    if (holding_ || serial != hold_serial_ || !hold_thread_.joinable())
        return;
    if (!held_queue_.empty()) {
        handed_over_ = serial;  // answered once the keys still waiting here are typed
        return;
    }
    handed_over_ = 0;
    tell_hold(kHoldUngrab, serial);
}

void Driver::hold_taken(unsigned serial)
{
    if (!holding_ || serial != hold_serial_)
        return;
    hold_ready_ = true;
    if (!waiting_.empty() && !fence_out_)
        send_fence();
}

namespace {

bool has_property(Display* dpy, int device, Atom property)
{
    int count = 0;
    Atom* properties = XIListProperties(dpy, device, &count);
    const bool found = properties && std::find(properties, properties + count, property) != properties + count;
    if (properties)
        XFree(properties);
    return found;
}

}  // namespace

// While an output runs, every keyboard and pointer of the person's is grabbed (each slave device, so that the
// program's own XTEST keyboard goes on typing to the client): what they type comes here alone and reaches the
// chain as hardware. A grabbed keyboard is cut off from its master meanwhile, and the master keeps holding a key
// that was down when the hold began and let go during it: such keys are let go on their master when the hold
// ends (`repair`).
void Driver::hold_loop()
{
    const Atom xtest = XInternAtom(hold_, "XTEST Device", False);
    std::vector<int> held;
    std::map<int, std::set<unsigned>> pressed;   // by slave: keys pressed during the hold
    std::map<int, std::set<unsigned>> let_go;    // by slave: keys let go during the hold, pressed before it
    std::set<std::pair<int, unsigned>> faked;    // slave, key: a press this thread made on a held slave
    std::map<int, std::set<unsigned>> pressed_again;  // by slave: let-go keys pressed here, released at the ungrab
    // As the hold ends, the keys it takes no longer go to the main thread: they wait (`late`) until the main
    // thread has typed every key it was handed before, and are then typed from here, ahead of the ungrab, so
    // that no key typed once the devices are back can overtake them.
    bool ending = false;
    unsigned ending_serial = 0;
    std::vector<Held> late;
    // By slave: keys pressed during a hold and still down at its end. Their master never had them down and drops
    // their release, so it is watched for in the raw events.
    std::map<int, std::set<unsigned>> still;
    bool refusal_said = false;

    auto grab = [&](int device, bool keyboard) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        if (keyboard) {
            XISetMask(bits, XI_KeyPress);
            XISetMask(bits, XI_KeyRelease);
        } else {
            XISetMask(bits, XI_ButtonPress);
            XISetMask(bits, XI_ButtonRelease);
        }
        XIEventMask mask{device, sizeof bits, bits};
        return XIGrabDevice(hold_, device, DefaultRootWindow(hold_), CurrentTime, None, XIGrabModeAsync,
                            XIGrabModeAsync, False, &mask) == Success;
    };
    auto take = [&] {
        int own_pointer = 0;
        XIGetClientPointer(hold_, None, &own_pointer);
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(hold_, XIAllDevices, &count);
        int own_keyboard = 0;
        for (int i = 0; i < count; ++i) {
            if (devices[i].deviceid == own_pointer)
                own_keyboard = devices[i].attachment;
        }
        bool refused = false;
        for (int i = 0; i < count && !refused; ++i) {
            const XIDeviceInfo& d = devices[i];
            if (d.use != XISlaveKeyboard && d.use != XISlavePointer)
                continue;
            // The program types through the core XTEST keyboard, which goes on. The core XTEST pointer is held
            // like any other: a click another program makes there (as xdotool clicks) would otherwise move the
            // focus between two blocks of the output, and the rest of it would go to the window clicked.
            if (d.use == XISlaveKeyboard && d.attachment == own_keyboard && has_property(hold_, d.deviceid, xtest))
                continue;
            if (grab(d.deviceid, d.use == XISlaveKeyboard))
                held.push_back(d.deviceid);
            else
                refused = true;
        }
        XIFreeDeviceInfo(devices);
        if (refused) {
            for (int id : held)
                XIUngrabDevice(hold_, id, CurrentTime);
            held.clear();
            XFlush(hold_);
            if (!refusal_said) {
                std::fprintf(stderr, "quillex: the X server refused to hold a keyboard or pointer during an output: "
                                     "keys typed meanwhile reach the other program first, are erased there and "
                                     "typed again after the output\n");
                refusal_said = true;
            }
            return;
        }
        trace("x11: holding %lu devices\n", held.size());
    };
    // Set while the hold ends under its own server grab, which a grab of the server here would end early.
    bool ending_grab = false;
    // A key pressed before the hold and let go during it is let go on its master at once: the master, which never
    // gets the release, would otherwise go on repeating the key into the client for as long as the output types
    // (the marker's key, still down as the output began, let go a moment later by a person typing on). Held again
    // at once, the keyboard is let go of for no longer than the key's release takes, with the server held. A
    // modifier, which is not repeated and which the output itself lets go of and gives back, waits for the end.
    std::function<bool(int, unsigned)> let_go_now;
    // Each key and button taken goes to the main thread; the keys let go during the hold are noted for its end.
    auto watch_raw = [&](bool on) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        if (on)
            XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask{XIAllDevices, sizeof bits, bits};
        XISelectEvents(hold_, DefaultRootWindow(hold_), &mask, 1);
    };
    auto take_event = [&](XEvent& e) {
        if (!XGetEventData(hold_, &e.xcookie))
            return;
        if (e.xcookie.evtype == XI_RawKeyRelease) {
            const auto* raw = static_cast<const XIRawEvent*>(e.xcookie.data);
            const auto keycode = static_cast<unsigned>(raw->detail);
            const auto it = still.find(raw->deviceid);
            const bool watched = it != still.end() && it->second.erase(keycode);
            XFreeEventData(hold_, &e.xcookie);
            if (!watched)
                return;
            if (it->second.empty())
                still.erase(it);
            if (still.empty())
                watch_raw(false);
            post_to_main_thread([keycode] {
                if (auto d = current())
                    d->person_let_go(keycode);
            });
            return;
        }
        const auto* x = static_cast<const XIDeviceEvent*>(e.xcookie.data);
        Held h;
        h.key = x->evtype == XI_KeyPress || x->evtype == XI_KeyRelease;
        h.down = x->evtype == XI_KeyPress || x->evtype == XI_ButtonPress;
        h.detail = static_cast<unsigned>(x->detail);
        h.root_x = static_cast<int>(x->root_x);
        h.root_y = static_cast<int>(x->root_y);
        const int device = x->deviceid;
        const bool repeat = h.key && (x->flags & XIKeyRepeat);
        XFreeEventData(hold_, &e.xcookie);
        // A key held through the output is typed once after it: the server's repeats of it while held are not
        // the person's keys.
        if (repeat)
            return;
        if (h.key && h.down && faked.erase({device, h.detail}))
            return;  // the first half of a repair, never the person's
        if (h.key && h.down)
            pressed[device].insert(h.detail);
        else if (h.key && !pressed[device].erase(h.detail) && !let_go_now(device, h.detail))
            let_go[device].insert(h.detail);
        if (h.key && !h.down && still.count(device))
            still[device].erase(h.detail);
        if (ending && h.key) {
            late.push_back(h);
            return;
        }
        post_to_main_thread([h] {
            if (auto d = current())
                d->on_held(h);
        });
    };
    auto drain = [&] {
        XSync(hold_, False);
        XEvent queued;
        while (XCheckTypedEvent(hold_, GenericEvent, &queued)) {
            if (queued.xcookie.extension == xi_opcode_)
                take_event(queued);
        }
    };
    // A key pressed before the hold and let go during it stays down on the master, which never got the release
    // (a Shift so held shifts everything typed after). Pressing it again would type it again, so the keyboard
    // that let go of it presses it while still held (the press comes here and is dropped) and lets go once it is
    // back with its master: the master gets the release alone.
    // A device is opened once and closed only once the hold has let it go: the server ends a grab of its
    // device when the grabbing client closes it, which would hand the person's keys to the client while the
    // output's last keys are still being typed.
    std::map<int, XDevice*> opened;
    auto open_device = [&](int slave) {
        auto it = opened.find(slave);
        if (it == opened.end())
            it = opened.emplace(slave, XOpenDevice(hold_, static_cast<XID>(slave))).first;
        return it->second;
    };
    auto close_devices = [&] {
        for (const auto& [slave, device] : opened) {
            if (device)
                XCloseDevice(hold_, device);
        }
        opened.clear();
    };
    auto press_let_go = [&](int slave, const std::set<unsigned>& keys) {
        XDevice* device = open_device(slave);
        if (!device)
            return false;
        for (unsigned keycode : keys) {
            faked.insert({slave, keycode});
            XTestFakeDeviceKeyEvent(hold_, device, keycode, True, nullptr, 0, CurrentTime);
        }
        return true;
    };
    auto release_pressed_again = [&] {
        for (const auto& [slave, keys] : pressed_again) {
            XDevice* device = open_device(slave);
            if (!device)
                continue;
            for (unsigned keycode : keys)
                XTestFakeDeviceKeyEvent(hold_, device, keycode, False, nullptr, 0, CurrentTime);
        }
        pressed_again.clear();
    };
    auto repair_held = [&] {
        for (auto& [slave, keys] : let_go) {
            if (keys.empty() || std::find(held.begin(), held.end(), slave) == held.end())
                continue;
            if (press_let_go(slave, keys))
                pressed_again[slave].insert(keys.begin(), keys.end());
            keys.clear();
        }
    };
    // A key let go in the last moment, when its keyboard was frozen or back already: the keyboard is held again
    // for the moment, alone.
    auto repair_late = [&] {
        for (auto& [slave, keys] : let_go) {
            if (keys.empty() || !grab(slave, true))
                continue;
            press_let_go(slave, keys);
            XIUngrabDevice(hold_, slave, CurrentTime);
            pressed_again[slave].insert(keys.begin(), keys.end());
            keys.clear();
        }
    };
    let_go_now = [&](int slave, unsigned keycode) {
        if (ending_grab || std::find(held.begin(), held.end(), slave) == held.end() ||
            IsModifierKey(XkbKeycodeToKeysym(hold_, static_cast<KeyCode>(keycode), 0, 0)))
            return false;
        XDevice* device = open_device(slave);
        if (!device)
            return false;
        XGrabServer(hold_);
        faked.insert({slave, keycode});
        XTestFakeDeviceKeyEvent(hold_, device, keycode, True, nullptr, 0, CurrentTime);
        XIUngrabDevice(hold_, slave, CurrentTime);
        XTestFakeDeviceKeyEvent(hold_, device, keycode, False, nullptr, 0, CurrentTime);
        if (!grab(slave, true))
            held.erase(std::find(held.begin(), held.end(), slave));  // what it types now reaches the chain as typed
        XUngrabServer(hold_);
        XFlush(hold_);
        trace("x11: held key let go on its master %lu\n", keycode);
        return true;
    };
    // The keys taken since the hold began to end go to the client from here, through the program's own XTEST
    // keyboard: they come back through the record connection and reach the chain as the person's. The main
    // thread hears of each, so that a key left down this way is let go with the person's release.
    auto type_late = [&] {
        unsigned last_up = 0;
        for (const Held& h : late) {
            // A key typed again right after its release waits for the server's next millisecond, as the
            // output's own keys do (`kRepeatGap`).
            if (h.down && h.detail == last_up) {
                XSync(hold_, False);
                std::this_thread::sleep_for(kRepeatGap);
            }
            last_up = h.down ? 0 : h.detail;
            XTestFakeKeyEvent(hold_, h.detail, h.down ? True : False, CurrentTime);
            post_to_main_thread([keycode = h.detail, down = h.down] {
                if (auto d = current())
                    d->note_own_key(keycode, down);
            });
        }
        if (!late.empty())
            trace("x11: typed as the hold ended %lu\n", late.size());
        late.clear();
        XFlush(hold_);
    };
    // The server is held from the last look to the ungrab: no key a client types through XTEST is taken in
    // between, so none is typed after the ungrab behind a later one. Only a physical keyboard's key read in the
    // moment between the last look and the ungrab still is.
    auto ungrab = [&] {
        ending_grab = true;
        XGrabServer(hold_);
        drain();
        type_late();
        // The keys still down are watched from before the ungrab, so that no release slips between the two.
        for (const auto& [device, keys] : pressed)
            still[device].insert(keys.begin(), keys.end());
        watch_raw(true);
        for (int id : held)
            XIUngrabDevice(hold_, id, CurrentTime);
        held.clear();
        // What the devices typed between the last look and the ungrab.
        drain();
        type_late();
        ending = false;
        repair_late();
        release_pressed_again();
        close_devices();
        for (auto it = still.begin(); it != still.end();)
            it = it->second.empty() ? still.erase(it) : std::next(it);
        if (still.empty())
            watch_raw(false);
        XUngrabServer(hold_);
        ending_grab = false;
        XSync(hold_, False);
        pressed.clear();
        let_go.clear();
        trace("x11: hold released%.0lu\n", 0);
    };
    // The output has ended: the keys taken from now on wait here, and the main thread is asked to answer once it
    // has typed those it was handed.
    auto begin_release = [&](unsigned serial) {
        if (held.empty())
            return;
        ending = true;
        ending_serial = serial;
        drain();
        repair_held();
        post_to_main_thread([serial] {
            if (auto d = current())
                d->hold_handed_over(serial);
        });
    };

    XEvent e;
    while (next_event(hold_, e)) {
        if (e.type == ClientMessage && e.xclient.window == hold_wake_) {
            const long command = e.xclient.data.l[0];
            const auto serial = static_cast<unsigned>(e.xclient.data.l[1]);
            if (command == kHoldTake) {
                if (ending) {
                    // A new output began before the last one's hold ended: the hold goes on, and what it took
                    // meanwhile goes on to the chain, which holds it back for after that output.
                    for (const Held& h : late) {
                        post_to_main_thread([h] {
                            if (auto d = current())
                                d->on_held(h);
                        });
                    }
                    late.clear();
                    ending = false;
                }
                if (held.empty())
                    take();
                // Taken or refused: the output may type.
                post_to_main_thread([serial] {
                    if (auto d = current())
                        d->hold_taken(serial);
                });
                continue;
            }
            if (command == kHoldRelease) {
                if (!ending)
                    begin_release(serial);
                continue;
            }
            if (command == kHoldUngrab) {
                if (ending && serial == ending_serial)
                    ungrab();
                continue;
            }
            if (!held.empty())
                ungrab();
            return;  // kHoldQuit
        }
        if (e.type == GenericEvent && e.xcookie.extension == xi_opcode_)
            take_event(e);
    }
}

// The person let go of a key they pressed during an output and held past its end: the program's own copy of it
// (typed as the output ended) is let go too, and the chain hears of the release.
void Driver::person_let_go(unsigned keycode)
{
    if (!own_down_.count(keycode))
        return;
    const KeyInfo info = keys_.key(keycode);
    if (info.vk)
        feed_key_event(hardware_key(info, false));
    trace("x11: held key let go %lu\n", keycode);
    emit(keycode, false, info.vk, 0, true);
    XFlush(dpy_);
}

// A key or button the hold took from the person. The keys held back during the output are typed at its end and
// reach the chain only when their echoes come back, so a key taken after them waits for those echoes (a fence
// behind them): the chain reads the person's keys in the order they were typed, and a short form among the
// keys typed back starts its output before the keys after it are read.
void Driver::on_held(const Held& h)
{
    if (fence_keycode_ && (!held_queue_.empty() || typed_echo_pending() || replay_waiting())) {
        held_queue_.push_back(h);
        if (!held_fence_out_)
            send_held_fence();
        return;
    }
    take_held(h);
}

// Keys typed for the chain to read (not erasers, not the output's own) whose echoes are still to come.
bool Driver::typed_echo_pending() const
{
    return std::any_of(sent_.begin(), sent_.end(),
                       [](const Sent& s) { return !s.silent && s.extra != kOwnInputExtraInfo; });
}

void Driver::send_held_fence()
{
    held_fence_out_ = true;
    trace_key("x11: held keys wait for a fence %lu\n", held_queue_.size());
    emit_fence().held_fence = true;
}

// Every key typed before the fence has reached the chain: the held keys waiting for it go on, unless what they
// start (a key typed back) must itself be read first.
void Driver::held_fence_returned()
{
    held_fence_out_ = false;
    while (!held_queue_.empty()) {
        if (typed_echo_pending() || replay_waiting()) {
            send_held_fence();
            return;
        }
        const Held h = held_queue_.front();
        held_queue_.pop_front();
        take_held(h);
    }
    if (handed_over_)
        hold_handed_over(handed_over_);
}

// A held key reaches the chain as hardware (the output holds it back for later, Esc cancels it, a click is
// swallowed). A key the chain passes, the output having ended, goes on to the client, which never had it.
void Driver::take_held(const Held& h)
{
    if (h.key) {
        const KeyInfo info = keys_.key(h.detail);
        if (!info.vk)
            return;
        const bool swallowed = feed_person_key(h.detail, info, h.down);
        trace(h.down ? "x11: held key down %lu\n" : "x11: held key up %lu\n", h.detail);
        if (!swallowed) {
            emit(h.detail, h.down, info.vk, 0, true);
            XFlush(dpy_);
        }
        return;
    }
    const MessageId message = button_message(h.detail, h.down);
    if (!message)
        return;
    detail::MouseRecord m;
    m.message = message;
    m.pt = Point{h.root_x, h.root_y};
    feed_mouse_event(m);
}

}  // namespace plat::x11::inner
