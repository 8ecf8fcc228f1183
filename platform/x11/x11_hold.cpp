// The person's devices held during an output.
//
// Contract: while an output runs, every keyboard and pointer of the person's (each slave device but the
// program's own XTEST keyboard, the core one; the core XTEST pointer too) is grabbed with XInput 2 on a
// connection and thread of its own; what they type meanwhile reaches the chain alone, after every key the server
// took before the hold and in the order typed, and a key the chain passes goes on to the client after the output.
// At the end the devices are let go only once every key handed over has been typed, the keys held back among
// them; the program then lets go of every key it holds for the person, and each master keyboard is made to hold,
// through the person's own keyboard, what that keyboard holds (a key let go during the hold is let go there, a
// modifier still held is held there), and the keys taken in the last instant are typed there in their order. A
// signal ending the program ends the hold the same way. A refused grab lets the output run unheld. Needs the
// typing part's fences and the record part's echoes.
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
        output_went_ = false;
        output_stopped_ = false;
        trigger_keycode_ = 0;
    } else {
        release_waiting();  // the output ended or was cancelled before its keys could go: they go now
    }
    if (!hold_thread_.joinable()) {
        hold_ready_ = held;
        return;
    }
    tell_hold(held ? kHoldTake : kHoldRelease, hold_serial_);
}

// Esc stopped the output (the hold still on): what it sent that still waits here for the hold's fence, or for
// keys typed meanwhile, never goes. The hold's end would otherwise type it, unheld, as though the output went
// on; the person's keys typed again among it still go, in their order.
bool Driver::drop_unsent_output(bool give_back_key)
{
    output_stopped_ = true;
    // The output's keys that went out and are still to come back are no longer the output's once it has stopped:
    // read as typed, a ':' of it would start its automatic space again and a paste's text would be typed twice.
    // Their releases still reach the chain where it read the press.
    std::set<unsigned> unread_presses;
    for (Sent& s : sent_) {
        if (s.silent || s.extra != kOwnInputExtraInfo)
            continue;
        if (s.down) {
            s.silent = true;
            unread_presses.insert(s.keycode);
        } else if (unread_presses.erase(s.keycode)) {
            s.silent = true;
        }
    }
    std::size_t dropped = 0;
    bool paste_unsent = false;  // the client never got the combination that pastes (which may be Shift+Insert)
    auto output = [](const Input& in) {
        return in.type == INPUT_KEYBOARD && in.ki.extra_info != kReplayedInputExtraInfo;
    };
    // A release goes all the same unless its press is dropped too: a key the output pressed in a block sent
    // already is never left down.
    std::multiset<int> pressed;
    for (Waiting& w : waiting_) {
        paste_unsent = paste_unsent || std::any_of(w.keys.begin(), w.keys.end(), [&](const Input& in) {
                           return output(in) && !(in.ki.flags & KEYEVENTF_KEYUP) &&
                                  (in.ki.vk == 'V' || in.ki.vk == kVkInsert);
                       });
        dropped += drop_output_keys(w.keys, pressed);
    }
    std::erase_if(waiting_, [](const Waiting& w) { return w.keys.empty(); });
    // Those waiting behind a paste or a copy too (a release there of a press dropped here goes with it).
    if (windows_)
        dropped += windows_->drop_output(paste_unsent, pressed);
    if (dropped)
        trace_key("x11: the output stopped, %lu of its keys not sent\n", static_cast<unsigned long>(dropped));
    // The key that began an output standing for it was taken from the client (or never reached it): with none of
    // the output gone out, it goes back as typed, ahead of the keys held back after it. The chain, which read it
    // once, never reads it again (it would begin the same output).
    const unsigned trigger = trigger_keycode_;
    trigger_keycode_ = 0;
    if (give_back_key && trigger && !output_went_) {
        std::vector<Input> keys;
        auto key = [&](int vk, bool down) {
            const KeyInfo info = keys_.key(keys_.keycode_of_vk(vk));
            Input in;
            in.type = INPUT_KEYBOARD;
            in.ki.vk = static_cast<std::uint16_t>(vk);
            in.ki.scan = static_cast<std::uint16_t>(info.scan);
            in.ki.flags = (down ? 0 : KEYEVENTF_KEYUP) | (info.extended ? KEYEVENTF_EXTENDEDKEY : 0);
            in.ki.extra_info = kReplayedInputExtraInfo;
            keys.push_back(in);
        };
        const int vk = keys_.key(trigger).vk;
        if (trigger_level3_)
            key(kVkRightAlt, true);
        if (trigger_shift_)
            key(kVkLeftShift, true);
        key(vk, true);
        key(vk, false);
        if (trigger_shift_)
            key(kVkLeftShift, false);
        if (trigger_level3_)
            key(kVkRightAlt, false);
        trace_key("x11: the output stopped before any of it went, its key %lu given back\n", trigger);
        waiting_.insert(waiting_.begin(), Waiting{std::move(keys), true, {}});
    }
    return dropped != 0;
}

