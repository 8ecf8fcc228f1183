/*
 * Answers the layout questions that the Windows keyboard calls ask (`to_ascii`, `vk_key_scan`,
 * `map_virtual_key`) from either the built-in US or US-International keyboards or a `LayoutTable`
 * that a driver hands in. A `KeyboardLayout` turns a key and a key state into a level (Shift,
 * third level, CapsLock), then into an entry of that level, where `kDead` marks an accent that
 * waits for the next key. `translate` keeps the waiting accent in a byte the caller owns;
 * `to_ascii` passes the single stored one in `LayoutState`, which every layout switch clears. Scan
 * codes come from the active table where it has one, else from the US set-1 table built once.
 */
#include "platform/input/keyboard_layout.h"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace plat {
namespace {

constexpr unsigned char kAcute = 0xB4;
constexpr unsigned char kDiaeresis = 0xA8;
constexpr unsigned char kGrave = '`';
constexpr unsigned char kTilde = '~';
constexpr unsigned char kCircumflex = '^';

struct PunctKey {
    unsigned vk;
    char normal;
    char shifted;
};

// Plain and shifted characters of the US punctuation keys, read by `level_char` for levels 0 and 1
// after the dead keys of US-International have been taken out.
constexpr PunctKey kPunctuation[] = {
    {kVkOemSemicolon, ';', ':'}, {kVkOemPlus, '=', '+'},         {kVkOemComma, ',', '<'},
    {kVkOemMinus, '-', '_'},     {kVkOemPeriod, '.', '>'},       {kVkOemSlash, '/', '?'},
    {kVkOemTilde, '`', '~'},     {kVkOemOpenBracket, '[', '{'},  {kVkOemBackslash, '\\', '|'},
    {kVkOemCloseBracket, ']', '}'}, {kVkOemQuote, '\'', '"'},
};

// Indexed by digit: '0' reads entry 0, '1' entry 1, so Shift with '2' gives '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The third level (right Alt) of US-International: key, plain, with Shift.
struct AltGrKey {
    unsigned vk;
    unsigned char plain;
    unsigned char shifted;
};

// Only US-International reads this, for levels 2 and 3; a 0 in the shifted column leaves that key
// without a character there.
constexpr AltGrKey kAltGr[] = {
    {'1', 0xA1, 0xB9}, {'2', 0xB2, 0},    {'3', 0xB3, 0},    {'4', 0xA4, 0xA3}, {'5', 0x80, 0},
    {'6', 0xBC, 0},    {'7', 0xBD, 0},    {'8', 0xBE, 0},    {'9', 0x91, 0},    {'0', 0x92, 0},
    {kVkOemMinus, 0xA5, 0}, {kVkOemPlus, 0xD7, 0xF7},
    {'Q', 0xE4, 0xC4}, {'W', 0xE5, 0xC5}, {'E', 0xE9, 0xC9}, {'R', 0xAE, 0},    {'T', 0xFE, 0xDE},
    {'Y', 0xFC, 0xDC}, {'U', 0xFA, 0xDA}, {'I', 0xED, 0xCD}, {'O', 0xF3, 0xD3}, {'P', 0xF6, 0xD6},
    {kVkOemOpenBracket, 0xAB, 0}, {kVkOemCloseBracket, 0xBB, 0}, {kVkOemBackslash, 0xAC, 0xA6},
    {'A', 0xE1, 0xC1}, {'S', 0xDF, 0xA7}, {'D', 0xF0, 0xD0}, {'L', 0xF8, 0xD8},
    {kVkOemSemicolon, 0xB6, 0xB0}, {kVkOemQuote, 0xB4, 0xA8},
    {'Z', 0xE6, 0xC6}, {'C', 0xA9, 0xA2}, {'N', 0xF1, 0xD1}, {'M', 0xB5, 0},
    {kVkOemComma, 0xE7, 0xC7}, {kVkOemSlash, 0xBF, 0},
};

// Dead key accent, base character, composed character.
struct Composition {
    unsigned char accent;
    unsigned char base;
    unsigned char composed;
};

// The entries with a space as base give the accent's spacing character: `key_scan` relies on these
// to find the dead key that types it.
constexpr Composition kCompositions[] = {
    {kAcute, ' ', '\''}, {kAcute, 'a', 0xE1}, {kAcute, 'e', 0xE9}, {kAcute, 'i', 0xED}, {kAcute, 'o', 0xF3},
    {kAcute, 'u', 0xFA}, {kAcute, 'y', 0xFD}, {kAcute, 'c', 0xE7}, {kAcute, 'A', 0xC1}, {kAcute, 'E', 0xC9},
    {kAcute, 'I', 0xCD}, {kAcute, 'O', 0xD3}, {kAcute, 'U', 0xDA}, {kAcute, 'Y', 0xDD}, {kAcute, 'C', 0xC7},
    {kGrave, ' ', '`'},  {kGrave, 'a', 0xE0},  {kGrave, 'e', 0xE8},  {kGrave, 'i', 0xEC},  {kGrave, 'o', 0xF2},
    {kGrave, 'u', 0xF9}, {kGrave, 'A', 0xC0},  {kGrave, 'E', 0xC8},  {kGrave, 'I', 0xCC},  {kGrave, 'O', 0xD2},
    {kGrave, 'U', 0xD9},
    {kCircumflex, ' ', '^'},  {kCircumflex, 'a', 0xE2}, {kCircumflex, 'e', 0xEA}, {kCircumflex, 'i', 0xEE},
    {kCircumflex, 'o', 0xF4}, {kCircumflex, 'u', 0xFB}, {kCircumflex, 'A', 0xC2}, {kCircumflex, 'E', 0xCA},
    {kCircumflex, 'I', 0xCE}, {kCircumflex, 'O', 0xD4}, {kCircumflex, 'U', 0xDB},
    {kDiaeresis, ' ', '"'},  {kDiaeresis, 'a', 0xE4}, {kDiaeresis, 'e', 0xEB}, {kDiaeresis, 'i', 0xEF},
    {kDiaeresis, 'o', 0xF6}, {kDiaeresis, 'u', 0xFC}, {kDiaeresis, 'y', 0xFF}, {kDiaeresis, 'A', 0xC4},
    {kDiaeresis, 'E', 0xCB}, {kDiaeresis, 'I', 0xCF}, {kDiaeresis, 'O', 0xD6}, {kDiaeresis, 'U', 0xDC},
    {kDiaeresis, 'Y', 0x9F},
    {kTilde, ' ', '~'},  {kTilde, 'a', 0xE3}, {kTilde, 'o', 0xF5}, {kTilde, 'n', 0xF1},
    {kTilde, 'A', 0xC3}, {kTilde, 'O', 0xD5}, {kTilde, 'N', 0xD1},
};

// Linear search of the built-in list; answers 0 when the pair does not compose, which callers take
// as no composition.
unsigned char builtin_compose(unsigned char accent, unsigned char base)
{
    for (const auto& c : kCompositions) {
        if (c.accent == accent && c.base == base)
            return c.composed;
    }
    return 0;
}

// Set-1 scan codes of the keys (MapVirtualKey's answer for VK to scan code).
struct ScanTables {
    std::array<std::uint16_t, 256> scan{};  // 0xE0xx for extended keys
    ScanTables()
    {
        const char* row1 = "1234567890";
        for (int i = 0; i < 10; ++i)
            scan[static_cast<unsigned char>(row1[i])] = static_cast<std::uint16_t>(0x02 + i);
        const char* q = "QWERTYUIOP";
        for (int i = 0; i < 10; ++i)
            scan[static_cast<unsigned char>(q[i])] = static_cast<std::uint16_t>(0x10 + i);
        const char* a = "ASDFGHJKL";
        for (int i = 0; i < 9; ++i)
            scan[static_cast<unsigned char>(a[i])] = static_cast<std::uint16_t>(0x1E + i);
        const char* z = "ZXCVBNM";
        for (int i = 0; i < 7; ++i)
            scan[static_cast<unsigned char>(z[i])] = static_cast<std::uint16_t>(0x2C + i);
        const std::pair<unsigned, std::uint16_t> fixed[] = {
            {kVkEscape, 0x01}, {kVkOemMinus, 0x0C}, {kVkOemPlus, 0x0D}, {kVkBackspace, 0x0E}, {kVkTab, 0x0F},
            {kVkOemOpenBracket, 0x1A}, {kVkOemCloseBracket, 0x1B}, {kVkReturn, 0x1C}, {kVkControl, 0x1D},
            {kVkLeftControl, 0x1D}, {kVkRightControl, 0xE01D}, {kVkOemSemicolon, 0x27}, {kVkOemQuote, 0x28},
            {kVkOemTilde, 0x29}, {kVkShift, 0x2A}, {kVkLeftShift, 0x2A}, {kVkOemBackslash, 0x2B},
            {kVkOemComma, 0x33}, {kVkOemPeriod, 0x34}, {kVkOemSlash, 0x35}, {kVkRightShift, 0x36},
            {kVkMultiply, 0x37}, {kVkAlt, 0x38}, {kVkLeftAlt, 0x38}, {kVkRightAlt, 0xE038}, {kVkSpace, 0x39},
            {kVkCapsLock, 0x3A}, {kVkNumLock, 0x45}, {kVkScrollLock, 0x46}, {kVkPause, 0x45},
            {kVkNumpad0 + 7, 0x47}, {kVkNumpad0 + 8, 0x48}, {kVkNumpad0 + 9, 0x49}, {kVkSubtract, 0x4A},
            {kVkNumpad0 + 4, 0x4B}, {kVkNumpad0 + 5, 0x4C}, {kVkNumpad0 + 6, 0x4D}, {kVkAdd, 0x4E},
            {kVkNumpad0 + 1, 0x4F}, {kVkNumpad0 + 2, 0x50}, {kVkNumpad0 + 3, 0x51}, {kVkNumpad0, 0x52},
            {kVkDecimal, 0x53}, {kVkDivide, 0xE035},
            {kVkHome, 0xE047}, {kVkUp, 0xE048}, {kVkPageUp, 0xE049}, {kVkLeft, 0xE04B}, {kVkRight, 0xE04D},
            {kVkEnd, 0xE04F}, {kVkDown, 0xE050}, {kVkPageDown, 0xE051}, {kVkInsert, 0xE052},
            {kVkDelete, 0xE053}, {kVkPrintScreen, 0xE037}, {kVkLeftWin, 0xE05B}, {kVkRightWin, 0xE05C},
            {kVkApplication, 0xE05D},
        };
        for (const auto& [vk, sc] : fixed)
            scan[vk] = sc;
        for (int i = 0; i < 10; ++i)
            scan[kVkF1 + i] = static_cast<std::uint16_t>(0x3B + i);
        scan[kVkF1 + 10] = 0x57;
        scan[kVkF1 + 11] = 0x58;
        for (int i = 12; i < 24; ++i)
            scan[kVkF1 + i] = static_cast<std::uint16_t>(0x64 + i - 12);
    }
};

const ScanTables& scan_tables()
{
    static const ScanTables tables;
    return tables;
}

const LayoutTable* active_table();

// The scan code of a key: the active table's where it gives one, else the US keyboard's.
std::uint16_t scan_of_vk(unsigned vk)
{
    if (vk >= 256)
        return 0;
    if (const LayoutTable* table = active_table(); table && table->scan[vk])
        return table->scan[vk];
    return scan_tables().scan[vk];
}

// Scan code to key: for the plain form the non-distinguishing key (Shift, not left Shift) wins, and keys of
// the numeric-pad block without the extended prefix are its digits.
unsigned scan_to_vk(std::uint32_t scan, bool distinguish)
{
    const auto& t = scan_tables().scan;
    // Both the E0 and E1 prefixes count as extended; only the low byte is compared with the tables
    // after this.
    const bool extended = (scan & 0xFF00) == 0xE000 || (scan & 0xFF00) == 0xE100;
    const unsigned low = scan & 0xFF;
    if (distinguish) {
        if (low == 0x2A) return kVkLeftShift;
        if (low == 0x36) return kVkRightShift;
        if (low == 0x1D) return extended ? kVkRightControl : kVkLeftControl;
        if (low == 0x38) return extended ? kVkRightAlt : kVkLeftAlt;
    } else {
        if (low == 0x2A || low == 0x36) return kVkShift;
        if (low == 0x1D) return kVkControl;
        if (low == 0x38) return kVkAlt;
    }
    if (low == 0x45) return kVkNumLock;
    // A table's keys first: its letters may sit where the US keyboard has others.
    if (const LayoutTable* table = active_table()) {
        // The lowest key with a matching low byte and extended state wins, so two keys on one scan
        // code give the smaller vk.
        for (unsigned vk = 1; vk < 256; ++vk) {
            const std::uint16_t sc = table->scan[vk];
            if (sc != 0 && (sc & 0xFF) == low && ((sc & 0xFF00) != 0) == extended)
                return vk;
        }
    }
    for (unsigned vk = 1; vk < 256; ++vk) {
        if (t[vk] == 0 || (t[vk] & 0xFF) != low)
            continue;
        const bool vk_extended = (t[vk] & 0xFF00) != 0;
        if (vk_extended == extended)
            return vk;
    }
    return 0;
}

}  // namespace

