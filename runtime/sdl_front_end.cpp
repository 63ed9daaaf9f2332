#include "runtime/sdl_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>

#include "runtime/drawn_box.h"
#include "runtime/frame_presenter.h"
#include "runtime/keyboard.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "runtime/sdl_boxes.h"
#include "runtime/sdl_keys.h"
#include "runtime/sdl_sound.h"

namespace rt {

namespace {

// How long the window waits for the program's first screen before it opens
// on whatever the program has drawn by then.
constexpr auto kFirstScreenWait = std::chrono::milliseconds(100);

// What a wake-up event asks the window thread to do (its user.code).
enum WakeCode : Sint32 {
  kWakeScreen = 1,  // the screen changed
  kWakeBox = 2,     // a Yes/No box waits to be shown
  kWakeSound = 3,   // open the audio device, or watch a tone that started
  kWakeOther = 4,   // the program ended
};

struct BoxRequest {
  std::string title;
  std::string text;
  bool answered = false;
  bool yes = false;
};

// The program thread starts before the window opens (on its first screen);
// a box or a tone it asks for waits until the window is open, or will never be.
enum class WindowState { opening, open, failed };

}  // namespace

struct SdlFrontEnd::Window {
  SDL_Window* window = nullptr;
  Uint32 wake_event = static_cast<Uint32>(-1);
  std::atomic<WindowState> state{WindowState::opening};
  // Set when the program thread first waits (for a key, a box or a tone) or
  // ends: its first screen is drawn by then.
  std::atomic<bool> program_waited{false};
  std::mutex first_wait_mutex;
  std::condition_variable first_wait_seen;
  // Set by every key press; the program's first poll counts as after one.
  std::atomic<bool> key_since_idle_wait{true};
  // Set while a screen wake-up is queued, so a program drawing fast does not
  // flood the event queue: one wake-up covers every change before it is read.
  std::atomic<bool> screen_wake_queued{false};

  FramePresenter presenter;
  SdlSound sound{[this] { push_wake(kWakeSound); }};
  bool closed = false;
  // The box while it is open; events go to it instead of the program.
  DrawnBox* drawn_box = nullptr;
  bool drawn_box_closed_window = false;
  // The key that answered the last box, while it is held down: the box
  // answers on its press, and its repeats and release must reach neither
  // the program nor the next box.
  std::optional<SDL_Scancode> answer_key;

  // The Yes/No box the program thread waits on.
  std::mutex box_mutex;
  std::condition_variable box_answered;
  BoxRequest* box = nullptr;

  // Moves on from `opening`, and lets go of the program thread if it waits.
  void settle(WindowState settled) {
    state.store(settled);
    state.notify_all();
  }

  // Program thread, before every wait of its own.
  void note_program_waits() {
    if (program_waited.exchange(true)) return;
    // Through the mutex, so that the window thread cannot miss it between
    // looking at the flag and starting to wait.
    { std::lock_guard lock(first_wait_mutex); }
    first_wait_seen.notify_all();
  }

  void wait_for_first_screen() {
    std::unique_lock lock(first_wait_mutex);
    first_wait_seen.wait_for(lock, kFirstScreenWait, [this] { return program_waited.load(); });
  }

  // Program thread: waits until the window is open; false when it never
  // will be.
  bool wait_until_open() {
    note_program_waits();
    state.wait(WindowState::opening);
    return state.load() == WindowState::open;
  }

  void push_wake(WakeCode code) {
    SDL_Event event{};
    event.type = wake_event;
    event.user.code = code;
    SDL_PushEvent(&event);
  }

  // The window thread's loop, the one place that knows the order of things:
  // waits for events, hands each to the box that is open or to the program,
  // then brings the picture and the sound up to date. Runs until `done`.
  void run_until(const std::function<bool()>& done) {
    while (!done()) {
      SDL_Event event;
      const int timeout_ms = wait_timeout_ms();
      if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) {
        do {
          handle(event);
        } while (!done() && SDL_PollEvent(&event) != 0);
      } else if (timeout_ms < 0 && drawn_box != nullptr) {
        drawn_box->close();  // the events cannot be read: as if the box were closed
      }
      presenter.refresh();
      sound.pause_when_drained();
    }
  }

