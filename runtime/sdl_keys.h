// What a key pressed in the window means: a PC key for the program, a pause,
// a close, or a key of the box the window draws. Plain functions of SDL's key
// symbols and modifier flags, so the whole mapping can be checked without a
// display.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

#include "runtime/drawn_box.h"

namespace rt {

struct KeyAction {
  enum class Kind {
    none,          // the program never sees this key
    character,     // `code` is the character byte
    extended,      // byte 0 and then `code`, the scan code
    pause,         // Pause, or Ctrl+NumLock
    close_window,  // Alt+F4
  };
  Kind kind = Kind::none;
  std::uint8_t code = 0;
};

// The key `sym` pressed with the modifiers `mod` (SDL's KMOD_ flags), as a
// PC with a US keyboard reports it.
KeyAction key_action(SDL_Keycode sym, Uint16 mod);

// The key of the drawn box that `sym` presses, if any.
std::optional<BoxKey> box_key(SDL_Keycode sym);

}  // namespace rt