// A copy of the built-in compositions in the table's form, so a table can start from them.
std::vector<LayoutTable::Composition> standard_compositions()
{
    std::vector<LayoutTable::Composition> all;
    for (const auto& c : kCompositions)
        all.push_back({c.accent, c.base, c.composed});
    return all;
}

KeyboardLayout::KeyboardLayout(LayoutId id) : id_(id) {}

KeyboardLayout::KeyboardLayout(std::shared_ptr<const LayoutTable> table)
    : id_(LayoutId::table), table_(std::move(table))
{
}

// A table layout looks only at its own compositions, never the built-in ones; 0 means the pair
// does not compose.
unsigned char KeyboardLayout::compose(unsigned char accent, unsigned char base) const
{
    if (!table_)
        return builtin_compose(accent, base);
    for (const auto& c : table_->compositions) {
        if (c.accent == accent && c.base == base)
            return c.composed;
    }
    return 0;
}

// Levels: bit 0 is Shift, bit 1 the third level, bit 2 CapsLock (tables only). The answer is a
// character, 0 for none, or `kDead` with an accent in the low byte.
std::uint16_t KeyboardLayout::level_char(unsigned vk, int level) const
{
    if (table_) {
        if (vk >= 256 || level < 0 || level > 7)
            return 0;
        if (const std::uint16_t e = table_->chars[vk][static_cast<std::size_t>(level)])
            return e;
        // Keys a keyboard's layout never moves (Space, Return, the numeric pad) keep their characters when a
        // table leaves them out.
        const bool fixed = vk == kVkSpace || vk == kVkBackspace || vk == kVkTab || vk == kVkReturn ||
                           vk == kVkEscape ||
                           (vk >= static_cast<unsigned>(kVkNumpad0) && vk <= static_cast<unsigned>(kVkDivide));
        // The test `(level & 3) < 2` keeps the CapsLock bit out: level 5 (Shift and CapsLock) on
        // Space still falls back to the US plain ' ', while levels 2, 3, 6 and 7 give 0.
        return fixed && (level & 3) < 2 ? KeyboardLayout(LayoutId::us).level_char(vk, 0) : 0;
    }
    const bool intl = id_ == LayoutId::us_international;
    // The built-in layouts have no CapsLock bit here; `level_of` has already folded CapsLock into
    // Shift for them.
    if (level >= 2) {
        if (!intl)
            return 0;
        for (const auto& k : kAltGr) {
            if (k.vk == vk)
                return level == 2 ? k.plain : k.shifted;
        }
        return 0;
    }
    const bool shift = level == 1;
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<std::uint16_t>(shift ? vk : vk + 32);
    if (vk >= '0' && vk <= '9') {
        // On US-International, Shift with 6 is the circumflex dead key instead of a character.
        if (intl && shift && vk == '6')
            return kDead | kCircumflex;
        return static_cast<unsigned char>(shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk));
    }
    if (intl && vk == static_cast<unsigned>(kVkOemQuote))
        return kDead | (shift ? kDiaeresis : kAcute);
    if (intl && vk == static_cast<unsigned>(kVkOemTilde))
        return kDead | (shift ? kTilde : kGrave);
    for (const auto& p : kPunctuation) {
        if (p.vk == vk)
            return static_cast<unsigned char>(shift ? p.shifted : p.normal);
    }
    switch (vk) {
    case kVkSpace: return ' ';
    case kVkBackspace: return 0x08;
    case kVkTab: return 0x09;
    case kVkReturn: return 0x0D;
    case kVkEscape: return 0x1B;
    case kVkMultiply: return '*';
    case kVkAdd: return '+';
    case kVkSubtract: return '-';
    case kVkDecimal: return '.';
    case kVkDivide: return '/';
    default: break;
    }
    if (vk >= static_cast<unsigned>(kVkNumpad0) && vk <= static_cast<unsigned>(kVkNumpad0) + 9)
        return static_cast<std::uint16_t>('0' + (vk - kVkNumpad0));
    return 0;
}

