/*
 * Turns an SDL key symbol and its modifier flags into what a PC program with a US keyboard would
 * read, and separately into a key of the drawn Yes/No box. key_action tries its cases in a fixed
 * order: Pause, then Alt+F4, then every other Alt combination swallowed, then function and cursor
 * keys as extended scan codes, then keys with a fixed character, then the keypad according to Num
 * Lock, then letters, then the rest of printable ASCII. The small helpers each answer one of these
 * cases and return 0 for "not mine", which sends key_action on to the next case.
 */
#include "runtime/sdl_keys.h"

#include <array>
#include <utility>

#include "runtime/keyboard.h"

namespace rt {

namespace {

// Keys that a PC reports as byte 0 and a scan code.
std::uint8_t extended_scan_code(SDL_Keycode sym) {
  // A result of 0 means "not an extended key" to key_action, so a scan code of 0 could not be told
  // apart from no match.
  switch (sym) {
    case SDLK_F1: return scan::kF1;
    case SDLK_F2: return scan::kF2;
    case SDLK_F3: return scan::kF3;
    case SDLK_F4: return scan::kF4;
    case SDLK_F5: return scan::kF5;
    case SDLK_F6: return scan::kF6;
    case SDLK_F7: return scan::kF7;
    case SDLK_F8: return scan::kF8;
    case SDLK_F9: return scan::kF9;
    case SDLK_F10: return scan::kF10;
    case SDLK_F11: return scan::kF11;
    case SDLK_F12: return scan::kF12;
    case SDLK_HOME: return scan::kHome;
    case SDLK_UP: return scan::kUp;
    case SDLK_PAGEUP: return scan::kPageUp;
    case SDLK_LEFT: return scan::kLeft;
    case SDLK_RIGHT: return scan::kRight;
    case SDLK_END: return scan::kEnd;
    case SDLK_DOWN: return scan::kDown;
    case SDLK_PAGEDOWN: return scan::kPageDown;
    case SDLK_INSERT: return scan::kInsert;
    case SDLK_DELETE: return scan::kDelete;
    default: return 0;
  }
}

// A keypad key without Num Lock: the cursor key printed on it (0 for 5).
std::uint8_t keypad_scan_code(SDL_Keycode sym) {
  // These are the same scan codes as the dedicated cursor keys, so with Num Lock off keypad 8 and
  // the Up arrow reach the program identically.
  switch (sym) {
    case SDLK_KP_7: return scan::kHome;
    case SDLK_KP_8: return scan::kUp;
    case SDLK_KP_9: return scan::kPageUp;
    case SDLK_KP_4: return scan::kLeft;
    case SDLK_KP_6: return scan::kRight;
    case SDLK_KP_1: return scan::kEnd;
    case SDLK_KP_2: return scan::kDown;
    case SDLK_KP_3: return scan::kPageDown;
    case SDLK_KP_0: return scan::kInsert;
    case SDLK_KP_PERIOD: return scan::kDelete;
    default: return 0;
  }
}

// A keypad key with Num Lock: its digit or point (0 for others).
char keypad_digit(SDL_Keycode sym) {
  // Relies on SDL's keypad keycodes 1 to 9 being consecutive: SDLK_KP_4 gives '1' + 3, which is
  // '4'.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<char>('1' + (sym - SDLK_KP_1));
  if (sym == SDLK_KP_0) return '0';
  if (sym == SDLK_KP_PERIOD) return '.';
  return 0;
}

// Keys that type the same character whatever Num Lock and Shift say.
char fixed_character(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
    // ASCII control codes: 13 carriage return (both Enter keys), 8 backspace, 9 tab, 27 escape.
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_ESCAPE: return 27;
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_DIVIDE: return '/';
    default: return 0;
  }
}

// Digits and punctuation with Shift on a US keyboard.
char us_shifted(char c) {
  // Anything not in the table, such as a space, comes back unchanged; letters never get here,
  // since key_action handles them first.
  static constexpr std::array<std::pair<char, char>, 21> kPairs{{
      {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'}, {'5', '%'}, {'6', '^'}, {'7', '&'},
      {'8', '*'}, {'9', '('}, {'0', ')'}, {'-', '_'}, {'=', '+'}, {'[', '{'}, {']', '}'},
      {'\\', '|'}, {';', ':'}, {'\'', '"'}, {',', '<'}, {'.', '>'}, {'/', '?'}, {'`', '~'},
  }};
  for (const auto& [plain, shifted] : kPairs) {
    if (plain == c) return shifted;
  }
  return c;
}

KeyAction character(char c) { return {KeyAction::Kind::character, static_cast<std::uint8_t>(c)}; }

KeyAction extended(std::uint8_t scan_code) { return {KeyAction::Kind::extended, scan_code}; }

}  // namespace

KeyAction key_action(SDL_Keycode sym, Uint16 mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool caps_lock = (mod & KMOD_CAPS) != 0;
  const bool num_lock = (mod & KMOD_NUM) != 0;

  // Checked before the Alt and Ctrl handling below, so Ctrl+NumLock is a pause whatever other
  // modifiers are held.
  if (sym == SDLK_PAUSE || (sym == SDLK_NUMLOCKCLEAR && ctrl)) return {KeyAction::Kind::pause};
  // Without a window manager nobody else turns Alt+F4 into a close.
  if (sym == SDLK_F4 && alt) return {KeyAction::Kind::close_window};
  // Any other Alt combination gives Kind::none, so Alt with a letter or digit never reaches the
  // program.
  if (alt) return {};
  // Function and cursor keys ignore Shift, Ctrl and Caps Lock: Shift+F1 is reported as F1.
  if (const std::uint8_t code = extended_scan_code(sym); code != 0) return extended(code);
  // Before the Num Lock branch, so keypad Enter and the keypad operators type the same character
  // either way.
  if (const char c = fixed_character(sym); c != 0) return character(c);
  // Keypad 5 types '5' with Num Lock on; with it off keypad_scan_code gives 0 and the key falls
  // through to the checks below, whose ranges lie below SDL's keypad keycodes, so it ends as
  // Kind::none.
  if (num_lock) {
    if (const char digit = keypad_digit(sym); digit != 0) return character(digit);
  } else if (const std::uint8_t code = keypad_scan_code(sym); code != 0) {
    return extended(code);
  }
  if (sym >= SDLK_a && sym <= SDLK_z) {
    // Ctrl with a letter gives control codes 1 to 26: Ctrl+C is 'c' - 'a' + 1 = 3.
    if (ctrl) return character(static_cast<char>(sym - SDLK_a + 1));
    const char lower = static_cast<char>(sym);
    // Shift and Caps Lock cancel out: the letter is upper case only when exactly one is on, so
    // Shift with Caps Lock types 'a'.
    return character(shift != caps_lock ? static_cast<char>(lower - 'a' + 'A') : lower);
  }
  // SDL's keycodes for these keys equal their unshifted ASCII character, so the cast gives the
  // character; Shift goes through the US table whatever the real layout is, and with Ctrl held
  // these keys produce nothing.
  if (sym >= SDLK_SPACE && sym < 127 && !ctrl) {
    const char c = static_cast<char>(sym);
    return character(shift ? us_shifted(c) : c);
  }
  return {};
}

// Modifiers are not looked at: Shift+Y presses the same box key as Y.
std::optional<BoxKey> box_key(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return BoxKey::enter;
    case SDLK_ESCAPE: return BoxKey::escape;
    case SDLK_TAB: return BoxKey::tab;
    case SDLK_LEFT: return BoxKey::left;
    case SDLK_RIGHT: return BoxKey::right;
    case SDLK_y: return BoxKey::letter_y;
    case SDLK_n: return BoxKey::letter_n;
    default: return std::nullopt;
  }
}

}  // namespace rt
