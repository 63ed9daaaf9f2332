// Tones on SDL's dummy audio output, which needs no sound card and plays in
// real time: the device opens on the window thread when the first tone asks
// for it, a queued tone plays to its end, and the device is paused again once
// it has (a device left running wakes its thread for nothing). A thread of
// the test stands in for the window thread.
#include "runtime/sdl_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runtime/sdl_library.h"

namespace {

using std::chrono::steady_clock;

// Far above what a tone of a fraction of a second takes on a loaded machine:
// the test checks that it plays, not how fast.
constexpr auto kPatience = std::chrono::seconds(30);

// What the window thread does for the sound: wakes when asked, or when the
// sound says it will have work; then opens the device if a tone asked for it
// and pauses it once drained.
class WindowThreadStandIn {
 public:
  explicit WindowThreadStandIn(rt::SdlSound& sound) : sound_(sound), thread_([this] { run(); }) {}
  ~WindowThreadStandIn() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    woken_.notify_all();
    thread_.join();
  }
  WindowThreadStandIn(const WindowThreadStandIn&) = delete;
  WindowThreadStandIn& operator=(const WindowThreadStandIn&) = delete;

  // The sound's wake-up; any thread.
  void wake() {
    {
      std::lock_guard lock(mutex_);
      wake_pending_ = true;
    }
    woken_.notify_all();
  }

 private:
  void run() {
    for (;;) {
      // Asked outside our lock: the sound calls wake() under its own.
      const std::optional<Uint64> next_ms = sound_.next_work_ms();
      {
        std::unique_lock lock(mutex_);
        const auto ready = [this] { return wake_pending_ || stopping_; };
        if (next_ms) {
          const Uint64 now_ms = SDL_GetTicks64();
          woken_.wait_for(lock, std::chrono::milliseconds(*next_ms > now_ms ? *next_ms - now_ms : 0), ready);
        } else {
          woken_.wait(lock, ready);
        }
        if (stopping_) return;
        wake_pending_ = false;
      }
      sound_.open_device_if_asked();
      sound_.pause_when_drained();
    }
  }

  rt::SdlSound& sound_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_pending_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// True once `condition` holds, false if it still does not after kPatience.
bool eventually(const std::function<bool()>& condition) {
  const auto give_up = steady_clock::now() + kPatience;
  while (!condition()) {
    if (steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class DummyAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(rt::load_sdl(error)) << error;
    ASSERT_TRUE(SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"));
  }
  void TearDown() override {
    window_thread.reset();
    sound.close();
    SDL_Quit();
  }

  // The seconds of sound still queued: a tone of no length queues nothing.
  double queued_seconds() { return sound.queue_tone(0.0, 0.0); }

  std::optional<WindowThreadStandIn> window_thread;
  rt::SdlSound sound{[this] { window_thread->wake(); }};
};

TEST_F(DummyAudio, ToneDrainsAndTheDeviceIsPausedAgain) {
  window_thread.emplace(sound);
  EXPECT_EQ(sound.device_status(), SDL_AUDIO_STOPPED);  // opened by the first tone, not before

  for (const int tone : {1, 2}) {
    SCOPED_TRACE("tone " + std::to_string(tone));
    const double queued = sound.queue_tone(880.0, 0.25);
    ASSERT_GT(queued, 0.0) << "no device opened, or the tone was not queued";
    EXPECT_LE(queued, 0.25 + 1e-9);
    ASSERT_TRUE(eventually([&] { return queued_seconds() == 0.0; }))
        << queued_seconds() << " s still queued after " << kPatience.count() << " s";
    ASSERT_TRUE(eventually([&] { return sound.device_status() == SDL_AUDIO_PAUSED; }))
        << "the device still plays with nothing queued";
    EXPECT_EQ(sound.next_work_ms(), std::nullopt);
  }
}

}  // namespace