// Answers -1 for Ctrl without a third level, which `translate` reads as the control-character
// path.
int KeyboardLayout::level_of(unsigned vk, const std::uint8_t state[256]) const
{
    const bool shift = (state[kVkShift] & 0x80) || (state[kVkLeftShift] & 0x80) || (state[kVkRightShift] & 0x80);
    const bool ctrl = (state[kVkControl] & 0x80) || (state[kVkLeftControl] & 0x80) || (state[kVkRightControl] & 0x80);
    const bool alt = (state[kVkAlt] & 0x80) || (state[kVkLeftAlt] & 0x80) || (state[kVkRightAlt] & 0x80);
    if (table_) {
        // The table says what CapsLock does to each key.
        const bool third = (ctrl && alt) || (table_->altgr && (state[kVkRightAlt] & 0x80));
        if (ctrl && !third)
            return -1;
        // Traced: Shift with right Alt on an `altgr` table and CapsLock on gives 1 + 2 + 4 = 7.
        return (shift ? 1 : 0) + (third ? 2 : 0) + ((state[kVkCapsLock] & 0x01) ? 4 : 0);
    }
    // Built-in layouts let CapsLock flip only the letters; digits and punctuation keep their
    // level.
    bool upper = shift;
    if (vk >= 'A' && vk <= 'Z' && (state[kVkCapsLock] & 0x01))
        upper = !upper;
    if (ctrl && alt)
        return upper ? 3 : 2;
    if (ctrl)
        return -1;  // control characters, see translate
    return upper ? 1 : 0;
}

