#include "runtime/sdl_sound.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "runtime/program.h"
#include "runtime/sound_library_messages.h"

namespace rt {

namespace {

constexpr int kAudioRateHz = 44100;
constexpr Sint16 kToneAmplitude = 6000;
// How long the first tone waits for the window thread to open the audio
// device before it plays silently.
constexpr auto kAudioOpenWait = std::chrono::seconds(2);

// Without a sound device the tones are silent, as on a machine without a
// speaker, and that is no news to its user. A device that is there but
// cannot be opened (taken by another program, memory short) is a failure
// the user can mend: one line.
void report_device_that_cannot_open() {
  if (SDL_GetNumAudioDevices(0) <= 0) return;
  std::fprintf(stderr, "%s: no sound: %s\n", program_name().c_str(), SDL_GetError());
}

}  // namespace

SdlSound::SdlSound(std::function<void()> wake_window_thread)
    : wake_window_thread_(std::move(wake_window_thread)) {}

double SdlSound::queue_tone(double frequency_hz, double duration_s) {
  std::unique_lock lock(mutex_);
  if (state_ == State::unopened) {
    state_ = State::opening;
    wake_window_thread_();
  }
  settled_.wait_for(lock, kAudioOpenWait, [&] { return state_ != State::opening; });
  if (state_ != State::ready) return 0.0;
  const double sample_count = std::floor(duration_s * kAudioRateHz);
  if (frequency_hz > 0.0 && sample_count >= 1.0) {
    std::vector<Sint16> samples(static_cast<std::size_t>(sample_count));
    const double phase_step = frequency_hz / kAudioRateHz;
    for (Sint16& sample : samples) {
      sample = tone_phase_ < 0.5 ? kToneAmplitude : static_cast<Sint16>(-kToneAmplitude);
      tone_phase_ += phase_step;
      tone_phase_ -= std::floor(tone_phase_);
    }
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
    if (!playing_) {
      SDL_PauseAudioDevice(device_, 0);
      playing_ = true;
      // The window thread pauses the device again once the tone has played.
      wake_window_thread_();
    }
  }
  return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / (kAudioRateHz * sizeof(Sint16));
}

void SdlSound::open_device_if_asked() {
  {
    std::lock_guard lock(mutex_);
    if (state_ != State::opening) return;
  }
  State state = State::absent;
  SDL_AudioDeviceID device = 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    // ALSA speaks as a device is opened; by now SDL has it loaded, whether
    // linked to it or loaded as its sound started.
    silence_alsa_messages();
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioRateHz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = nullptr;  // fed with SDL_QueueAudio
    SDL_AudioSpec obtained{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device != 0) {
      state = State::ready;
    } else {
      report_device_that_cannot_open();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);  // stops the device watcher thread
    }
  }
  {
    std::lock_guard lock(mutex_);
    device_ = device;
    state_ = state;
  }
  settled_.notify_all();
}

std::optional<Uint64> SdlSound::next_work_ms() {
  std::lock_guard lock(mutex_);
  if (!playing_) return std::nullopt;
  const Uint32 queued_bytes = SDL_GetQueuedAudioSize(device_);
  return SDL_GetTicks64() + 20 + queued_bytes * 1000ull / (kAudioRateHz * 2);
}

void SdlSound::pause_when_drained() {
  std::lock_guard lock(mutex_);
  if (playing_ && SDL_GetQueuedAudioSize(device_) == 0) {
    SDL_PauseAudioDevice(device_, 1);
    playing_ = false;
  }
}

void SdlSound::close() {
  std::lock_guard lock(mutex_);
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  state_ = State::absent;
  playing_ = false;
}

SDL_AudioStatus SdlSound::device_status() {
  std::lock_guard lock(mutex_);
  return device_ == 0 ? SDL_AUDIO_STOPPED : SDL_GetAudioDeviceStatus(device_);
}

}  // namespace rt
