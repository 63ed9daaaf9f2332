#include "runtime/keyboard.h"
#include "runtime/errors.h"

#include <array>
#include <condition_variable>
#include <mutex>

#include "runtime/front_end.h"
#include "runtime/program.h"

namespace rt {
namespace {

using namespace std::chrono_literals;

// How long an empty poll may wait for input before it returns "". Every key,
// pause and close wakes the wait at once, so the length only sets how often
// an idle program wakes up: rarely enough to cost next to no CPU.
constexpr auto kIdlePoll = 50ms;

struct Keyboard {
  std::mutex mutex;
  std::condition_variable input;
  // Ring of two-byte slots: byte 0 is the character, or 0 for an extended
  // key whose scan code is byte 1. head == tail means empty; one slot always
  // stays free, so a key arriving while 15 wait is dropped.
  std::array<std::array<std::uint8_t, 2>, kKeyQueueSlots> slots{};
  std::size_t head = 0;
  std::size_t tail = 0;
  bool paused = false;
  std::uint64_t events = 0;  // counts every delivery, to wake waiters
};

Keyboard& keyboard() {
  static Keyboard k;
  return k;
}

bool ring_empty(const Keyboard& k) { return k.head == k.tail; }

void deliver(std::uint8_t first, std::uint8_t second) {
  Keyboard& k = keyboard();
  {
    std::lock_guard lock(k.mutex);
    ++k.events;
    if (k.paused) {
      k.paused = false;  // the key that ends a pause goes nowhere else
    } else {
      const std::size_t next = (k.tail + 1) % kKeyQueueSlots;
      if (next != k.head) {
        k.slots[k.tail] = {first, second};
        k.tail = next;
      }
    }
  }
  k.input.notify_all();
}

}  // namespace

std::string key_poll() {
  Keyboard& k = keyboard();
  {
    std::lock_guard lock(k.mutex);
    if (!ring_empty(k)) {
      const auto slot = k.slots[k.head];
      k.head = (k.head + 1) % kKeyQueueSlots;
      if (slot[0] != 0) return std::string(1, static_cast<char>(slot[0]));
      return std::string{'\0', static_cast<char>(slot[1])};
    }
  }
  // Nothing waits: give the front-end a moment for input, but report the
  // empty poll; a key that arrives meanwhile is taken by the next poll.
  if (FrontEnd* fe = front_end()) {
    fe->idle_wait(kIdlePoll);
  } else {
    wait_for_input(kIdlePoll);
  }
  return {};
}

void key_deliver_char(std::uint8_t code) { deliver(code, 0); }
void key_deliver_extended(std::uint8_t scan_code) { deliver(0, scan_code); }

void key_deliver_pause() {
  Keyboard& k = keyboard();
  {
    std::lock_guard lock(k.mutex);
    k.paused = true;
    ++k.events;
  }
  detail::check_needed.store(true);
  k.input.notify_all();
}

std::size_t keys_waiting() {
  Keyboard& k = keyboard();
  std::lock_guard lock(k.mutex);
  return (k.tail + kKeyQueueSlots - k.head) % kKeyQueueSlots;
}

void key_queue_clear() {
  Keyboard& k = keyboard();
  std::lock_guard lock(k.mutex);
  k.head = k.tail = 0;
}

void keyboard_reset() {
  Keyboard& k = keyboard();
  std::lock_guard lock(k.mutex);
  k.head = k.tail = 0;
  k.paused = false;
}

bool program_paused() {
  Keyboard& k = keyboard();
  std::lock_guard lock(k.mutex);
  return k.paused;
}

void wait_for_input(std::chrono::milliseconds timeout) {
  Keyboard& k = keyboard();
  std::unique_lock lock(k.mutex);
  const std::uint64_t seen = k.events;
  // While paused, waiting keys do not count: only a new event ends the wait.
  k.input.wait_for(lock, timeout, [&k, seen] {
    return k.events != seen || close_requested() || (!k.paused && !ring_empty(k));
  });
}

void notify_input() {
  Keyboard& k = keyboard();
  {
    std::lock_guard lock(k.mutex);
    ++k.events;
  }
  k.input.notify_all();
}

}  // namespace rt