bool KeyboardLayout::is_dead_key(unsigned vk, const std::uint8_t state[256]) const
{
    // Only the low byte of vk is used, so flag bits above it are ignored.
    const int level = level_of(vk & 0xFF, state);
    return level >= 0 && (level_char(vk & 0xFF, level) & kDead) != 0;
}

// Answers 1 or 2 for the characters written to `out`, -1 when a dead key was pressed, 0 when the
// key gives nothing. `dead` is the waiting accent; a key release never stores or clears it.
int KeyboardLayout::translate(unsigned vk, unsigned scan, const std::uint8_t state[256], char out[2],
                              unsigned char& dead) const
{
    vk &= 0xFF;
    const bool up = (scan & kKeyUpScanBit) != 0;
    const int level = level_of(vk, state);
    std::uint16_t entry = 0;
    // Ctrl without the third level: Ctrl with 'C' gives 3, Ctrl with Space gives a space; the
    // bracket and backslash keys give their control codes only without Shift.
    if (level < 0) {
        const bool shift = (state[kVkShift] & 0x80) != 0;
        if (vk >= 'A' && vk <= 'Z')
            entry = static_cast<std::uint16_t>(vk - 'A' + 1);
        else if (vk == static_cast<unsigned>(kVkOemOpenBracket) && !shift)
            entry = 0x1B;
        else if (vk == static_cast<unsigned>(kVkOemBackslash) && !shift)
            entry = 0x1C;
        else if (vk == static_cast<unsigned>(kVkOemCloseBracket) && !shift)
            entry = 0x1D;
        else if (vk == kVkBackspace)
            entry = 0x7F;
        else if (vk == kVkReturn)
            entry = 0x0A;
        else if (vk == kVkEscape)
            entry = 0x1B;
        else if (vk == kVkSpace)
            entry = ' ';
    } else {
        entry = level_char(vk, level);
    }
    if (entry == 0)
        return 0;
    const auto ch = static_cast<unsigned char>(entry & 0xFF);
    // A dead key named by a number has no character of its own to give.
    auto has_character = [](unsigned char accent) { return accent >= LayoutTable::kFirstAccent; };
    if (entry & kDead) {
        if (dead != 0 && !up) {
            // A second dead key: both accents come out and nothing stays stored. When neither has a
            // character, the second waits in the first one's place.
            int n = 0;
            for (const unsigned char accent : {dead, ch}) {
                if (has_character(accent))
                    out[n++] = static_cast<char>(accent);
            }
            dead = n == 0 ? ch : 0;
            if (n > 0)
                return n;
            out[0] = '\0';
            return -1;
        }
        // A single dead key shows its accent in `out[0]` when it has one, yet answers -1 so
        // callers know no character was typed.
        out[0] = has_character(ch) ? static_cast<char>(ch) : '\0';
        if (!up)
            dead = ch;
        return -1;
    }
    if (dead == 0) {
        out[0] = static_cast<char>(ch);
        return 1;
    }
    // A dead key waits: the pair composes when the layout knows it, a numbered accent just drops,
    // otherwise both come out. Traced: grave then 'x', with no composition, gives '`' and 'x' and
    // answers 2.
    int n = 1;
    if (const unsigned char composed = compose(dead, ch)) {
        out[0] = static_cast<char>(composed);
    } else if (!has_character(dead)) {
        out[0] = static_cast<char>(ch);
    } else {
        out[0] = static_cast<char>(dead);
        out[1] = static_cast<char>(ch);
        n = 2;
    }
    if (!up)
        dead = 0;
    return n;
}