// A command to the hold thread, which waits on its own connection for events of its wake window.
void Driver::tell_hold(long command, unsigned serial)
{
    send_wake(dpy_, hold_wake_, command, static_cast<long>(serial));
}

// Every key the hold handed over before its end has been typed (the request follows them on the same
// connection): the hold may let the devices go.
void Driver::hold_handed_over(unsigned serial)
{
    if (holding_ || serial != hold_serial_ || !hold_thread_.joinable())
        return;
    if (!held_queue_.empty() || !unsent_held_.empty() || !waiting_.empty() || unfenced_hold_) {
        // Answered once the keys still waiting here are typed, those held back during the output among them: a
        // key of theirs typed after the devices are back could land behind the person's next keys, or press
        // again a key they have let go of meanwhile.
        handed_over_ = serial;
        return;
    }
    handed_over_ = 0;
    release_mirrors();
    tell_hold(kHoldUngrab, serial);
}

// The hold is about to end: every key the program holds on its keyboard for the person (a key of theirs it typed
// while their keyboards were held, a modifier an output gave back) is let go, without the chain hearing of it.
// The hold's end gives each master what its keyboard still holds, on that keyboard (`hand_back`), so the person's
// next keys come with their own modifiers and their release lets go of them. A key the program holds for a
// client of the shared keyboard stays: that client's release lets go of it.
void Driver::release_mirrors()
{
    const std::set<unsigned> own = own_down_;
    for (unsigned keycode : own) {
        if (!shared_down_.count(keycode))
            emit(keycode, false, keys_.key(keycode).vk, 0, true);
    }
    XFlush(dpy_);
}

void Driver::hold_taken(unsigned serial)
{
    if (serial != hold_serial_)
        return;
    // The keys the person typed just before the hold took their keyboard reach the chain through the record
    // connection, the keys it takes reach it from the hold thread: those wait until a fence sent now has come
    // back, behind every key the server took before (also when the output has ended meanwhile).
    if (fence_keycode_ && !display_lost()) {
        unfenced_hold_ = serial;
        trace_key("x11: the hold's keys wait for its opening fence %lu\n", serial);
        emit_fence().opens = serial;
    }
    if (!holding_)
        return;
    hold_ready_ = true;
    if (!waiting_.empty() && !fence_out_)
        send_fence();
}

// A key or button the hold took: read after every key the server took before the hold.
void Driver::on_taken(const Held& h)
{
    if (unfenced_hold_) {
        opening_queue_.push_back(h);
        return;
    }
    on_held(h);
}

// The hold's opening fence came back: the keys it took meanwhile are read now, in their order.
void Driver::opening_fence_returned(unsigned serial)
{
    if (serial != unfenced_hold_)
        return;
    unfenced_hold_ = 0;
    std::vector<Held> taken;
    taken.swap(opening_queue_);
    for (const Held& h : taken)
        on_held(h);
    if (handed_over_)
        hold_handed_over(handed_over_);
}

