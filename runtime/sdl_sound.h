// The sound: square-wave tones queued on SDL's default audio output. The
// device is opened on the window thread when the first tone comes, so a
// program that never beeps neither loads the sound libraries nor runs their
// threads; without a device every tone is silent.
#pragma once

#include <SDL_audio.h>
#include <SDL_stdinc.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace rt {

class SdlSound {
 public:
  // `wake_window_thread` asks the window thread to look at the sound: to
  // open the device (open_device) or to watch a tone that started playing
  // (next_work_ms, pause_when_drained).
  explicit SdlSound(std::function<void()> wake_window_thread);

  // Program thread: queues a tone; returns the seconds of sound now queued
  // (0 without a device).
  double queue_tone(double frequency_hz, double duration_s);

  // Window thread: opens the device if a tone asked for it.
  void open_device_if_asked();
  // Window thread: when the queued sound will have played (SDL ticks), or
  // nullopt while nothing plays.
  std::optional<Uint64> next_work_ms();
  // Window thread: a device that plays nothing still wakes its thread to
  // feed silence: pause it once the queued sound has played.
  void pause_when_drained();
  // Closes the device for good.
  void close();
  // Whether the device plays or is paused (stopped: none is open).
  SDL_AudioStatus device_status();

 private:
  enum class State { unopened, opening, ready, absent };

  std::function<void()> wake_window_thread_;
  std::mutex mutex_;
  std::condition_variable settled_;
  State state_ = State::unopened;
  SDL_AudioDeviceID device_ = 0;
  bool playing_ = false;
  double tone_phase_ = 0.0;  // keeps consecutive tones free of clicks
};

}  // namespace rt