// Answers like VkKeyScan: the vk in the low byte, Shift (1), Ctrl (2) and Alt (4) in the high
// byte, -1 when no key types the character. Traced: 'A' has no level-0 key, so level 1 of vk 'A'
// answers 0x141.
int KeyboardLayout::key_scan(unsigned char c) const
{
    // Plain and shifted keys first, then the third level, then the dead keys (by their accent, or by the
    // character they give before a space), then control characters through Ctrl.
    // The numeric pad comes last, as it does on the keyboard: '/' is the key beside the right Shift.
    static constexpr int kShiftBits[4] = {0, 1, 6, 7};
    auto numpad = [](unsigned vk) {
        return vk >= static_cast<unsigned>(kVkNumpad0) && vk <= static_cast<unsigned>(kVkDivide);
    };
    // Levels are tried in order, so a character reachable without Shift is always given without
    // it.
    for (int level = 0; level < 4; ++level) {
        for (unsigned vk = 1; vk < 256; ++vk) {
            if (numpad(vk))
                continue;
            const std::uint16_t e = level_char(vk, level);
            if (e != 0 && !(e & kDead) && (e & 0xFF) == c)
                return (kShiftBits[level] << 8) | static_cast<int>(vk);
        }
    }
    // The output cannot type a dead key's own character with a table's dead key (the key waits for the next
    // one, which may compose with it): such characters go by their code.
    for (int level = 0; level < 4 && !table_; ++level) {
        for (unsigned vk = 1; vk < 256; ++vk) {
            const std::uint16_t e = level_char(vk, level);
            // Matches the accent itself or what the accent gives before a space, so the spacing
            // form of each dead key is typed by pressing it.
            if ((e & kDead) && ((e & 0xFF) == c || compose(e & 0xFF, ' ') == c))
                return (kShiftBits[level] << 8) | static_cast<int>(vk);
        }
    }
    // Numeric-pad keys answer only at level 0, without any modifier bits.
    for (unsigned vk = kVkNumpad0; vk <= static_cast<unsigned>(kVkDivide); ++vk) {
        if (level_char(vk, 0) == c)
            return static_cast<int>(vk);
    }
    // Control characters go through Ctrl (0x200): '\n' as Ctrl with Return, 1 to 26 as Ctrl with
    // 'A' to 'Z'.
    if (c == '\n')
        return 0x200 | kVkReturn;
    if (c >= 1 && c <= 26)
        return 0x200 | ('A' + c - 1);
    if (c == 0x1C)
        return 0x200 | kVkOemBackslash;
    if (c == 0x1D)
        return 0x200 | kVkOemCloseBracket;
    if (c == 0x7F)
        return 0x200 | kVkBackspace;
    return -1;
}