  // How long the event wait may sleep: until the picture or the sound has
  // work; otherwise until an event comes.
  int wait_timeout_ms() {
    const std::optional<Uint64> picture_ms = presenter.next_work_ms();
    const std::optional<Uint64> sound_ms = sound.next_work_ms();
    if (!picture_ms && !sound_ms) return -1;
    const Uint64 now_ms = SDL_GetTicks64();
    const Uint64 deadline_ms = std::min(picture_ms.value_or(UINT64_MAX), sound_ms.value_or(UINT64_MAX));
    return deadline_ms <= now_ms ? 0 : static_cast<int>(std::min<Uint64>(deadline_ms - now_ms, 60000));
  }

  void handle(const SDL_Event& event) {
    if (event.type == wake_event) {
      if (event.user.code == kWakeScreen) screen_wake_queued.store(false);
      if (event.user.code == kWakeBox) show_box();
      if (event.user.code == kWakeSound) sound.open_device_if_asked();
      return;
    }
    if (is_answer_key(event)) return;
    if (drawn_box != nullptr) {
      const DrawnBoxEvent result = drawn_box_event(*drawn_box, event, presenter.painted_rect(),
                                                   presenter.shown().width_px, presenter.shown().height_px);
      if (event.type == SDL_KEYDOWN && drawn_box->answer() != BoxAnswer::none) {
        answer_key = event.key.keysym.scancode;
      }
      drawn_box_closed_window = drawn_box_closed_window || result.closes_window;
      if (result.repaint) presenter.invalidate();
      return;
    }
    switch (event.type) {
      case SDL_QUIT:
        request_window_close();
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: request_window_close(); break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: presenter.invalidate(); break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
        key_since_idle_wait.store(true);
        deliver_key(event.key.keysym);
        break;
      default:
        break;
    }
  }

  void deliver_key(const SDL_Keysym& key) {
    const KeyAction action = key_action(key.sym, key.mod);
    switch (action.kind) {
      case KeyAction::Kind::none: break;
      case KeyAction::Kind::character: key_deliver_char(action.code); break;
      case KeyAction::Kind::extended: key_deliver_extended(action.code); break;
      case KeyAction::Kind::pause: key_deliver_pause(); break;
      case KeyAction::Kind::close_window: request_window_close(); break;
    }
  }

  // The close button or Alt+F4: the program ends at its next step.
  void request_window_close() {
    if (closed) return;
    closed = true;
    request_close();
    notify_input();
  }

  // The box over the screen as the program last drew it (the frame may be
  // a display refresh behind), drawn over a copy of the frame (the emulated
  // screen is never touched) and answered through the window's events: the
  // window goes on repainting and answering the desktop while it is open,
  // and nothing reaches the program. Closing the window answers No (OK) and
  // counts as a close.
  BoxAnswer ask(BoxKind kind, const std::string& title, const std::string& text) {
    presenter.catch_up();
    const Screen& shown = presenter.shown();
    DrawnBox box(kind, title, text, shown.width_px, shown.height_px, shown.cell_height_px,
                 shown.palette[static_cast<std::size_t>(shown.background & 15)]);
    const DrawnBoxOverlay overlay(box);
    presenter.set_overlay(&overlay);
    presenter.present();
    drawn_box = &box;
    drawn_box_closed_window = false;
    run_until([&] { return box.answer() != BoxAnswer::none; });
    drawn_box = nullptr;
    presenter.set_overlay(nullptr);
    if (drawn_box_closed_window && kind == BoxKind::yes_no) request_window_close();
    // Keys typed while the box was open that are still unread go with it:
    // they would otherwise reach the program's next key wait after it
    // cleared its queue.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    // The answering key's release may have gone with them.
    if (answer_key && SDL_GetKeyboardState(nullptr)[*answer_key] == 0) answer_key.reset();
    // The box covered the picture; paint it again.
    presenter.invalidate();
    return box.answer();
  }

  // Drops the events of the key that answered the last box until its
  // release, which ends that.
  bool is_answer_key(const SDL_Event& event) {
    if (!answer_key || (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)) return false;
    if (event.key.keysym.scancode != *answer_key) return false;
    if (event.type == SDL_KEYUP) answer_key.reset();
    return true;
  }

