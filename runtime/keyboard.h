// The keyboard: a ring of typed-ahead keys that the window fills and the
// program thread empties with key_poll.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

// Slots in the ring; one always stays free, so at most 15 keys wait.
inline constexpr std::size_t kKeyQueueSlots = 16;

// PC scan codes of extended keys (delivered as byte 0, then the code).
namespace scan {
inline constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64,
                              kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77,
                              kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
}  // namespace scan

// Non-blocking: "" when no key waits, one byte for a character key, or byte 0
// followed by the scan code for an extended key. Oldest first. When nothing
// waits it lets the front-end wait briefly for input, so a polling loop does
// not burn a core.
std::string key_poll();

// From the front-end (any thread). A key that arrives while 15 wait is
// dropped; a key that arrives while the program is paused only ends the pause.
void key_deliver_char(std::uint8_t code);
void key_deliver_extended(std::uint8_t scan_code);
// Pause (or Ctrl+NumLock): the program holds at its next statement check
// until the next key.
void key_deliver_pause();

std::size_t keys_waiting();
// Drops every waiting key.
void key_queue_clear();
// Program start (and tests): no key waiting, not paused.
void keyboard_reset();
bool program_paused();

// Blocks up to `timeout` until a key or another input event (pause, close)
// arrives; returns at once if one is already waiting.
void wait_for_input(std::chrono::milliseconds timeout);
// Wakes wait_for_input (used when the window is closed).
void notify_input();

}  // namespace rt