// Answers like MapVirtualKey's VK-to-char: letters upper case, a dead key with the top bit set and
// its accent, or 0 for a numbered accent.
std::uint32_t KeyboardLayout::vk_to_char(unsigned vk) const
{
    if (vk >= 'A' && vk <= 'Z')
        return vk;
    const std::uint16_t e = level_char(vk & 0xFF, 0);
    if (e & kDead)
        return 0x80000000u | ((e & 0xFF) >= LayoutTable::kFirstAccent ? (e & 0xFF) : 0u);
    return e;
}

namespace {

// Shared by every thread: the active layout and table are atomics read without the lock, and the
// mutex only guards the list of table layouts.
struct LayoutState {
    KeyboardLayout us{LayoutId::us};
    KeyboardLayout intl{LayoutId::us_international};
    // Every table made active once stays, so a reference to the active layout never dangles; a keyboard
    // switched back and forth reuses its table.
    std::mutex tables_mutex;
    std::vector<std::unique_ptr<KeyboardLayout>> tables;
    std::atomic<const KeyboardLayout*> active{&us};
    std::atomic<const LayoutTable*> active_table{nullptr};
    // Raised on every switch, so a caller that keeps results of the layout can tell that they are
    // out of date.
    std::atomic<std::uint64_t> generation{0};
    unsigned char dead = 0;  // the dead key stored by to_ascii (main thread)
};

LayoutState& layouts()
{
    static LayoutState state;
    return state;
}

const LayoutTable* active_table()
{
    return layouts().active_table.load();
}

}  // namespace