  void show_box() {
    BoxRequest* request = nullptr;
    {
      std::lock_guard lock(box_mutex);
      request = box;
    }
    if (request == nullptr) return;
    const bool yes = ask(BoxKind::yes_no, request->title, request->text) == BoxAnswer::yes;
    {
      std::lock_guard lock(box_mutex);
      request->yes = yes;
      request->answered = true;
      box = nullptr;
    }
    box_answered.notify_all();
  }

  // Hides the window and stops the sound. The window itself goes with the
  // process: SDL wakes a waiting event loop through a second X connection,
  // and a wake-up still in flight when the window is destroyed (or SDL shut
  // down) is an X error that ends the process with exit code 1.
  void close_window() {
    sound.close();
    if (window != nullptr) SDL_HideWindow(window);
  }
};

SdlFrontEnd::SdlFrontEnd() : window_(std::make_unique<Window>()) {}

SdlFrontEnd::~SdlFrontEnd() = default;

bool SdlFrontEnd::open(std::string& error) {
  Window& w = *window_;
  w.wake_event = SDL_RegisterEvents(1);
  if (w.wake_event == static_cast<Uint32>(-1)) {
    error = "no user event type left";
    return false;
  }
  // The window opens on the program's first screen: a program that switches
  // screens at its start gets a window of its new size at once, without
  // showing the old screen first and resizing, and no half-drawn picture.
  w.wait_for_first_screen();
  w.presenter.take_snapshot();
  const Screen& shown = w.presenter.shown();
  w.window = SDL_CreateWindow(shown.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              shown.width_px, shown.height_px, SDL_WINDOW_RESIZABLE);
  if (w.window == nullptr) {
    error = SDL_GetError();
    return false;
  }
  w.presenter.attach(w.window);
  // Keys are read as key presses; an input method would only add latency.
  SDL_StopTextInput();
  w.settle(WindowState::open);
  w.presenter.present();
  return true;
}

void SdlFrontEnd::run_events(const std::atomic<bool>& program_ended) {
  window_->run_until([&] { return program_ended.load(); });
}

void SdlFrontEnd::close() { window_->close_window(); }

void SdlFrontEnd::show_critical_error(const std::string& title, const std::string& text) {
  window_->ask(BoxKind::ok, title, text);
}

void SdlFrontEnd::give_up() { window_->settle(WindowState::failed); }

void SdlFrontEnd::wake() {
  window_->note_program_waits();
  window_->push_wake(kWakeOther);
}

void SdlFrontEnd::idle_wait(std::chrono::milliseconds max_wait) {
  Window& w = *window_;
  // The first empty poll after a key (or the program's first poll) mostly
  // ends a loop that drops keys typed ahead, and the program draws right
  // after it (the menu its entry field and text cursor): waiting there would
  // hold that back by a whole idle period. Later empty polls wait.
  if (w.key_since_idle_wait.exchange(false)) return;
  w.note_program_waits();
  wait_for_input(max_wait);
}

bool SdlFrontEnd::ask_yes_no(const std::string& title, const std::string& text) {
  Window& w = *window_;
  if (!w.wait_until_open()) {
    std::fprintf(stderr, "%s\n%s\n(no window for the box; taken as No)\n", title.c_str(), text.c_str());
    return false;
  }
  BoxRequest request{title, text};
  {
    std::lock_guard lock(w.box_mutex);
    w.box = &request;
  }
  w.push_wake(kWakeBox);
  std::unique_lock lock(w.box_mutex);
  w.box_answered.wait(lock, [&] { return request.answered; });
  return request.yes;
}

void SdlFrontEnd::screen_changed() {
  Window& w = *window_;
  if (!w.screen_wake_queued.exchange(true)) w.push_wake(kWakeScreen);
}

double SdlFrontEnd::queue_tone(double frequency_hz, double duration_s) {
  Window& w = *window_;
  if (!w.wait_until_open()) return 0.0;
  return w.sound.queue_tone(frequency_hz, duration_s);
}

}  // namespace rt