bool device_has_property(Display* dpy, int device, Atom property)
{
    int count = 0;
    Atom* properties = XIListProperties(dpy, device, &count);
    const bool found = properties && std::find(properties, properties + count, property) != properties + count;
    if (properties)
        XFree(properties);
    return found;
}

std::set<unsigned> device_keys(Display* dpy, XDevice* device)
{
    std::set<unsigned> keys;
    XDeviceState* state = device ? XQueryDeviceState(dpy, device) : nullptr;
    if (!state)
        return keys;
    const XInputClass* c = state->data;
    for (int i = 0; i < state->num_classes; ++i) {
        if (c->c_class == KeyClass) {
            const auto* k = reinterpret_cast<const XKeyState*>(c);
            for (unsigned kc = 0; kc < 256; ++kc) {
                if (key_map_down(k->keys, kc))
                    keys.insert(kc);
            }
        }
        c = reinterpret_cast<const XInputClass*>(reinterpret_cast<const char*>(c) + c->length);
    }
    XFreeDeviceState(state);
    return keys;
}

bool device_key_down(Display* dpy, int device, unsigned keycode)
{
    XDevice* opened = XOpenDevice(dpy, static_cast<XID>(device));
    const bool down = opened && device_keys(dpy, opened).count(keycode);
    if (opened)
        XCloseDevice(dpy, opened);
    return down;
}