const KeyboardLayout& active_keyboard_layout()
{
    return *layouts().active.load();
}

void set_keyboard_layout(LayoutId id)
{
    auto& s = layouts();
    // A table layout needs its table, so this overload ignores the `table` id and leaves the
    // active layout as it was.
    if (id == LayoutId::table)
        return;  // a table layout is set with its table
    // The table pointer is cleared before the layout changes, so scan lookups stop reading the old
    // table's scans.
    s.active_table = nullptr;
    s.active = id == LayoutId::us ? &s.us : &s.intl;
    // A dead key waiting from the old layout would compose with the new one's keys, so it is
    // dropped.
    s.dead = 0;
    ++s.generation;
}

void set_keyboard_layout(const LayoutTable& table)
{
    auto& s = layouts();
    std::lock_guard lock(s.tables_mutex);
    const KeyboardLayout* chosen = nullptr;
    // Tables are compared by value: setting an equal table again makes its earlier layout active
    // instead of adding another.
    for (const auto& t : s.tables) {
        if (*t->table() == table)
            chosen = t.get();
    }
    if (!chosen) {
        s.tables.push_back(std::make_unique<KeyboardLayout>(std::make_shared<const LayoutTable>(table)));
        chosen = s.tables.back().get();
    }
    s.active_table = chosen->table();
    s.active = chosen;
    s.dead = 0;
    ++s.generation;
}

std::uint64_t keyboard_layout_generation()
{
    return layouts().generation.load();
}

// Every call shares the single stored dead key in `LayoutState`, so calls for different keys must
// come from the main thread in the order the keys were typed.
int to_ascii(unsigned vk, unsigned scan, const std::uint8_t state[256], char out[2], unsigned /*flags*/)
{
    return active_keyboard_layout().translate(vk, scan, state, out, layouts().dead);
}

void clear_stored_dead_key()
{
    layouts().dead = 0;
}

// True only for a table layout that says so; the built-in layouts answer false.
bool clients_compose_dead_keys()
{
    const LayoutTable* table = active_keyboard_layout().table();
    return table && table->clients_compose;
}

int vk_key_scan(unsigned char c)
{
    return active_keyboard_layout().key_scan(c);
}

// kMapVkToVsc drops the extended prefix (kVkRightControl gives 0x1D), kMapVkToVscEx keeps it
// (0xE01D); any type not listed answers 0.
std::uint32_t map_virtual_key(std::uint32_t code, unsigned type)
{
    switch (type) {
    case kMapVkToVsc:
        return scan_of_vk(code) & 0xFF;
    case kMapVkToVscEx:
        return scan_of_vk(code);
    case kMapVscToVk:
        return scan_to_vk(code, false);
    case kMapVscToVkEx:
        return scan_to_vk(code, true);
    case kMapVkToChar:
        return code < 256 ? active_keyboard_layout().vk_to_char(code) : 0;
    default:
        return 0;
    }
}

}  // namespace plat
