// What every key pressed in the window means to the program, with each set
// of modifiers, and to the box the window draws: the whole mapping as one
// table, compared with the reviewed tests/key_mapping.txt.
#include "runtime/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/text_snapshot.h"

namespace {

struct NamedKey {
  SDL_Keycode sym;
  std::string name;
};

struct NamedModifiers {
  Uint16 mod;
  const char* name;
};

// Every printable key (SDL names one by the character it types unshifted:
// the shifted characters are here too, as keys of other layouts, but not
// the capital letters, which SDL never names), then the keys that have no
// character of their own, and a few that the program never sees.
std::vector<NamedKey> keys() {
  std::vector<NamedKey> all;
  for (SDL_Keycode sym = SDLK_SPACE; sym < 127; ++sym) {
    if (sym >= 'A' && sym <= 'Z') continue;
    all.push_back({sym, sym == SDLK_SPACE ? "Space" : std::string(1, static_cast<char>(sym))});
  }
  const std::vector<NamedKey> named = {
      {SDLK_RETURN, "Return"},       {SDLK_BACKSPACE, "Backspace"},     {SDLK_TAB, "Tab"},
      {SDLK_ESCAPE, "Escape"},       {SDLK_F1, "F1"},                   {SDLK_F2, "F2"},
      {SDLK_F3, "F3"},               {SDLK_F4, "F4"},                   {SDLK_F5, "F5"},
      {SDLK_F6, "F6"},               {SDLK_F7, "F7"},                   {SDLK_F8, "F8"},
      {SDLK_F9, "F9"},               {SDLK_F10, "F10"},                 {SDLK_F11, "F11"},
      {SDLK_F12, "F12"},             {SDLK_HOME, "Home"},               {SDLK_UP, "Up"},
      {SDLK_PAGEUP, "PageUp"},       {SDLK_LEFT, "Left"},               {SDLK_RIGHT, "Right"},
      {SDLK_END, "End"},             {SDLK_DOWN, "Down"},               {SDLK_PAGEDOWN, "PageDown"},
      {SDLK_INSERT, "Insert"},       {SDLK_DELETE, "Delete"},           {SDLK_KP_0, "Keypad0"},
      {SDLK_KP_1, "Keypad1"},        {SDLK_KP_2, "Keypad2"},            {SDLK_KP_3, "Keypad3"},
      {SDLK_KP_4, "Keypad4"},        {SDLK_KP_5, "Keypad5"},            {SDLK_KP_6, "Keypad6"},
      {SDLK_KP_7, "Keypad7"},        {SDLK_KP_8, "Keypad8"},            {SDLK_KP_9, "Keypad9"},
      {SDLK_KP_PERIOD, "Keypad."},   {SDLK_KP_ENTER, "KeypadEnter"},    {SDLK_KP_PLUS, "Keypad+"},
      {SDLK_KP_MINUS, "Keypad-"},    {SDLK_KP_MULTIPLY, "Keypad*"},     {SDLK_KP_DIVIDE, "Keypad/"},
      {SDLK_PAUSE, "Pause"},         {SDLK_NUMLOCKCLEAR, "NumLock"},    {SDLK_CAPSLOCK, "CapsLock"},
      {SDLK_LSHIFT, "LeftShift"},    {SDLK_LCTRL, "LeftCtrl"},          {SDLK_LALT, "LeftAlt"},
      {SDLK_PRINTSCREEN, "PrintScreen"}, {SDLK_SCROLLLOCK, "ScrollLock"}, {SDLK_MENU, "Menu"},
  };
  all.insert(all.end(), named.begin(), named.end());
  return all;
}

const NamedModifiers kModifiers[] = {
    {KMOD_NONE, "plain"},
    {KMOD_LSHIFT, "Shift"},
    {KMOD_CAPS, "Caps"},
    {KMOD_RSHIFT | KMOD_CAPS, "Shift+Caps"},
    {KMOD_LCTRL, "Ctrl"},
    {KMOD_RALT, "Alt"},
    {KMOD_NUM, "Num"},
};

// One cell of the table: 'c' for a printable character, ^X or \NNN for
// others, <N> for an extended key's scan code.
std::string describe(const rt::KeyAction& action) {
  using Kind = rt::KeyAction::Kind;
  switch (action.kind) {
    case Kind::none: return "-";
    case Kind::pause: return "pause";
    case Kind::close_window: return "close";
    // Texts are built by appends: GCC 12 at -O3 warns falsely (-Wrestrict)
    // on a literal + std::string.
    case Kind::extended: return std::string("<").append(std::to_string(action.code)).append(">");
    case Kind::character:
      if (action.code >= 32 && action.code < 127) return std::string{'\'', static_cast<char>(action.code), '\''};
      if (action.code < 32) return std::string{'^', static_cast<char>('@' + action.code)};
      return std::string("\\").append(std::to_string(action.code));
  }
  return "?";
}

std::string describe(std::optional<rt::BoxKey> key) {
  if (!key) return "-";
  switch (*key) {
    case rt::BoxKey::enter: return "enter";
    case rt::BoxKey::escape: return "escape";
    case rt::BoxKey::tab: return "tab";
    case rt::BoxKey::left: return "left";
    case rt::BoxKey::right: return "right";
    case rt::BoxKey::letter_y: return "yes";
    case rt::BoxKey::letter_n: return "no";
  }
  return "?";
}

std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

TEST(KeyMapping, EveryKeyWithEveryModifierAsTheReviewedTable) {
  constexpr std::size_t kColumn = 12;
  std::string table = padded("key", kColumn);
  for (const NamedModifiers& m : kModifiers) table += padded(m.name, kColumn);
  table += "box\n";
  for (const NamedKey& key : keys()) {
    std::string line = padded(key.name, kColumn);
    for (const NamedModifiers& m : kModifiers) line += padded(describe(rt::key_action(key.sym, m.mod)), kColumn);
    line += describe(rt::box_key(key.sym));
    table += line + "\n";
  }
  EXPECT_TRUE(test::matches_text_snapshot(table, "key_mapping.txt"));
}

}  // namespace