// While an output runs, every keyboard and pointer of the person's is grabbed (each slave device, so that the
// program's own XTEST keyboard goes on typing to the client): what they type comes here alone and reaches the
// chain as hardware, and the output types what the chain passes on the program's keyboard. A grabbed keyboard is
// cut off from its master meanwhile: as the hold ends, each master is made to hold again what its keyboard holds
// (`hand_back`), on that keyboard itself, so that the person's next keys come with their own modifiers.
void Driver::hold_loop()
{
    const Atom xtest = XInternAtom(hold_, "XTEST Device", False);
    std::vector<int> held;
    std::map<int, int> master_pointer;           // by slave: the pointer of the master it was attached to
    std::map<int, std::set<unsigned>> pressed;   // by slave: keys pressed during the hold
    std::map<int, std::set<unsigned>> let_go;    // by slave: keys let go during the hold, pressed before it
    // slave, key: a press this thread made on a held slave (`let_go_now`), as the serials of the first request of
    // its repair and of the round trip that ends it, with the server held. The server makes the press's event
    // while it takes them, so the event carries a serial between the two: a press the person typed before the
    // repair has an earlier serial, one typed after it a later one, and both are theirs. A marker whose press
    // made no event thus never takes a press of the person's for the repair's.
    struct Repair {
        unsigned long first = 0;
        unsigned long last = 0;
    };
    std::map<std::pair<int, unsigned>, Repair> faked;
    // As the hold ends, the keys it takes no longer go to the main thread: they wait (`late`) until the main
    // thread has typed every key it was handed before, and are then typed from here on the keyboard they came
    // from, once it is back with its master, so that no key typed after can overtake them.
    struct Late {
        int device = 0;
        Held h;
    };
    bool ending = false;
    unsigned ending_serial = 0;
    std::vector<Late> late;
    // By slave: keys pressed during a hold and still down at its end, which the output typed already and their
    // master never got. Their release reaches the master no more, so it is watched for in the raw events.
    std::map<int, std::set<unsigned>> still;
    bool refusal_said = false;
    int core_pointer = 0;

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
        XIGetClientPointer(hold_, None, &core_pointer);
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(hold_, XIAllDevices, &count);
        std::map<int, int> attachment;
        int own_keyboard = 0;
        for (int i = 0; i < count; ++i) {
            attachment[devices[i].deviceid] = devices[i].attachment;
            if (devices[i].deviceid == core_pointer)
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
            if (d.use == XISlaveKeyboard && d.attachment == own_keyboard &&
                device_has_property(hold_, d.deviceid, xtest))
                continue;
            if (grab(d.deviceid, d.use == XISlaveKeyboard)) {
                held.push_back(d.deviceid);
                if (d.use == XISlaveKeyboard)
                    master_pointer[d.deviceid] = attachment[d.attachment];
            } else {
                refused = true;
            }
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
        const unsigned long serial = x->serial;
        XFreeEventData(hold_, &e.xcookie);
        if (h.key && h.down) {
            const auto it = faked.find({device, h.detail});
            if (it != faked.end() && static_cast<long>(serial - it->second.first) >= 0 &&
                static_cast<long>(it->second.last - serial) >= 0) {
                faked.erase(it);
                return;  // the press of a repair, never the person's
            }
        }
        // A key held through the output is typed once after it: the server's repeats of it while held are not
        // the person's keys.
        if (repeat)
            return;
        if (h.key && h.down)
            pressed[device].insert(h.detail);
        else if (h.key && !pressed[device].erase(h.detail) && !let_go_now(device, h.detail))
            let_go[device].insert(h.detail);
        if (h.key && !h.down && still.count(device))
            still[device].erase(h.detail);
        if (ending && h.key) {
            late.push_back(Late{device, h});
            return;
        }
        post_to_main_thread([h] {
            if (auto d = current())
                d->on_taken(h);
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
    let_go_now = [&](int slave, unsigned keycode) {
        if (ending_grab || std::find(held.begin(), held.end(), slave) == held.end() ||
            IsModifierKey(XkbKeycodeToKeysym(hold_, static_cast<KeyCode>(keycode), 0, 0)))
            return false;
        XDevice* device = open_device(slave);
        if (!device)
            return false;
        XGrabServer(hold_);
        // The person may have pressed the key again already, in the instant after its release (a doubled
        // letter): the keyboard holds it again, and its press is on its way here as theirs. A press of the
        // repair would then make no event, or a repeat, and its release would take the key from the keyboard
        // while the person holds it, so that the server drops their own release. The repair then lets go first,
        // which the master needs, and presses the key again once the keyboard is held, where it is down for the
        // person until their release comes here. Either way the repair presses a key the keyboard does not hold.
        const bool again = device_keys(hold_, device).count(keycode) != 0;
        Repair repair;
        repair.first = NextRequest(hold_);
        if (!again)
            XTestFakeDeviceKeyEvent(hold_, device, keycode, True, nullptr, 0, CurrentTime);
        XIUngrabDevice(hold_, slave, CurrentTime);
        XTestFakeDeviceKeyEvent(hold_, device, keycode, False, nullptr, 0, CurrentTime);
        bool pressed_by_repair = !again;
        if (!grab(slave, true)) {
            held.erase(std::find(held.begin(), held.end(), slave));  // what it types now reaches the chain as typed
        } else if (again) {
            XTestFakeDeviceKeyEvent(hold_, device, keycode, True, nullptr, 0, CurrentTime);
            pressed_by_repair = true;
        }
        XSync(hold_, False);  // the repair's press has made its event by the answer
        repair.last = LastKnownRequestProcessed(hold_);
        if (pressed_by_repair)
            faked[{slave, keycode}] = repair;
        XUngrabServer(hold_);
        XFlush(hold_);
        trace("x11: held key let go on its master %lu\n", keycode);
        return true;
    };
    // The keys a master holds now: the core protocol answers for the master of the connection's client pointer.
    auto master_keys = [&](int pointer) {
        std::set<unsigned> keys;
        if (!pointer)
            return keys;
        XISetClientPointer(hold_, None, pointer);
        char bits[32] = {};
        XQueryKeymap(hold_, bits);
        XISetClientPointer(hold_, None, core_pointer);
        for (unsigned kc = 0; kc < 256; ++kc) {
            if (key_map_down(bits, kc))
                keys.insert(kc);
        }
        return keys;
    };
    auto is_modifier = [&](unsigned keycode) {
        return IsModifierKey(XkbKeycodeToKeysym(hold_, static_cast<KeyCode>(keycode), 0, 0));
    };
    // With the devices back with their masters and the server held: each keyboard's master is made to hold what
    // the keyboard held as the hold began to end, then the keys taken since are typed on that keyboard, in their
    // order. The master gets each modifier the person held then (the program let go of its own copy before), and
    // keeps the keys it held from before the hold; a key pressed during the hold, which the output typed already,
    // never reaches it. A key is pressed or let go on the keyboard itself, never on the program's: it is the
    // person's to let go of, and their release comes from that keyboard. The master drops a press of a key it
    // holds and a release of one it does not, so each step changes it only where it differs.
    auto hand_back = [&](std::vector<int> slaves) {
        // A keyboard let go of already (held again in vain after a key's release) may have keys taken too.
        for (const Late& k : late) {
            if (std::find(slaves.begin(), slaves.end(), k.device) == slaves.end())
                slaves.push_back(k.device);
        }
        std::size_t typed = 0;
        unsigned last_up = 0;
        for (int slave : slaves) {
            if (!master_pointer.count(slave))
                continue;  // a pointer
            XDevice* device = open_device(slave);
            if (!device)
                continue;
            auto fake = [&](unsigned keycode, bool down) {
                // A key pressed again right after its release waits for the server's next millisecond, as the
                // output's own keys do (`kRepeatGap`).
                if (down && keycode == last_up) {
                    XSync(hold_, False);
                    std::this_thread::sleep_for(kRepeatGap);
                }
                last_up = down ? 0 : keycode;
                XTestFakeDeviceKeyEvent(hold_, device, keycode, down ? True : False, nullptr, 0, CurrentTime);
            };
            const std::set<unsigned> now = device_keys(hold_, device);
            std::set<unsigned> began = now;  // the keyboard as the hold began to end: the late keys taken back
            for (auto it = late.rbegin(); it != late.rend(); ++it) {
                if (it->device != slave)
                    continue;
                if (it->h.down)
                    began.erase(it->h.detail);
                else
                    began.insert(it->h.detail);
            }
            const std::set<unsigned> master = master_keys(master_pointer[slave]);
            std::set<unsigned> wanted;  // on the keyboard as its master should see it before the late keys
            for (unsigned keycode : began) {
                if (is_modifier(keycode) || master.count(keycode))
                    wanted.insert(keycode);
            }
            std::set<unsigned>& unseen = still[slave];  // down, typed by the output, never on the master
            for (unsigned keycode : now) {
                if (began.count(keycode) && !wanted.count(keycode))
                    unseen.insert(keycode);
            }
            std::set<unsigned> on_keyboard = wanted;
            on_keyboard.insert(unseen.begin(), unseen.end());
            for (unsigned keycode : now) {
                if (!on_keyboard.count(keycode))
                    fake(keycode, false);  // pressed since: typed below in its place
                else if (!master.count(keycode) && wanted.count(keycode))
                    fake(keycode, false);  // a modifier the master lost: pressed again below
            }
            // Let go during the hold, before it began to end: the master lets go of it too.
            for (unsigned keycode : let_go[slave]) {
                if (!began.count(keycode) && master.count(keycode)) {
                    fake(keycode, true);
                    fake(keycode, false);
                }
            }
            for (unsigned keycode : wanted) {
                if (!now.count(keycode) || !master.count(keycode))
                    fake(keycode, true);
            }
            // The chain hears the release of a press the output typed, which the master never had.
            auto chain_let_go = [&](unsigned keycode) {
                unseen.erase(keycode);
                post_to_main_thread([keycode] {
                    if (auto d = current())
                        d->person_let_go(keycode);
                });
            };
            std::set<unsigned> pressed_here;  // pressed below on the master: each is let go of below, once
            for (const Late& k : late) {
                if (k.device != slave)
                    continue;
                ++typed;
                const unsigned keycode = k.h.detail;
                if (k.h.down) {
                    // A key pressed again was let go of first: its earlier press, typed by the output, ends in the
                    // chain before this one is read, and this one is the master's, released on the master.
                    if (unseen.count(keycode))
                        chain_let_go(keycode);
                    fake(keycode, true);
                    on_keyboard.insert(keycode);
                    pressed_here.insert(keycode);
                } else if (pressed_here.erase(keycode) || (on_keyboard.count(keycode) && !unseen.count(keycode))) {
                    on_keyboard.erase(keycode);
                    fake(keycode, false);
                } else {
                    // Pressed during the hold and typed by the output: the master never had it, the chain did.
                    on_keyboard.erase(keycode);
                    chain_let_go(keycode);
                }
            }
            if (unseen.empty())
                still.erase(slave);
        }
        if (typed)
            trace("x11: typed as the hold ended %lu\n", typed);
        late.clear();
    };
    // The server is held from the last look to the end: no key a client types through XTEST is taken in between,
    // so none is typed after the ungrab behind a later one. Only a physical keyboard's key read in the moment
    // between the last look and the ungrab still is. A signal's ending waits until the keyboards are handed back
    // (the program's end must leave no key down, nor a master short of what its keyboard holds).
    auto ungrab = [&] {
        std::lock_guard handing_back(g_left.handing_back);
        ending_grab = true;
        XGrabServer(hold_);
        drain();
        // The raw releases are watched from before the ungrab, so that no release slips between the two.
        watch_raw(true);
        for (int id : held)
            XIUngrabDevice(hold_, id, CurrentTime);
        const std::vector<int> slaves = held;
        held.clear();
        // What the devices typed between the last look and the ungrab.
        drain();
        ending = false;
        hand_back(slaves);
        close_devices();
        if (still.empty())
            watch_raw(false);
        XUngrabServer(hold_);
        ending_grab = false;
        XSync(hold_, False);
        pressed.clear();
        let_go.clear();
        faked.clear();
        master_pointer.clear();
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
                    for (const Late& k : late) {
                        post_to_main_thread([h = k.h] {
                            if (auto d = current())
                                d->on_taken(h);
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
            hold_ended_for_signal();
            return;  // kHoldQuit
        }
        if (e.type == GenericEvent && e.xcookie.extension == xi_opcode_)
            take_event(e);
    }
    hold_ended_for_signal();
}

// The hold thread has let every device go for good.
void Driver::hold_ended_for_signal()
{
    std::lock_guard lock(hold_end_mutex_);
    hold_thread_done_ = true;
    hold_end_changed_.notify_all();
}

// A signal ends the program (any thread, on a connection of its own): the hold thread lets the person's devices
// go and hands their keys back to their masters first, within a bound.
bool Driver::end_hold_for_signal(Display* dpy)
{
    if (!hold_thread_.joinable())
        return true;
    send_wake(dpy, hold_wake_, kHoldQuit);
    std::unique_lock lock(hold_end_mutex_);
    return hold_end_changed_.wait_for(lock, std::chrono::seconds(2), [&] { return hold_thread_done_; });
}

// The person let go of a key they pressed during an output and held past its end, which the output typed for
// them and let go of as the hold ended: the chain hears of the release (their master never had the key).
void Driver::person_let_go(unsigned keycode)
{
    const KeyInfo info = keys_.key(keycode);
    if (info.vk)
        feed_key_event(hardware_key(info, false));
    trace("x11: held key let go %lu\n", keycode);
}

// A key or button the hold took from the person. The keys held back during the output are typed at its end and
// reach the chain only when their echoes come back, so a key taken after them waits for those echoes (a fence
// behind them): the chain reads the person's keys in the order they were typed, and a short form among the
// keys typed back starts its output before the keys after it are read.
void Driver::on_held(const Held& h)
{
    if (fence_keycode_ &&
        (!held_queue_.empty() || !unsent_held_.empty() || typed_echo_pending() || replay_waiting())) {
        held_queue_.push_back(h);
        if (!held_fence_out_)
            send_held_fence();
        return;
    }
    take_held(h);
}

// BackSpaces of the program's whose echoes are still to come, or that wait to go: a key of the person's read
// before their echo reached the client ahead of them, and they erase it in place of what they were sent for.
bool Driver::erasers_in_flight() const
{
    const unsigned backspace = output_keycode(kVkBackspace);
    return late_erasers_ || (backspace && std::any_of(sent_.begin(), sent_.end(), [&](const Sent& s) {
                                 return s.keycode == backspace && s.silent;
                             }));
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
    if (!flush_unsent_held())
        return;
    while (!held_queue_.empty()) {
        if (typed_echo_pending() || replay_waiting()) {
            send_held_fence();
            return;
        }
        const Held h = held_queue_.front();
        held_queue_.pop_front();
        take_held(h);
        if (!unsent_held_.empty())
            return;  // a key typed meanwhile is read first; the fence that waits for it is out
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
            Held passed = h;
            // AltGr reaches the chain as left Ctrl with right Alt: neither makes the key a combination.
            const bool altgr = altgr_is_right_alt() && get_async_key_state(kVkRightAlt) < 0;
            const bool ctrl = get_async_key_state(altgr ? kVkRightControl : kVkControl) < 0;
            const bool alt = get_async_key_state(altgr ? kVkLeftAlt : kVkAlt) < 0;
            passed.modifiers = (ctrl ? kHeldCtrl : 0) | (alt ? kHeldAlt : 0) |
                               (get_async_key_state(kVkShift) < 0 ? kHeldShift : 0);
            emit_held(passed, info.vk);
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

// A held key the chain passed goes to the client, which never had it, unless a key typed since the last look
// (through a keyboard nobody holds) has reached the client ahead of it: typed now, this key would land behind
// that one, and a BackSpace among them would erase it. It then waits, with the keys the chain passes after it,
// until the key typed meanwhile has been read (and erased in the client); it is typed again after them.
void Driver::emit_held(const Held& h, int vk)
{
    if (!unsent_held_.empty()) {
        unsent_held_.push_back(h);
        return;
    }
    if (h.down && held_key_lag_ms_ > 0) {
        trace("x11: held key %lu goes out late\n", h.detail);
        std::this_thread::sleep_for(std::chrono::milliseconds(held_key_lag_ms_));
    }
    send_erasers_now();
    if (h.down && fence_keycode_) {
        grab_server();
        if (!others_read_before_grab()) {
            ungrab_server();
            XFlush(dpy_);
            unsent_held_.push_back(h);
            trace_key("x11: held key %lu waits for keys typed meanwhile\n", h.detail);
            if (!held_fence_out_)
                send_held_fence();
            return;
        }
        emit_held_key(h, vk);
        ungrab_server();
        XFlush(dpy_);
        return;
    }
    emit(held_output_keycode(h.detail), h.down, vk, 0, true);
    XFlush(dpy_);
}

// With the server grabbed and every key typed before read: a held key goes out. A Return or BackSpace the chain
// read with Ctrl, Alt or Shift still down (typed again with the person's keys, from a modifier's press on) goes
// out with it even when the person let go of that modifier through the shared XTEST keyboard meanwhile (the
// server dropped the program's press of it then): pressed for the key and let go after it, or a Ctrl+BackSpace the
// chain took for one would erase a character, not a word. Any other key the chain read with Shift goes out with it
// the same way: the Shift the program pressed again for it is let go by another client's release of its own Shift
// on that keyboard ("Next" came "next").
void Driver::emit_held_key(const Held& h, int vk)
{
    std::vector<unsigned> pressed;
    // The server's keymap, asked for once and only when needed (a round trip on the path of every key typed
    // again); with the server grabbed, nobody else's keys change it meanwhile.
    char down[32] = {};
    bool keymap_read = false;
    auto read_keymap = [&] {
        if (!keymap_read)
            XQueryKeymap(dpy_, down);
        keymap_read = true;
    };
    const bool return_or_backspace = vk == kVkReturn || vk == kVkBackspace;
    if (h.down && h.modifiers && (return_or_backspace || ((h.modifiers & kHeldShift) && !modifier_vk(vk)))) {
        read_keymap();
        auto held = [&](int left, int right) {
            for (unsigned keycode = 8; keycode < 256; ++keycode) {
                const int key_vk = keys_.key(keycode).vk;
                if ((key_vk == left || key_vk == right) && key_map_down(down, keycode))
                    return true;
            }
            return false;
        };
        const std::pair<unsigned, std::pair<int, int>> families[] = {{kHeldCtrl, {kVkLeftControl, kVkRightControl}},
                                                                     {kHeldAlt, {kVkLeftAlt, kVkRightAlt}},
                                                                     {kHeldShift, {kVkLeftShift, kVkRightShift}}};
        for (const auto& [bit, family] : families) {
            const unsigned keycode = keys_.keycode_of_vk(family.first);
            if (!return_or_backspace && bit != kHeldShift)
                continue;
            if ((h.modifiers & bit) && keycode && !held(family.first, family.second)) {
                trace_key("x11: %lu let go before the key read with it went out, pressed for it\n", keycode);
                emit(keycode, true, family.first, 0, true);
                pressed.push_back(keycode);
            }
        }
    }
    // A modifier another client typing through the shared XTEST keyboard holds now (xdotool's Shift pressed for its
    // next key, a ':') was not down as the person typed this key: on that keyboard it would shift or combine it too
    // ("line" came "LINE"). It is let go for the key and pressed again after it, for that client, which lets go of
    // it itself; with the server grabbed nobody else's key falls between.
    std::vector<unsigned> lent;
    if (h.down && !modifier_vk(vk) && !shared_down_.empty()) {
        read_keymap();
        for (const unsigned keycode : shared_down_) {
            const int key_vk = keys_.key(keycode).vk;
            const unsigned bit = key_vk == kVkLeftShift || key_vk == kVkRightShift       ? kHeldShift
                                 : key_vk == kVkLeftControl || key_vk == kVkRightControl ? kHeldCtrl
                                 : key_vk == kVkLeftAlt                                   ? kHeldAlt
                                                                                          : 0;
            // One the program holds for the person (a Shift typed again) is theirs; one it pressed again for
            // another client stands for that client's.
            const bool ours = own_down_.count(keycode) && !pressed_again_.count(keycode);
            if (!bit || (h.modifiers & bit) || ours || !key_map_down(down, keycode))
                continue;
            trace_key("x11: %lu held by another client, let go for a key typed without it\n", keycode);
            emit(keycode, false, key_vk, 0, true);
            lent.push_back(keycode);
        }
    }
    emit(held_output_keycode(h.detail), h.down, vk, 0, true);
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it)
        emit(*it, false, keys_.key(*it).vk, 0, true);
    for (const unsigned keycode : lent) {
        emit(keycode, true, keys_.key(keycode).vk, 0, true);
        pressed_again_.insert(keycode);
    }
}

// The keycode a held key goes out on: a Return, the keypad's Enter, a Linefeed and a BackSpace on the output's own
// spare keycodes, as the output types them. On the keymap's keys they would set off the program's own grab, which
// holds the keyboard (and repeats the key) until the chain's thread, busy typing the keys after it, answers.
unsigned Driver::held_output_keycode(unsigned keycode) const
{
    if (return_keycode_ && keycode == keys_.linefeed_keycode())
        return return_keycode_;
    const int vk = keys_.key(keycode).vk;
    if (vk == kVkReturn || vk == kVkBackspace) {
        if (const unsigned own = output_keycode(vk))
            return own;
    }
    return keycode;
}

// The held keys the chain passed while a key typed meanwhile was still to be read go out, every key typed before
// now having been read: false when yet another came meanwhile (a fence waits for it again).
bool Driver::flush_unsent_held()
{
    if (unsent_held_.empty())
        return true;
    send_erasers_now();
    grab_server();
    if (!others_read_before_grab()) {
        ungrab_server();
        XFlush(dpy_);
        send_held_fence();
        return false;
    }
    std::vector<Held> keys;
    keys.swap(unsent_held_);
    for (const Held& h : keys)
        emit_held_key(h, keys_.key(h.detail).vk);
    ungrab_server();
    XFlush(dpy_);
    return true;
}

}  // namespace plat::x11::inner
