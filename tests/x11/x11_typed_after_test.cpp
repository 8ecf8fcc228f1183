// Keys typed hard on the heels of an expansion, into programs nobody here wrote and into quillex's own editor,
// by xdotool (the server's own XTEST keyboard, a new line typed as Linefeed): a Return or the keypad's Enter right after the
// expansion takes its automatic space back and starts a line with a capital; text typed right after a pasted
// expansion lands behind it; a BackSpace typed within milliseconds of the marker takes back the automatic space
// alone; a marker typed with Shift leaves no Shift on the expansion; nothing typed is lost.
#include "x11/x11_session.h"

#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <signal.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

namespace {

enum class Reads { saved_file, terminal_file, own_editor };

struct Client {
    const char* name;
    std::vector<std::string> argv;  // "FILE" is the file's path, "DIR" a folder of the test's own
    const char* window_class;
    Reads reads;
};

const Client kGeany{"Geany", {"geany", "-c", "DIR", "-i", "FILE"}, "Geany", Reads::saved_file};
const Client kTerminal{"Terminal",
                       {"xfce4-terminal", "--disable-server", "-x", "sh", "-c", "exec cat > FILE"},
                       "Xfce4-terminal",
                       Reads::terminal_file};
// A text view of another toolkit, which asks for the pasted text in several targets before it takes one.
const Client kMousepad{"Mousepad", {"mousepad", "--disable-server", "FILE"}, "Mousepad", Reads::saved_file};
const Client kEditor{"QuillexEditor", {}, "", Reads::own_editor};
const Client kXterm{"Xterm", {"xterm", "-e", "sh", "-c", "exec cat > FILE"}, "XTerm", Reads::terminal_file};

// A discharge summary of about 600 characters, which geany and mousepad get pasted (their level is set below it).
std::string long_expansion()
{
    std::string text = "Discharge summary:";
    while (text.size() < 600)
        text += " the patient was seen, examined and sent home in good health;";
    return text + " signed";
}

// About 300 characters typed with AltGr on a German keyboard, mostly "~" (AltGr with the '+' key, whose plain Alt
// is one of quillex's hot keys).
std::string altgr_text()
{
    std::string text;
    while (text.size() < 300)
        text += "~~{x}~[y]~@ ";
    return text + "end";
}

// A note of about 400 characters, which geany gets typed key by key (below its level), over a good while.
std::string typed_note()
{
    std::string text = "Seen today:";
    while (text.size() < 400)
        text += " blood pressure and pulse taken, no change;";
    return text + " done";
}

struct Case {
    const char* name;
    const Client* client;
    int pace_ms;
    const char* typed;  // "\n" Return, "\r" the keypad's Enter, "\x02" Ctrl+B, "\x05" Shift+Space, "\x06" Ctrl+Space, "\x01" Shift+, "\x03" Ctrl+, "\x04" Alt+BackSpace (with a spread), "\x07" F5, "\x0e" Ctrl held over Space and B, "\x0f" over Space twice, "\x10" Ctrl down and BackSpace, "\x11" Ctrl up, "\x12" AltGr down and BackSpace, "\x13" AltGr up, "\x14" Return, then Ctrl held over BackSpace, "\x16" Super+J, "\x1c" Ctrl down and "\x1d" Ctrl up (on the person's keyboard alone), "\x1e" Escape (typed key by key), "\x1f" CapsLock (on the person's keyboard alone); between two "\x1b", xdotool's own words (split at spaces)
    // The file's text; "LONG" stands for the long expansion, "NOTE" for the typed note ("NOTE-BUT-ITS-LAST-WORD"
    // for the note without its last word, and with the space before it).
    const char* expected;
    // Typed as a person types, on a keyboard of their own with rollover, instead of by xdotool.
    bool person = false;
    // Typed through the server's own XTEST keyboard key by key (as an auto-typer types), each pause longer by up
    // to this much at random, instead of by xdotool.
    int spread_ms = 0;
    // Typed key by key so, with the server's keyboard in its second group (German, where ';' takes Shift).
    bool second_group = false;
    // With a spread, the Shift of a shifted key goes down as the key before it comes up, while the output that key
    // made is still to come.
    bool shift_ahead = false;
    // A starved machine, on purpose: quillex's record hands on each key of another client's this much later, and
    // the client stops from before the marker until just after the first key typed behind the paste, so it asks
    // for the pasted text with that key in hand while quillex has not read it yet.
    int late_read_ms = 0;
    // A starved machine without the stop: quillex's record hands on each key of another client's this much later.
    int record_lag_ms = 0;
    // Typed once quillex has taken a key held back during the output, while that key (this much later, as on a
    // starved machine) is still to go out.
    const char* after_held = nullptr;
    int held_key_lag_ms = 0;
    // A line quillex's trace never shows for the case.
    const char* never_traced = nullptr;
    // Another program grabs F5 synchronously (as a key binding that waits for its program) and lets the keyboard
    // go on this much after each press of it.
    int other_grab_ms = 0;
    // `after_held` waits for this key (a keysym), held back and typed again, rather than for the first such key.
    // With `held_key_lag_ms`, it waits until the key, passed by quillex, is about to go out.
    unsigned after_held_key = 0;
    // The server's keyboard layout for the case (setxkbmap), when not the US one.
    const char* layout = nullptr;
    // A starved main thread: each block of an output goes out this much later once the person's keyboard is held.
    int block_lag_ms = 0;
    // quillex writes the eraser of a key this much after it read the key, and waits as long again after a write
    // that let modifiers go for its BackSpace, as on a starved machine.
    int eraser_lag_ms = 0;
    // Escape typed during the output stops it: the file's text up to this part of `expected` may stop anywhere in
    // the output, from what was typed before the short form's marker (none of it gone out) to all of it.
    const char* stopped_before = nullptr;
    // The other text the case may end in: Escape read only once the output it was typed during had all gone out,
    // which it does not take back (how soon the chain reads it is the machine's).
    const char* or_expected = nullptr;
    // quillex's record misses the event of an xdotool key typed straight after keys of quillex's own (the instant
    // a block of an output has gone out, as a loaded machine did): the server took the key all the same.
    bool record_misses = false;
};

// A BackSpace 5 ms after a marker, then Ctrl held 300 ms over another BackSpace; Alt held 300 ms from a marker on.
constexpr const char* kBackSpaceThenCtrlHeldOverBackSpace =
    "Ok brb;\x1b" "key --delay 5 BackSpace keydown --delay 5 ctrl sleep 0.3 key --delay 5 BackSpace keyup --delay 5 ctrl\x1b" "x\n";
constexpr const char* kAltHeldOverAnOutputsEnd =
    "Ok brb;\x1b" "keydown --delay 0 alt sleep 0.3 keyup --delay 5 alt\x1b" "sy; ok eu; ok\n";

// A letter straight after a marker, then a Return 100 ms later (grabbed: the keyboard waits for quillex's answer)
// and, 5 ms behind it, Ctrl held over a BackSpace (which joins the lines again) or Alt held a moment.
constexpr const char* kReturnAndCtrlJustAfterALetter =
    "Ok brb;\x1b" "key --delay 100 x key --delay 5 Return keydown --delay 5 ctrl key --delay 5 BackSpace sleep 0.3 keyup --delay 5 ctrl\x1b" "y\n";
constexpr const char* kReturnAndAltJustAfterALetter =
    "Ok brb;\x1b" "key --delay 100 x key --delay 5 Return keydown --delay 300 alt keyup --delay 5 alt\x1b" "y\n";

const Case kCases[] = {
    // The Return right after an expansion: the space goes, the line breaks, the next one begins with a capital.
    {"GeanyReturn20ms", &kGeany, 20, "Regards sy;\nok then\n", "Regards see you tomorrow\nOk then\n"},
    {"GeanyReturn80ms", &kGeany, 80, "Regards sy;\nok then\n", "Regards see you tomorrow\nOk then\n"},
    {"TerminalReturn20ms", &kTerminal, 20, "Regards sy;\nok then\n", "Regards see you tomorrow\nOk then\n"},
    {"EditorReturn20ms", &kEditor, 20, "Regards sy;\nok then\n", "Regards see you tomorrow\nOk then\n"},
    // The keypad's Enter the same, with no line of its own.
    {"TerminalKeypadEnter80ms", &kTerminal, 80, "Regards sy;\rok then\n", "Regards see you tomorrow\nOk then\n"},
    // Text typed straight after the marker of a pasted expansion comes after it.
    {"GeanyTypedAfterAPaste20ms", &kGeany, 20, "Report: ds;and more text\n", "Report: LONG and more text\n"},
    {"MousepadTypedAfterAPaste20ms", &kMousepad, 20, "Report: ds;and more text\n", "Report: LONG and more text\n"},
    // So too when quillex reads a key typed meanwhile only after the client has asked for the text: the client gets
    // the key's eraser before the text, which keeps its last character (the automatic space).
    {"GeanyTypedAfterAPasteReadLate20ms", &kGeany, 20, "Report: ds;and more text\n", "Report: LONG and more text\n",
     false, 0, false, false, 200},
    {"MousepadTypedAfterAPasteReadLate20ms", &kMousepad, 20, "Report: ds;and more text\n",
     "Report: LONG and more text\n", false, 0, false, false, 200},
    // A key combination typed while the expansion goes out types nothing in the client (geany's Ctrl+B goes to
    // a brace, and there is none): nothing of the text is taken back for it.
    {"GeanyCombinationDuringAPaste20ms", &kGeany, 20, "Report: ds;\x02" "and more text\n",
     "Report: LONG and more text\n"},
    {"GeanyCombinationDuringATypedExpansion20ms", &kGeany, 20, "Visit: nt;\x02" "and more text\n",
     "Visit: NOTE and more text\n"},
    // Two hot keys typed while the expansion goes out: the server holds the keyboard for the first until quillex
    // answers, and records the keys queued behind it before it has read their modifiers; the second (Ctrl down
    // for the server, not in what it recorded) must be answered all the same, or the keyboard stays held and
    // nothing after it arrives. Shift+Space types nothing, Ctrl+Space erases the last word and the space after it.
    {"GeanyTwoHotKeysDuringATypedExpansion20ms", &kGeany, 20, "Visit: nt;\x05\x06" "and more text\n",
     "Visit: NOTE-BUT-ITS-LAST-WORD and more text\n"},
    // Ctrl+Space typed while the expansion goes out, with keys straight behind it: typed again after the
    // output, it erases the note's last word before those keys arrive, not among them.
    {"GeanyCtrlSpaceDuringATypedExpansionThenMore20ms", &kGeany, 20, "Visit: nt;\x06" "and eu; ok\n",
     "Visit: NOTE-BUT-ITS-LAST-WORD and euro ok\n"},
    // A hot key held back so and typed again is kept from the client when quillex swallows it (xterm would take
    // the Shift+Space as a space).
    {"XtermHotKeyDuringATypedExpansion20ms", &kXterm, 20, "Visit: nt;\x05" "and more text\n",
     "Visit: NOTE and more text\n"},
    // Keys typed while a typed expansion goes out, some of them just as a block of it has gone, whose events the
    // record misses: each is still read, erased in the client and typed after the output, once and with its own
    // Shift, never left inside the expansion's text.
    {.name = "XtermKeysDuringATypedExpansionUnrecorded20ms", .client = &kXterm, .pace_ms = 20,
     .typed = "Visit: nt;And More text\n", .expected = "Visit: NOTE And More text\n", .record_misses = true},
    {.name = "TerminalKeysDuringATypedExpansionUnrecorded20ms", .client = &kTerminal, .pace_ms = 20,
     .typed = "Visit: nt;And More text\n", .expected = "Visit: NOTE And More text\n", .record_misses = true},
    // The Ctrl that Ctrl+Space's output gives back to the typist is theirs: once they let go, a later expansion's
    // "c" and "v" are letters, and no wait for a copy or a paste stands between its keys.
    {"GeanyExpansionAfterCtrlSpace20ms", &kGeany, 20, "Re: eu; ok\x06\nRe: brb; ok\n", "Re: Euro \nRe: Be right back ok\n", false, 0,
     false, false, 0, 0, nullptr, 0, "x11: the clipboard did not change"},
    // Ctrl held over Space and B, let go while the undo's output runs: the B was typed with Ctrl (Ctrl+B, which
    // types nothing), and so it arrives after the undo, and quillex reads no letter of it (the short form after
    // it expands).
    {"GeanyCtrlHeldOverCtrlSpaceAndB20ms", &kGeany, 20, "Re: sy; acknowledgements\x0e" "eu; ok\n",
     "Re: See you tomorrow euro ok\n"},
    // The same with a second Space: two undos, each read as Ctrl+Space.
    {"GeanyCtrlHeldOverCtrlSpaceTwice20ms", &kGeany, 20, "Re: sy; acknowledgements\x0f" "eu; ok\n",
     "Re: See you euro ok\n"},
    // Two expansions on two lines (a capital after the colon).
    {"EditorTwoLines80ms", &kEditor, 80, "Costs: eu; ok\nAddress: adr; ok\n",
     "Costs: Euro ok\nAddress: 12 Market Street ok\n"},
    {"EditorTwoLinesPerson", &kEditor, 60, "Costs: eu; ok\nAddress: adr; ok\n",
     "Costs: Euro ok\nAddress: 12 Market Street ok\n", true},
    // A BackSpace hard on the heels of the marker takes back the automatic space alone.
    {"XtermBackSpaceInABurst", &kXterm, 5, "Hello brb;\b!\n", "Hello be right back!\n", false, 10},
    {"EditorBackSpaceInABurst", &kEditor, 5, "Hello brb;\b!\n", "Hello be right back!\n", false, 10},
    // So too when quillex reads the keys late, and the short form and its BackSpace were typed while the colon's
    // automatic space went out: typed again after it, the BackSpace reaches the client only once quillex has read
    // it (it cannot be taken back there), not while the expansion that the marker before it starts runs.
    {"GeanyBackSpaceAfterTwoOutputsReadLate20ms", &kGeany, 20, "Re: brb;\b!\n", "Re: Be right back!\n", false, 10,
     false, false, 0, 150},
    {"MousepadBackSpaceAfterTwoOutputsReadLate20ms", &kMousepad, 20, "Re: brb;\b!\n", "Re: Be right back!\n", false,
     10, false, false, 0, 150},
    // A BackSpace typed with Shift (or Ctrl) erases in the client all the same: read late, it too reaches the client
    // only through quillex, never ahead of the output that the marker before it starts.
    {"GeanyShiftBackSpaceAfterAMarkerReadLate20ms", &kGeany, 20, "Re: brb;\x01!\n", "Re: Be right back!\n", false,
     10, false, false, 0, 300},
    {"XtermShiftBackSpaceAfterAMarkerReadLate20ms", &kXterm, 20, "Re: brb;\x01!\n", "Re: Be right back!\n", false,
     10, false, false, 0, 300},
    // So too with Ctrl or Alt: their BackSpace erases a word, and none of them is down while the output that the
    // marker before it starts types its own BackSpaces and text (they would erase words), nor after it.
    {"GeanyCtrlBackSpaceAfterAMarkerReadLate20ms", &kGeany, 20, "Re: brb;\x03x, sy;y\n",
     "Re: Be right x, see you tomorrow y\n", false, 10, false, false, 0, 300},
    {"GeanyAltBackSpaceAfterAMarkerReadLate20ms", &kGeany, 20, "Re: brb;\x04x, sy;y\n",
     "Re: Be right back x, see you tomorrow y\n", false, 10, false, false, 0, 300},
    // A key typed as a BackSpace held back during the output is about to go out reaches the client first; it is
    // read after the BackSpace went, which then erased it. It is erased and typed again behind the BackSpace.
    {"GeanyTypedAsAHeldBackSpaceGoesOut", &kGeany, 5, "Hello brb;\b", "Hello be right backs\n", false, 0, false, false,
     0, 0, "s\n", 400},
    {"XtermTypedAsAHeldBackSpaceGoesOut", &kXterm, 5, "Hello brb;\b", "Hello be right backs\n", false, 0, false, false,
     0, 0, "s\n", 400},
    // Words typed on while the keys held back behind a BackSpace go out one by one, each a little late: a key typed
    // between a Space going out and the key after it reaches the client between them, and its eraser must find
    // it there, not the key after (the plain Space was taken for a press of the Shift+Space hot key, which
    // freezes the keyboard, and the key after it went unchecked: the words came out scrambled).
    {.name = "XtermWordsTypedWhileHeldKeysGoOutLate", .client = &kXterm, .pace_ms = 5, .typed = "Hello brb;\b",
     .expected = "Hello be right back one two three four five six seven eight\n",
     .after_held = " one two three four five six seven eight\n", .held_key_lag_ms = 30},
    // The same with xdotool's Shift held down meanwhile (pressed ahead for a key it types later): the keys typed
    // before it, going out late on the keyboard it shares, come without it (they came "LINE").
    {.name = "XtermWordTypedAgainWhileXdotoolHoldsShift", .client = &kXterm, .pace_ms = 5, .typed = "Hello brb;\b",
     .expected = "Hello be right back line ok\n",
     .after_held = " line\x1b" "keydown --delay 0 shift sleep 0.3 keyup --delay 5 shift\x1b" " ok\n", .held_key_lag_ms = 30},
    // Capitals typed so, xdotool tapping Shift meanwhile: each tap lets go of the Shift the program pressed again
    // for a capital on the keyboard they share, and the letter went out small ("next of kin").
    {.name = "XtermCapitalsTypedAgainWhileXdotoolTapsShift", .client = &kXterm, .pace_ms = 5, .typed = "Hello brb;\b",
     .expected = "Hello be right back Next Of Kin ok\n",
     .after_held = " Next Of Kin\x1b" "key --delay 10 shift shift shift shift shift shift shift shift shift shift shift shift "
                   "shift shift shift shift shift shift shift shift shift shift shift shift shift shift shift shift shift "
                   "shift shift shift shift shift shift shift shift shift shift shift shift shift shift shift shift shift "
                   "shift shift shift shift\x1b" " ok\n",
     .held_key_lag_ms = 30},
    // Shifted keys in a burst, their Shift pressed while the capital made of the key before them is still to be
    // typed: the capital keeps the typist's Shift down, and the key after it comes shifted.
    {"XtermShiftedKeysInABurst", &kXterm, 5, "Yes. so: d? e? f! g? h? i! j? k.\n", "Yes. So: D? E? F! G? H? I! J? K.\n",
     false, 10, false, true},
    // A hot key typed while another program's synchronous grab holds the keyboard reaches the server only once
    // that program lets it go, and quillex has answered it by then: it answers again once its press takes the
    // keyboard, or the keyboard would wait two seconds, then Shift+Space would reach the client as a space.
    {"GeanyHotKeysWhileAnotherProgramHoldsTheKeyboard", &kGeany, 20, "Go\x07\x05ok\x07\nsy; ok\n",
     "Gook\nSee you tomorrow ok\n", false, 0, false, false, 0, 0, nullptr, 0,
     "x11: a grabbed press held the keyboard with no answer", 300},
    // Ctrl+BackSpace typed during an output and read late, the typist letting go of Ctrl before quillex has typed
    // the BackSpace again: it still erases a word, as it was typed and as quillex read it.
    {"GeanyCtrlLetGoBeforeAHeldCtrlBackSpaceGoesOut", &kGeany, 20, "Re: brb;\x10", "Re: Be right x, see you tomorrow y\n",
     false, 0, false, false, 0, 300, "\x11x, sy;y\n", 400, nullptr, 0, XK_BackSpace},
    // Ctrl held over a Ctrl+BackSpace typed during an output and read late, until quillex reads that BackSpace
    // typed again: the keys typed before the Ctrl, erased in the client once read, are erased with no Ctrl (each
    // BackSpace would erase a word), and the outputs and the keys typed again before it go with none either.
    {"MousepadCtrlHeldOverACtrlBackSpaceReadLate", &kMousepad, 20, "Re: brb;\x10",
     "Re: Be right x, see you tomorrow y\n", false, 0, false, false, 0, 300, "\x11x, sy;y\n", 0, nullptr, 0,
     XK_BackSpace},
    // AltGr held over a BackSpace typed during an output and read late, let go before quillex types the
    // BackSpace again: the chain reads AltGr as Ctrl with Alt, yet the BackSpace was typed with neither and
    // erases one character, not a word.
    {.name = "GeanyAltGrLetGoBeforeAHeldBackSpaceGoesOut", .client = &kGeany, .pace_ms = 20, .typed = "Re: brb;\x12",
     .expected = "Re: Be right backx, see you tomorrow y\n", .record_lag_ms = 300, .after_held = "\x13x, sy;y\n",
     .held_key_lag_ms = 400, .after_held_key = XK_BackSpace, .layout = "de"},
    // A Return and a Ctrl+BackSpace (which joins the lines again) typed straight after a marker, read late: the
    // marker, which the client got, is erased with no Ctrl, although the Ctrl pressed after the Return reaches the
    // server's keymap only once quillex has answered the grabbed Return.
    {.name = "GeanyReturnAndCtrlBackSpaceAfterAMarkerReadLate", .client = &kGeany, .pace_ms = 20,
     .typed = "Ok brb;\x14x\n", .expected = "Ok be right backx\n", .record_lag_ms = 150},
    // A key typed with Super (a shortcut, which xterm types as the plain letter) while an output runs, read late:
    // typed again after it, it is read as a combination, never as a letter that starts a line with a capital.
    {.name = "XtermSuperLetterDuringATypedExpansionReadLate", .client = &kXterm, .pace_ms = 20,
     .typed = "Visit: nt;\n\x16" "f\n", .expected = "Visit: NOTE\njf\n", .record_lag_ms = 150},
    // An @ typed with AltGr on a German keyboard while an output runs: typed again after it, it is an @ (AltGr
    // alone, not Ctrl+AltGr, which types nothing) that takes the automatic space back, as typed slowly, and no Ctrl
    // is left down.
    {.name = "GeanyAltGrDuringATypedExpansion20ms", .client = &kGeany, .pace_ms = 20, .typed = "Visit: nt;@x ok\n",
     .expected = "Visit: NOTE@x ok\n", .layout = "de"},
    {.name = "GeanyEuroSignStraightAfterAMarker20ms", .client = &kGeany, .pace_ms = 20,
     .typed = "Re: sy;\xE2\x82\xAC x ok\n", .expected = "Re: See you tomorrow\xE2\x82\xAC x ok\n", .layout = "de"},
    // AltGr pressed on the heels of a marker and held over the output it starts, read late: the expansion goes on
    // the first level. (A bare AltGr let go ends the word as Ctrl and Alt do, so the space typed after it stays,
    // as it does when the same keys are typed slowly.)
    {.name = "GeanyAltGrHeldOverAnOutputReadLate", .client = &kGeany, .pace_ms = 20,
     .typed = "Re: sy\x1b" "key --delay 0 semicolon keydown --delay 400 ISO_Level3_Shift keyup --delay 20 ISO_Level3_Shift\x1b" " ok\n",
     .expected = "Re: See you tomorrow  ok\n", .record_lag_ms = 150, .layout = "de"},
    // The same read at once: the AltGr held back during the output is typed again at its end, never ahead of a
    // later output (which it put on the third level, and the chain held it back there once more, output after
    // output, and took every key after it for a combination).
    {.name = "GeanyAltGrHeldOverAnOutputComesBackOnNoLaterOutput", .client = &kGeany, .pace_ms = 20,
     .typed = "Re: sy\x1b" "key --delay 0 semicolon keydown --delay 400 ISO_Level3_Shift keyup --delay 20 ISO_Level3_Shift\x1b" " ok eu; then brb; done\n",
     .expected = "Re: See you tomorrow  ok euro then be right back done\n", .layout = "de"},
    // AltGr held over an @ and a euro sign typed 5 ms behind it, while the @'s own output (it takes back the
    // automatic space) runs: the output lets go of AltGr, and the euro sign, typed again after it, still has it.
    {.name = "GeanyEuroTypedDuringTheOutputOfAnAt", .client = &kGeany, .pace_ms = 20,
     .typed = "Re: sy;\x1b" "sleep 0.3 keydown --delay 20 ISO_Level3_Shift key --delay 5 q key --delay 20 e keyup --delay 20 ISO_Level3_Shift\x1b" "x ok\n",
     .expected = "Re: See you tomorrow@\xE2\x82\xAC" "x ok\n", .layout = "de"},
    // Characters of the third level typed fast on the heels of an expansion, held back during its output and typed
    // again after it: each reads as typed with AltGr, never as a combination with Alt ("~" is AltGr with "+", and
    // Alt with "+" is the program's own hot key, which took the focus from the client).
    // AltGr let go just after the '@' typed under it takes back an automatic space, while quillex is between
    // looking at the keyboard and writing the '@''s eraser, which lets AltGr go for its BackSpace and presses it
    // again for the person: that press lands after their release. Pressed again at once for a euro sign, AltGr
    // was down already (the server dropped the press, and quillex read the sign as "e").
    {.name = "GeanyAltGrLetGoAndPressedAgainAsItsEraserIsWritten", .client = &kGeany, .pace_ms = 20,
     .typed = "Re: sy;\x1b" "sleep 0.5 keydown --delay 0 ISO_Level3_Shift key --delay 0 q sleep 0.01 keyup --delay 0 ISO_Level3_Shift sleep 0.07 keydown --delay 0 ISO_Level3_Shift key --delay 0 e keyup --delay 0 ISO_Level3_Shift sleep 0.3\x1b" "x ok\n",
     .expected = "Re: See you tomorrow@\xE2\x82\xACx ok\n", .layout = "de", .eraser_lag_ms = 60},
    {.name = "GeanyAltGrCharactersTypedFastDuringAnOutput", .client = &kGeany, .pace_ms = 5,
     .typed = "Re: sy;@\xE2\x82\xAC{}[]~ ok eu; done\n",
     .expected = "Re: See you tomorrow@\xE2\x82\xAC{}[]~ ok euro done\n", .layout = "de"},
    // A BackSpace typed straight after a marker (held back during the output), then Ctrl pressed while the output
    // runs and held over a second BackSpace: the first erases the automatic space alone, the Ctrl+BackSpace a word.
    // Ctrl, held on over the output's end, is pressed again only with the keys typed after that BackSpace.
    {.name = "GeanyBackSpaceThenCtrlHeldOverBackSpaceAfterAMarker", .client = &kGeany, .pace_ms = 5,
     .typed = kBackSpaceThenCtrlHeldOverBackSpace,
     .expected = "Ok be right x\n"},
    // The same in xterm, where Ctrl+BackSpace types a ^H into cat's line and a plain BackSpace erases a character.
    {.name = "XtermBackSpaceThenCtrlHeldOverBackSpaceAfterAMarker", .client = &kXterm, .pace_ms = 5,
     .typed = kBackSpaceThenCtrlHeldOverBackSpace,
     .expected = "Ok be right back\bx\n"},
    // A Shift+Return straight after the marker, then Ctrl held over a BackSpace (which joins the lines again).
    {.name = "GeanyShiftReturnThenCtrlHeldOverBackSpaceAfterAMarker", .client = &kGeany, .pace_ms = 5,
     .typed = "Ok brb;\x1b" "key --delay 5 shift+Return keydown --delay 5 ctrl sleep 0.3 key --delay 5 BackSpace keyup --delay 5 ctrl\x1b" "x\n",
     .expected = "Ok be right back x\n"},
    // Alt pressed straight after a marker and held over the output's end, then two more short forms: their
    // expansions come out plain (typed under Alt they opened geany's menus and openbox's window menu).
    {.name = "GeanyAltHeldOverAnOutputsEndThenExpansions", .client = &kGeany, .pace_ms = 5,
     .typed = kAltHeldOverAnOutputsEnd,
     .expected = "Ok be right back see you tomorrow ok euro ok\n"},
    {.name = "XtermAltHeldOverAnOutputsEndThenExpansions", .client = &kXterm, .pace_ms = 5,
     .typed = kAltHeldOverAnOutputsEnd,
     .expected = "Ok be right back see you tomorrow ok euro ok\n"},
    // The same behind type-ahead (the short form typed while the colon's automatic space goes out).
    {.name = "GeanyAltHeldBehindTypeAheadThenExpansions", .client = &kGeany, .pace_ms = 5,
     .typed = "Re: brb;\x1b" "keydown --delay 0 alt sleep 0.1 keyup --delay 5 alt\x1b" "sy; ok eu; ok\n",
     .expected = "Re: Be right back see you tomorrow ok euro ok\n"},
    // A Return typed just after a short form, its marker and a letter takes the keyboard as the marker's eraser
    // is about to go (late, as on a starved machine), and an Alt or Ctrl typed behind it waits in the server's
    // queue, which the keymap does not show: the BackSpace queued behind them went under it (Alt+BackSpace undid
    // typing in geany, "Ok bre right back"; Ctrl+BackSpace typed a ^H into xterm's line, erasing nothing).
    {.name = "GeanyReturnAndAltJustAfterALetterErasedDuringAnOutput", .client = &kGeany, .pace_ms = 5,
     .typed = kReturnAndAltJustAfterALetter, .expected = "Ok be right back x\ny\n", .eraser_lag_ms = 300},
    {.name = "XtermReturnAndCtrlJustAfterALetterErasedDuringAnOutput", .client = &kXterm, .pace_ms = 5,
     .typed = kReturnAndCtrlJustAfterALetter, .expected = "Ok be right back x\n\by\n", .eraser_lag_ms = 300},
    // The Shift of "eu;" pressed (German: Shift+comma) while the Shift of "sy;", typed again and passed by
    // quillex, is still down on the shared keyboard, the output "sy;" started waiting to go out (late, as on a
    // starved machine): the server drops the press. Unread by the chain, its release came alone among the keys held
    // back after "@", and Shift was typed again ahead of all of them ("OKEURO").
    {.name = "GeanyShiftPressedWhileQuillexHoldsItForAShiftTypedAgain", .client = &kGeany, .pace_ms = 5,
     .typed = "Re: sy;@\x1b" "sleep 1.3\x1b" "ok eu; done\n",
     .expected = "Re: See you tomorrow@ok euro done\n", .layout = "de", .block_lag_ms = 300},
    // Ctrl held on the person's own keyboard over Ctrl+Space and a digit, let go while the undo's output runs, read
    // late: the digit, held back and typed again after the output, goes with Ctrl as it was typed (the program's
    // glossary hot key), never to the client as a bare digit.
    {.name = "GeanyPersonsCtrlHeldOverCtrlSpaceAndADigitReadLate", .client = &kGeany, .pace_ms = 20,
     .typed = "Re: sy; acknowledgements\x1c" " 1\x1d" "eu; ok\n", .expected = "Re: See you tomorrow euro ok\n",
     .person = true, .record_lag_ms = 300},
    // Czech types the colon with Shift on the period key, and a colon after a word takes an automatic space: typed
    // fast on the server's own keyboard, the keys after it reach the client during the colon's output and are taken
    // back there, each ';' too. Its Shift is let go meanwhile, but the chain holds that release back, and read
    // shifted the ';' key is a dead key that types nothing: it kept its ';' in the client, and the BackSpaces came
    // short by two (the colon twice).
    {.name = "GeanyCzechColonThenKeysTypedFastDuringItsOutput", .client = &kGeany, .pace_ms = 3,
     .typed = "Visit: nt; ok eu; done\n", .expected = "Visit: NOTE ok euro done\n", .layout = "cz"},
    // An e with a caron (Czech, plain on its key; Windows-1252 lacks it) typed during an output reached the client
    // too, and was taken back there like any other character, or the BackSpaces came short by one.
    {.name = "GeanyCzechCaronTypedFastDuringAnOutput", .client = &kGeany, .pace_ms = 3,
     .typed = "Visit: nt; \xC4\x9B ok\n", .expected = "Visit: NOTE \xC4\x9B ok\n", .layout = "cz"},
    // A key typed with AltGr during an output reaches the client and is taken back there by what it typed at that
    // level: the German ^ key types a dead key plain but a prime with AltGr (it kept its prime, the BackSpaces came
    // short, "Re::").
    {.name = "GeanyAltGrPrimeTypedFastDuringAnOutput", .client = &kGeany, .pace_ms = 5,
     .typed = "Re: sy;\xE2\x80\xB2x ok\n", .expected = "Re: See you tomorrow \xE2\x80\xB2x ok\n", .layout = "de"},
    // Escape on the person's keyboard just after a marker, while the note waits to go out (late, as on a starved
    // machine): the note stops where it stood and the keys typed after Escape arrive once, behind it. The note's
    // keys kept back went out as the hold ended, unheld, and part of them came back as the person's: twice.
    {.name = "GeanyEscapeAsATypedExpansionBeginsPerson", .client = &kGeany, .pace_ms = 20,
     .typed = "Visit nt;\x1e" "ok\n", .expected = "Visit NOTE ok\n", .person = true, .block_lag_ms = 300,
     .stopped_before = "ok\n"},
    // Escape on the person's keyboard while a block of a text typed with AltGr goes out (late, as on a starved
    // machine): Escape is read with the block's keys still on their way, and those, read after the output has
    // stopped, are no keys of the person's (AltGr with '+', a "~", read as Alt+= would open quillex's own window).
    // The keys typed after Escape arrive as typed.
    {.name = "GeanyEscapeMidAltGrTextGermanPerson", .client = &kGeany, .pace_ms = 20,
     .typed = "Re agr;\x1e" "ok 1\n", .expected = "Re ALTGR ok 1\n", .person = true, .layout = "de",
     .block_lag_ms = 100, .stopped_before = "ok 1\n"},
    // CapsLock tapped just before a short form, its keys read in a burst: the letters after it were read with the
    // chain's state of the lock from before it (the thread hears of a key only once it is delivered), the 's' as a
    // small letter the automatic capital then typed, inverted, "sEE YOU TOMORROW". A person's CapsLock, still held
    // over the 's' (rollover), counted as off; and the output turned the lock off for its keys from the chain's
    // state, not from the keyboard it types through (the person's is a master of its own here): inverted again.
    // Each as the same keys typed slowly give it.
    {.name = "GeanyCapsLockJustBeforeAShortForm", .client = &kGeany, .pace_ms = 4,
     .typed = "Re: \x1b" "key --delay 5 Caps_Lock\x1b" "sy;abx ok\n", .expected = "Re: SEE YOU TOMORROW ABX OK\n",
     .layout = "de"},
    // On the person's keyboard, with no output running as CapsLock goes down (one held back and typed again goes
    // through the core keyboard, whose lock the test's person, a master keyboard of its own, does not share).
    {.name = "GeanyPersonsCapsLockJustBeforeAShortForm", .client = &kGeany, .pace_ms = 30,
     .typed = "Re \x1f" "sy;\n", .expected = "Re SEE YOU TOMORROW\n", .person = true, .layout = "de"},
    {.name = "GeanyPersonsCapsLockWithinAShortForm", .client = &kGeany, .pace_ms = 30,
     .typed = "Re s\x1f" "y;\n", .expected = "Re SEE YOU TOMORROW\n", .person = true, .layout = "de"},
    // Escape read once the note has all gone out, its last keys still to come back: they were read as the
    // person's, and the note came twice. The keys typed before Escape come after the note, those after it last.
    {.name = "GeanyEscapeAsATypedNoteEndsPerson", .client = &kGeany, .pace_ms = 20,
     .typed = "Visit nt;abc\x1e" "def\n", .expected = "Visit NOTE abcdef\n", .person = true, .block_lag_ms = 300,
     .stopped_before = "abcdef\n"},
    // Escape typed behind a short form held back during a colon's output, read as that output's last block is on
    // its way: the colon's ": " came back as typed and went out twice. Nothing of it is stopped: the space typed
    // after the colon is still taken into its automatic space, and the short form held back is expanded.
    {.name = "GeanyEscapeAsAColonsOutputEndsPerson", .client = &kGeany, .pace_ms = 20,
     .typed = "Report: ds;\x1e" "and more\n", .expected = "Report: LONG and more\n", .person = true,
     .block_lag_ms = 300, .stopped_before = "and more\n"},
    // Escape that stops a colon's output before any of it went out: the colon stays as typed (it was taken from
    // the client, with the keys held back behind it), with no automatic space nor capital, and every key typed
    // before and after Escape arrives once (the last BackSpaces took "o", "Re:k"). Read once the colon's output
    // has gone out, Escape stops nothing and the x comes as a capital.
    {.name = "GeanyEscapeStopsAColonsOutputPerson", .client = &kGeany, .pace_ms = 20,
     .typed = "Re: x\x1e" "ok\n", .expected = "Re: xok\n", .person = true, .block_lag_ms = 300,
     .or_expected = "Re: Xok\n"},
    // The same typed at 5 ms a key, read before the keyboard is held: the BackSpaces taking back the keys typed
    // behind the colon landed after the keys typed after Escape, which the chain passed, and erased them.
    {.name = "GeanyEscapeStopsAColonsOutputFastPerson", .client = &kGeany, .pace_ms = 5,
     .typed = "Re: x\x1e" "ok\n", .expected = "Re: xok\n", .person = true},
    // The same through xdotool (the server's own XTEST keyboard, which is never held).
    {.name = "GeanyEscapeStopsAColonsOutputFast", .client = &kGeany, .pace_ms = 5,
     .typed = "Re: x\x1b" "key Escape\x1b" "ok\n", .expected = "Re: xok\n"},
    // Escape through xdotool behind a short form held back during a colon's output, which it stops before any of
    // it went out: the colon stays and the short form is expanded after it (the colon was lost, "Report Disc...").
    {.name = "MousepadEscapeAsAColonsOutputEnds", .client = &kMousepad, .pace_ms = 20,
     .typed = "Report: ds;\x1b" "key Escape\x1b" "and more\n", .expected = "Report: LONG and more\n",
     .block_lag_ms = 300, .stopped_before = "and more\n"},
};

class X11TypedAfter : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Client& client = *GetParam().client;
        std::string error;
        ASSERT_TRUE(session_.start_server(error)) << error;
        ASSERT_TRUE(session_.start_window_manager(error)) << error;
        std::ofstream(session_.installation().program_folder() + "/TechPref.ini", std::ios::binary)
            << qxtest::read_file(std::string(QX_TEST_SOURCE_DIR) + "/data/program/TechPref.ini");
        session_.tech_pref("geany", "CopyPasteLevel", "500");
        session_.tech_pref("mousepad", "CopyPasteLevel", "500");
        if (GetParam().layout) {
            std::string layout_error;
            ASSERT_TRUE(session_.set_layout(GetParam().layout, "", layout_error)) << layout_error;
        }
        if (GetParam().second_group) {
            std::string layout_error;
            ASSERT_TRUE(session_.set_layout("us,de", "", layout_error)) << layout_error;
        }
        if (own())
            session_.main_pref("Usage", "Start QX Lower", "N");
        if (const int lag = GetParam().late_read_ms ? GetParam().late_read_ms : GetParam().record_lag_ms)
            session_.set_environment("QX_X11_RECORD_LAG_MS", std::to_string(lag));
        if (GetParam().held_key_lag_ms)
            session_.set_environment("QX_X11_HELD_KEY_LAG_MS", std::to_string(GetParam().held_key_lag_ms));
        if (GetParam().block_lag_ms)
            session_.set_environment("QX_X11_BLOCK_LAG_MS", std::to_string(GetParam().block_lag_ms));
        if (GetParam().eraser_lag_ms)
            session_.set_environment("QX_X11_ERASER_LAG_MS", std::to_string(GetParam().eraser_lag_ms));
        if (GetParam().record_misses)
            session_.set_environment("QX_X11_RECORD_MISSES", "1");
        ASSERT_TRUE(session_.start_quillex({{"sy", "see you tomorrow"},
                                            {"ds", long_expansion()},
                                            {"eu", "euro"},
                                            {"adr", "12 Market Street"},
                                            {"brb", "be right back"},
                                            {"nt", typed_note()},
                                            {"agr", altgr_text()}},
                                           error))
            << error;
        path_ = session_.installation().dir().write("letter.txt", "");
        if (own()) {
            window_ = session_.quillex_window();
            session_.click_at(window_, 49, 43);  // the tool bar's Open
            ASSERT_TRUE(session_.wait_active_titled("Select a Text file")) << session_.quillex_output();
            session_.type(path_ + "\n");
            ASSERT_TRUE(session_.wait_active(window_)) << session_.quillex_output();
            add_person();
            return;
        }
        std::vector<std::string> argv;
        for (std::string a : client.argv) {
            if (a == "FILE")
                a = path_;
            else if (a == "DIR")
                a = session_.installation().dir().file("client-config");
            else if (const auto at = a.find("FILE"); at != std::string::npos)
                a.replace(at, 4, path_);
            argv.push_back(a);
        }
        ASSERT_TRUE(session_.start_outside(argv, client.window_class, window_, error)) << error;
        ASSERT_TRUE(session_.activate(window_, error)) << error;
        add_person();
        if (GetParam().other_grab_ms)
            start_other_grab(GetParam().other_grab_ms);
    }

    void TearDown() override
    {
        other_grab_stop_ = true;
        if (other_grab_.joinable())
            other_grab_.join();
    }

    // Another program's key binding on F5, grabbed synchronously: at each press the server holds the keyboard
    // until the program lets it go on.
    void start_other_grab(int answer_ms)
    {
        Display* dpy = XOpenDisplay(session_.display_name().c_str());
        ASSERT_NE(dpy, nullptr);
        const Window root = DefaultRootWindow(dpy);
        XGrabKey(dpy, XKeysymToKeycode(dpy, XK_F5), AnyModifier, root, False, GrabModeAsync, GrabModeSync);
        XSync(dpy, False);
        other_grab_ = std::thread([this, dpy, answer_ms] {
            while (!other_grab_stop_) {
                if (!XPending(dpy)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                XEvent e;
                XNextEvent(dpy, &e);
                if (e.type == KeyPress)
                    std::this_thread::sleep_for(std::chrono::milliseconds(answer_ms));
                if (e.type == KeyPress || e.type == KeyRelease) {
                    XAllowEvents(dpy, AsyncKeyboard, CurrentTime);
                    XFlush(dpy);
                }
            }
            XCloseDisplay(dpy);
        });
    }

    void add_person()
    {
        std::string error;
        if (GetParam().person) {
            ASSERT_TRUE(session_.add_person(window_, error)) << error;
        }
    }

    // Locks a group of "us,de" and waits until quillex has read it (German has dead keys, US none).
    void switch_group(int group)
    {
        std::string line;
        session_.lock_group(group);
        do {
            ASSERT_TRUE(session_.wait_quillex_line("x11: keyboard layout read (", line)) << session_.quillex_output();
        } while ((line.rfind("x11: keyboard layout read (0 ", 0) == 0) != (group == 0));
    }

    bool own() const { return GetParam().client->reads == Reads::own_editor; }

    // Types the case as `xdotool type --delay` types it (the server's own XTEST keyboard, a new line as
    // Linefeed); the keypad's Enter is pressed between its runs, Ctrl+B within one (`xdotool key`).
    void type_case(const std::string& typed, int pace_ms)
    {
        if (GetParam().late_read_ms) {
            type_into_stopped_client(typed, pace_ms);
            return;
        }
        if (GetParam().person) {
            session_.type_paced(true, typed, pace_ms, true);
            return;
        }
        if (GetParam().spread_ms || GetParam().second_group) {
            if (GetParam().second_group)
                switch_group(1);
            session_.type_paced(false, typed, pace_ms, false, GetParam().spread_ms, GetParam().shift_ahead);
            if (GetParam().second_group)
                switch_group(0);
            return;
        }
        // One xdotool run types a stretch, Ctrl+B within it at the typist's pace (`type` takes the rest of the
        // command, so what comes before Ctrl+B goes as keys by name).
        std::vector<std::string> argv{"xdotool"};
        std::string run;
        auto add_run = [&](bool last) {
            if (run.empty())
                return;
            if (last) {
                argv.insert(argv.end(), {"type", "--delay", std::to_string(pace_ms), run});
            } else {
                argv.insert(argv.end(), {"key", "--delay", std::to_string(pace_ms)});
                for (unsigned char c : run)
                    argv.push_back(c == '\n' ? "Return" : XKeysymToString(c));
            }
            run.clear();
        };
        auto xdotool = [&] {
            add_run(true);
            if (argv.size() == 1)
                return;
            qxtest::Child child;
            ASSERT_TRUE(child.start(argv, {{"DISPLAY", session_.display_name()}}, true))
                << "scripts/setup.sh installs xdotool";
            EXPECT_EQ(child.wait_exit(), 0) << child.transcript();
            argv.resize(1);
        };
        bool raw = false;  // between two "\x1b": xdotool's own words, split at spaces
        std::string word;
        for (char c : typed) {
            if (c == '\x1b') {
                if (!raw) {
                    add_run(false);
                } else if (!word.empty()) {
                    argv.push_back(word);
                    word.clear();
                }
                raw = !raw;
                continue;
            }
            if (raw) {
                if (c == ' ') {
                    if (!word.empty())
                        argv.push_back(word);
                    word.clear();
                } else {
                    word += c;
                }
                continue;
            }
            if (c == '\x02') {
                add_run(false);
                argv.insert(argv.end(), {"key", "--delay", std::to_string(pace_ms), "ctrl+b"});
            } else if (c == '\x0e' || c == '\x0f') {
                add_run(false);
                argv.insert(argv.end(), {"keydown", "--delay", "2", "ctrl", "key", "--delay", "2", "space",
                                         c == '\x0e' ? "b" : "space", "keyup", "--delay", "2", "ctrl"});
            } else if (c == '\x10' || c == '\x11') {
                add_run(false);
                if (c == '\x10')
                    argv.insert(argv.end(), {"keydown", "--delay", std::to_string(pace_ms), "ctrl", "key", "BackSpace"});
                else
                    argv.insert(argv.end(), {"keyup", "--delay", std::to_string(pace_ms), "ctrl"});
            } else if (c == '\x16') {
                add_run(false);
                argv.insert(argv.end(), {"key", "--delay", std::to_string(pace_ms), "super+j"});
            } else if (c == '\x14') {
                add_run(false);
                argv.insert(argv.end(), {"key", "--delay", "6", "Return", "keydown", "--delay", "6", "ctrl", "key",
                                         "BackSpace", "sleep", "0.3", "keyup", "--delay", "6", "ctrl"});
            } else if (c == '\x12' || c == '\x13') {
                xdotool();
                if (c == '\x12')
                    argv.insert(argv.end(),
                                {"keydown", "--delay", std::to_string(pace_ms), "ISO_Level3_Shift", "key", "BackSpace"});
                else
                    argv.insert(argv.end(), {"keyup", "--delay", std::to_string(pace_ms), "ISO_Level3_Shift"});
            } else if (c == '\x07') {
                add_run(false);
                argv.insert(argv.end(), {"key", "--delay", std::to_string(pace_ms), "F5"});
            } else if (c == '\x05' || c == '\x06') {
                // A hot key straight after the key before it (1 ms), as a typist's two combinations come.
                add_run(false);
                argv.insert(argv.end(), {"key", "--delay", "1", c == '\x05' ? "shift+space" : "ctrl+space"});
            } else if (c == '\r') {
                xdotool();
                session_.press(XK_KP_Enter);
                std::this_thread::sleep_for(std::chrono::milliseconds(pace_ms));
            } else {
                run += c;
            }
        }
        xdotool();
    }

    void xdotool_type(const std::string& text, int pace_ms, qxtest::Child& child)
    {
        ASSERT_TRUE(child.start({"xdotool", "type", "--delay", std::to_string(pace_ms), text},
                                {{"DISPLAY", session_.display_name()}}, true))
            << "scripts/setup.sh installs xdotool";
    }

    void type_into_stopped_client(const std::string& typed, int pace_ms)
    {
        const int client = session_.outside_pid();
        ASSERT_GT(client, 0);
        struct GoesOn {
            int pid;
            ~GoesOn() { kill(pid, SIGCONT); }
        } goes_on{client};
        ASSERT_EQ(kill(client, SIGSTOP), 0);
        const std::size_t after_marker = typed.find(';') + 1;
        qxtest::Child head;
        xdotool_type(typed.substr(0, after_marker), pace_ms, head);
        EXPECT_EQ(head.wait_exit(), 0) << head.transcript();
        std::string line;
        ASSERT_TRUE(session_.wait_quillex_line("x11: the keys after a paste wait", line)) << session_.quillex_output();
        qxtest::Child rest;
        xdotool_type(typed.substr(after_marker), pace_ms, rest);
        std::this_thread::sleep_for(std::chrono::milliseconds(pace_ms + 10));
        kill(client, SIGCONT);
        EXPECT_EQ(rest.wait_exit(), 0) << rest.transcript();
    }

    // The client's text once it is what was expected, or as it stands after a bound.
    std::string read_back(const std::string& expected)
    {
        return read_back([&expected](const std::string& t) { return t == expected; });
    }
    std::string read_back(const std::function<bool(const std::string&)>& expected)
    {
        const Reads reads = GetParam().client->reads;
        EXPECT_TRUE(session_.wait_no_key_down()) << session_.keys_down();
        if (reads == Reads::terminal_file) {
            // The line reaches the file with its Return; the Ctrl+D that ends cat waits for it, as a Ctrl+D typed
            // while the last output still runs would hand the terminal's line on before the output's BackSpaces.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!expected(qxtest::read_file(path_)) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            session_.press(XK_d, {XK_Control_L});
            EXPECT_TRUE(session_.wait_outside_exit()) << "the terminal's cat never ended";
            return qxtest::read_file(path_);
        }
        // A Ctrl+S typed through the server's XTEST keyboard while an output still runs would reach the client
        // at once (and be typed again after it): the editor would save, and add its final new line, mid-output.
        EXPECT_TRUE(session_.wait_output_over(0, 0)) << session_.quillex_output();
        session_.press(XK_s, {XK_Control_L});
        // quillex's editor writes Windows-1252 with its lines ending in CR LF.
        auto saved = [&] {
            std::string t = qxtest::read_file(path_);
            if (reads != Reads::own_editor)
                return t;
            for (std::size_t at; (at = t.find("\r\n")) != std::string::npos;)
                t.erase(at, 1);
            return plat::cp1252_to_utf8(t);
        };
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!expected(text = saved()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return text;
    }

    qxtest::X11Session session_;
    std::string path_;
    unsigned long window_ = 0;
    std::thread other_grab_;
    std::atomic<bool> other_grab_stop_{false};
};

TEST_P(X11TypedAfter, EveryKeyLandsWhereItWasTyped)
{
    const Case& c = GetParam();
    std::string expected = c.expected;
    if (const auto at = expected.find("LONG"); at != std::string::npos)
        expected.replace(at, 4, long_expansion());
    const std::string shortened = "NOTE-BUT-ITS-LAST-WORD";
    if (const auto at = expected.find(shortened); at != std::string::npos) {
        const std::string note = typed_note();
        expected.replace(at, shortened.size(), note.substr(0, note.rfind(' ')));
    }
    if (const auto at = expected.find("NOTE"); at != std::string::npos)
        expected.replace(at, 4, typed_note());
    if (const auto at = expected.find("ALTGR"); at != std::string::npos)
        expected.replace(at, 5, altgr_text());
    type_case(c.typed, c.pace_ms);
    if (c.after_held) {
        std::string line;
        // With the held-key lag, the line that says this key, passed by the chain, is about to go out late.
        std::string held = "x11: held key";
        if (c.after_held_key) {
            held += " " + std::to_string(XKeysymToKeycode(session_.display(), c.after_held_key));
            held = c.held_key_lag_ms ? held + " goes out late" : "x11: held key down" + held.substr(13);
        } else {
            held += " down";
        }
        ASSERT_TRUE(session_.wait_quillex_line(held, line)) << session_.quillex_output();
        type_case(c.after_held, c.pace_ms);
    }
    if (c.stopped_before) {
        // Stopped anywhere from the unexpanded short form (its marker swallowed) to the whole output.
        const std::string typed = c.typed;
        const std::string unexpanded = typed.substr(0, typed.find(';'));
        const std::string after = c.stopped_before;
        const std::string whole = expected.substr(0, expected.rfind(after));
        const std::string kept = typed.substr(0, unexpanded.rfind(' ') + 1);
        auto stopped = [&](const std::string& t) {
            if (t.size() < after.size() || t.compare(t.size() - after.size(), after.size(), after) != 0)
                return false;
            const std::string head = t.substr(0, t.size() - after.size());
            return head == unexpanded || (head.size() >= kept.size() && whole.compare(0, head.size(), head) == 0);
        };
        const std::string text = read_back(stopped);
        EXPECT_TRUE(stopped(text)) << text << "\n" << session_.quillex_output();
    } else if (c.or_expected) {
        const std::string other = c.or_expected;
        const std::string text = read_back([&](const std::string& t) { return t == expected || t == other; });
        EXPECT_TRUE(text == expected || text == other) << text << "\n" << session_.quillex_output();
    } else {
        EXPECT_EQ(read_back(expected), expected) << session_.quillex_output();
    }
    EXPECT_TRUE(session_.keyboard_grabbable());
    if (c.never_traced) {
        EXPECT_EQ(session_.quillex_output().find(c.never_traced), std::string::npos) << session_.quillex_output();
    }
}

INSTANTIATE_TEST_SUITE_P(, X11TypedAfter, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
