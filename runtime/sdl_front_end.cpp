#include "runtime/sdl_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/drawn_box.h"
#include "runtime/keyboard.h"
#include "runtime/program.h"
#include "runtime/screen.h"
#include "runtime/window_picture.h"

namespace rt {

namespace {

// The cursor shows and hides every 250 ms (a 2 Hz blink, as on a PC).
constexpr Uint64 kBlinkHalfPeriodMs = 250;
// At most one present per display refresh of 60 Hz; a change that comes
// sooner waits for the rest of that refresh.
constexpr Uint64 kFrameMs = 16;

constexpr int kAudioRateHz = 44100;
constexpr Sint16 kToneAmplitude = 6000;
// How long the window waits for the program's first screen before it opens
// on whatever the program has drawn by then.
constexpr auto kFirstScreenWait = std::chrono::milliseconds(100);
// How long the first tone waits for the window thread to open the audio
// device before it plays silently.
constexpr auto kAudioOpenWait = std::chrono::seconds(2);

// What a wake-up event asks the window thread to do (its user.code).
enum WakeCode : Sint32 {
  kWakeScreen = 1,  // the screen changed
  kWakeBox = 2,     // a Yes/No box waits to be shown
  kWakeAudio = 3,   // open the audio device
  kWakeOther = 4,   // the program ended, or a tone was queued
};

struct BoxRequest {
  std::string title;
  std::string text;
  bool answered = false;
  bool yes = false;
};

enum class AudioState { unopened, opening, ready, absent };

// The program thread starts before the window opens (on its first screen);
// a box or a tone it asks for waits until the window is open, or will never be.
enum class WindowState { opening, open, failed };

// Keys that a PC reports as byte 0 and a scan code.
std::uint8_t extended_scan_code(SDL_Keycode sym) {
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
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<char>('1' + (sym - SDLK_KP_1));
  if (sym == SDLK_KP_0) return '0';
  if (sym == SDLK_KP_PERIOD) return '.';
  return 0;
}

// Keys that type the same character whatever Num Lock and Shift say.
char fixed_character(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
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

// The keys that a box drawn by us acts on.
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

// Digits and punctuation with Shift on a US keyboard.
char us_shifted(char c) {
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
  // flood the event queue: one wake-up covers every change before the
  // snapshot it leads to.
  std::atomic<bool> screen_wake_queued{false};

  // What the window shows.
  Screen shown;
  std::uint64_t shown_generation = 0;
  std::vector<std::uint32_t> frame;  // `shown` through its palette, with the cursor while it is on
  std::vector<std::uint32_t> convert_buffer;
  bool present_needed = true;        // the whole window
  bool cursor_cell_changed = false;  // only the cursor's cell (a blink)
  bool cursor_on = true;
  Uint64 next_blink_ms = 0;
  Uint64 last_present_ms = 0;
  PictureRect painted_rect;  // where the picture went in the window at the last present
  bool closed = false;
  // Once the system's box could not be shown, every later box is ours.
  bool system_box_failed = false;

  // The Yes/No box the program thread waits on.
  std::mutex box_mutex;
  std::condition_variable box_answered;
  BoxRequest* box = nullptr;

  // Sound: the window thread opens the device when the first tone comes, so
  // a program that never beeps neither loads the sound libraries nor runs
  // their threads.
  std::mutex audio_mutex;
  std::condition_variable audio_settled;
  AudioState audio_state = AudioState::unopened;
  SDL_AudioDeviceID audio_device = 0;
  bool audio_playing = false;
  double tone_phase = 0.0;  // keeps consecutive tones free of clicks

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

  void take_snapshot() {
    screen_wake_queued.store(false);
    const int old_width = shown.width_px;
    const int old_height = shown.height_px;
    const std::string old_title = shown.title;
    shown = screen_snapshot();
    shown_generation = shown.generation;
    frame = screen_rgb(shown);
    // The cursor shows at once after a change, so typing is never invisible.
    cursor_on = true;
    next_blink_ms = SDL_GetTicks64() + kBlinkHalfPeriodMs;
    if (shown.cursor_visible) draw_text_cursor(shown, frame);
    present_needed = true;
    // The first snapshot comes before the window, which open() makes in its
    // size and title.
    if (window == nullptr) return;
    if (shown.width_px != old_width || shown.height_px != old_height) {
      // The window takes the new screen size unless the user made it fill the desktop.
      if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) == 0) {
        SDL_SetWindowSize(window, shown.width_px, shown.height_px);
      }
    }
    if (shown.title != old_title) SDL_SetWindowTitle(window, shown.title.c_str());
  }

  void blink() {
    cursor_on = !cursor_on;
    const PictureRect cell = cursor_cell(shown);
    // The cell as the screen has it, then the cursor over it while it is on.
    for (int y = cell.y; y < cell.y + cell.height && y < shown.height_px; ++y) {
      const auto start = static_cast<std::size_t>(y) * static_cast<std::size_t>(shown.width_px) +
                         static_cast<std::size_t>(cell.x);
      for (std::size_t i = start; i < start + static_cast<std::size_t>(cell.width); ++i) {
        frame[i] = shown.palette[shown.pixels[i] & 15u];
      }
    }
    if (cursor_on) draw_text_cursor(shown, frame);
    cursor_cell_changed = true;
  }

  // Paints `frame` into the window and shows it: the whole window, or with
  // `only_cursor_cell` just the rows of the cursor's cell (a blink then costs
  // next to nothing).
  void present(bool only_cursor_cell) { paint(frame, only_cursor_cell); }

  // present() for `picture`, a frame of the screen's size.
  void paint(const std::vector<std::uint32_t>& picture, bool only_cursor_cell) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    const PictureRect rect = picture_fit(surface->w, surface->h, shown.width_px, shown.height_px);
    painted_rect = rect;
    const Uint32 format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const PixelTarget target{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                             surface->pitch / 4};
    PictureRect band{0, 0, surface->w, surface->h};
    if (direct && only_cursor_cell) {
      const PictureRect cell = cursor_cell(shown);
      band = target_rows_showing(rect, shown.height_px, cell.y, cell.height, surface->w, surface->h);
      paint_scaled_band(picture, shown.width_px, shown.height_px, rect, target, band);
    } else if (direct) {
      paint_scaled(picture, shown.width_px, shown.height_px, rect, target);
    } else {
      convert_buffer.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
      paint_scaled(picture, shown.width_px, shown.height_px, rect,
                   {convert_buffer.data(), surface->w, surface->h, surface->w});
      SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, convert_buffer.data(), surface->w * 4,
                        format, surface->pixels, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect shown_rows{band.x, band.y, band.width, band.height};
    if (band.height > 0) SDL_UpdateWindowSurfaceRects(window, &shown_rows, 1);
    last_present_ms = SDL_GetTicks64();
    present_needed = false;
    cursor_cell_changed = false;
  }

  // Brings the picture up to date; called after every batch of events.
  void refresh() {
    const Uint64 now_ms = SDL_GetTicks64();
    if (screen_generation() != shown_generation && now_ms >= last_present_ms + kFrameMs) take_snapshot();
    if (shown.cursor_visible && now_ms >= next_blink_ms) {
      blink();
      next_blink_ms = now_ms + kBlinkHalfPeriodMs;
    }
    if (present_needed || cursor_cell_changed) present(!present_needed);
    stop_sound_when_drained();
  }

  // How long the event wait may sleep: until the next blink, the end of a
  // refresh that holds back a change, or the end of the queued sound;
  // otherwise until an event comes.
  int wait_timeout_ms() {
    const Uint64 now_ms = SDL_GetTicks64();
    Uint64 deadline_ms = UINT64_MAX;
    if (screen_generation() != shown_generation) deadline_ms = last_present_ms + kFrameMs;
    if (shown.cursor_visible) deadline_ms = std::min(deadline_ms, next_blink_ms);
    {
      std::lock_guard lock(audio_mutex);
      if (audio_playing) {
        const Uint32 queued_bytes = SDL_GetQueuedAudioSize(audio_device);
        deadline_ms = std::min<Uint64>(deadline_ms, now_ms + 20 + queued_bytes * 1000ull / (kAudioRateHz * 2));
      }
    }
    if (deadline_ms == UINT64_MAX) return -1;
    return deadline_ms <= now_ms ? 0 : static_cast<int>(std::min<Uint64>(deadline_ms - now_ms, 60000));
  }

  // The close button or Alt+F4: the program ends at its next step.
  void request_window_close() {
    if (closed) return;
    closed = true;
    request_close();
    notify_input();
  }

  void deliver_key(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool caps_lock = (key.mod & KMOD_CAPS) != 0;
    const bool num_lock = (key.mod & KMOD_NUM) != 0;

    if (sym == SDLK_PAUSE || (sym == SDLK_NUMLOCKCLEAR && ctrl)) {
      key_deliver_pause();
      return;
    }
    if (sym == SDLK_F4 && alt) {
      // Without a window manager nobody else turns Alt+F4 into a close.
      request_window_close();
      return;
    }
    if (alt) return;
    if (const std::uint8_t code = extended_scan_code(sym); code != 0) {
      key_deliver_extended(code);
      return;
    }
    if (const char c = fixed_character(sym); c != 0) {
      key_deliver_char(static_cast<std::uint8_t>(c));
      return;
    }
    if (num_lock) {
      if (const char digit = keypad_digit(sym); digit != 0) {
        key_deliver_char(static_cast<std::uint8_t>(digit));
        return;
      }
    } else if (const std::uint8_t code = keypad_scan_code(sym); code != 0) {
      key_deliver_extended(code);
      return;
    }
    if (sym >= SDLK_a && sym <= SDLK_z) {
      if (ctrl) {
        key_deliver_char(static_cast<std::uint8_t>(sym - SDLK_a + 1));
      } else {
        const char lower = static_cast<char>(sym);
        key_deliver_char(static_cast<std::uint8_t>(shift != caps_lock ? lower - 'a' + 'A' : lower));
      }
      return;
    }
    if (sym >= SDLK_SPACE && sym < 127 && !ctrl) {
      const char c = static_cast<char>(sym);
      key_deliver_char(static_cast<std::uint8_t>(shift ? us_shifted(c) : c));
    }
  }

  // A box over the window, modal: the system's box where it can be shown,
  // else one drawn by us into the window. Returns its answer.
  BoxAnswer ask(BoxKind kind, const std::string& title, const std::string& text) {
    if (!system_box_failed) {
      const SDL_MessageBoxButtonData yes_no[] = {
          {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
          {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
      };
      const SDL_MessageBoxButtonData ok[] = {
          {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
      };
      const bool asks = kind == BoxKind::yes_no;
      const SDL_MessageBoxData data{
          SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
          window,
          title.c_str(),
          text.c_str(),
          asks ? static_cast<int>(SDL_arraysize(yes_no)) : static_cast<int>(SDL_arraysize(ok)),
          asks ? yes_no : ok,
          nullptr,
      };
      int button = -1;  // closing the box counts as No
      if (SDL_ShowMessageBox(&data, &button) == 0) {
        if (!asks) return BoxAnswer::ok;
        return button == 1 ? BoxAnswer::yes : BoxAnswer::no;
      }
      // On an X server without the fonts that the system's box draws with.
      std::fprintf(stderr, "(the system's message box cannot be shown: %s; the window shows the box)\n",
                   SDL_GetError());
      system_box_failed = true;
    }
    return run_drawn_box(kind, title, text);
  }

  // Our own box, drawn over a copy of the frame (the emulated screen is never
  // touched) and answered here, modal like the system's box: it waits on
  // events like the main loop, and the picture comes back with the next
  // present. Closing the window answers No (OK) and counts as a close.
  BoxAnswer run_drawn_box(BoxKind kind, const std::string& title, const std::string& text) {
    DrawnBox box(kind, title, text, shown.width_px, shown.height_px, shown.cell_height_px);
    std::vector<std::uint32_t> picture;
    const auto show = [&] {
      picture = frame;
      box.draw(picture);
      paint(picture, false);
    };
    show();
    bool window_closed = false;
    while (box.answer() == BoxAnswer::none) {
      SDL_Event event;
      if (SDL_WaitEvent(&event) == 0) {
        box.close();  // the events cannot be read: as if the box were closed
        break;
      }
      const int selected = box.selected();
      window_closed = drawn_box_event(box, event) || window_closed;
      if (event.type == wake_event && event.user.code == kWakeScreen) take_snapshot();
      if (box.selected() != selected || present_needed) {
        show();
        present_needed = false;
      }
    }
    if (window_closed && kind == BoxKind::yes_no) request_window_close();
    present_needed = true;
    return box.answer();
  }

  // One event while our box is open; true when it closes the window. Sets
  // present_needed when the box must be painted again.
  bool drawn_box_event(DrawnBox& box, const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        box.close();
        return true;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          box.close();
          return true;
        }
        present_needed = true;
        return false;
      case SDL_KEYDOWN: {
        // Like the system's box, only a press that the box saw: a key held
        // down before it opened does not answer it by repeating.
        if (event.key.repeat != 0) return false;
        const SDL_Keysym& key = event.key.keysym;
        if (key.sym == SDLK_F4 && (key.mod & KMOD_ALT) != 0) {
          box.close();
          return true;
        }
        if (const std::optional<BoxKey> box_key_pressed = box_key(key.sym)) box.press(*box_key_pressed);
        return false;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) return false;
        const std::optional<PicturePoint> point =
            picture_point(painted_rect, shown.width_px, shown.height_px, event.button.x, event.button.y);
        // A release outside the picture still ends the press.
        const PicturePoint at = point.value_or(PicturePoint{-1, -1});
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          box.mouse_down(at.x, at.y);
        } else {
          box.mouse_up(at.x, at.y);
        }
        present_needed = true;
        return false;
      }
      default:
        if (event.type == wake_event && event.user.code == kWakeAudio) open_audio();
        return false;
    }
  }

  void show_box() {
    BoxRequest* request = nullptr;
    {
      std::lock_guard lock(box_mutex);
      request = box;
    }
    if (request == nullptr) return;
    const bool yes = ask(BoxKind::yes_no, request->title, request->text) == BoxAnswer::yes;
    // The box is modal: keys typed to the window while it was open wait
    // unread in the window's connection. Drop them before the program goes
    // on, or they would reach its next key wait after it cleared the queue.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    {
      std::lock_guard lock(box_mutex);
      request->yes = yes;
      request->answered = true;
      box = nullptr;
    }
    box_answered.notify_all();
    // The box covered the window; draw it again.
    present_needed = true;
  }

  void handle(const SDL_Event& event) {
    if (event.type == wake_event) {
      if (event.user.code == kWakeBox) show_box();
      if (event.user.code == kWakeAudio) open_audio();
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
          case SDL_WINDOWEVENT_MAXIMIZED: present_needed = true; break;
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

  void open_audio() {
    AudioState state = AudioState::absent;
    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec wanted{};
      wanted.freq = kAudioRateHz;
      wanted.format = AUDIO_S16SYS;
      wanted.channels = 1;
      wanted.samples = 1024;
      wanted.callback = nullptr;  // fed with SDL_QueueAudio
      SDL_AudioSpec obtained{};
      device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
      if (device != 0) {
        state = AudioState::ready;
      } else {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);  // stops the device watcher thread
      }
    }
    {
      std::lock_guard lock(audio_mutex);
      audio_device = device;
      audio_state = state;
    }
    audio_settled.notify_all();
  }

  // A device that plays nothing still wakes its thread to feed silence:
  // pause it once the queued sound has played.
  void stop_sound_when_drained() {
    std::lock_guard lock(audio_mutex);
    if (audio_playing && SDL_GetQueuedAudioSize(audio_device) == 0) {
      SDL_PauseAudioDevice(audio_device, 1);
      audio_playing = false;
    }
  }

  // Hides the window and stops the sound. The window itself goes with the
  // process: SDL wakes a waiting event loop through a second X connection,
  // and a wake-up still in flight when the window is destroyed (or SDL shut
  // down) is an X error that ends the process with exit code 1.
  void close_window() {
    {
      std::lock_guard lock(audio_mutex);
      if (audio_device != 0) SDL_CloseAudioDevice(audio_device);
      audio_device = 0;
      audio_state = AudioState::absent;
      audio_playing = false;
    }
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
  w.take_snapshot();
  w.window = SDL_CreateWindow(w.shown.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              w.shown.width_px, w.shown.height_px, SDL_WINDOW_RESIZABLE);
  if (w.window == nullptr) {
    error = SDL_GetError();
    return false;
  }
  // Keys are read as key presses; an input method would only add latency.
  SDL_StopTextInput();
  w.settle(WindowState::open);
  w.present(false);
  return true;
}

void SdlFrontEnd::run_events(const std::atomic<bool>& program_ended) {
  Window& w = *window_;
  while (!program_ended.load()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, w.wait_timeout_ms()) != 0) {
      do {
        w.handle(event);
      } while (!program_ended.load() && SDL_PollEvent(&event) != 0);
    }
    w.refresh();
  }
}

void SdlFrontEnd::close() { window_->close_window(); }

void SdlFrontEnd::show_critical_error(const std::string& title, const std::string& text) {
  Window& w = *window_;
  // The box goes over the last state of the screen.
  if (screen_generation() != w.shown_generation) w.take_snapshot();
  w.ask(BoxKind::ok, title, text);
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
  std::unique_lock lock(w.audio_mutex);
  if (w.audio_state == AudioState::unopened) {
    w.audio_state = AudioState::opening;
    w.push_wake(kWakeAudio);
  }
  w.audio_settled.wait_for(lock, kAudioOpenWait, [&] { return w.audio_state != AudioState::opening; });
  if (w.audio_state != AudioState::ready) return 0.0;
  const double sample_count = std::floor(duration_s * kAudioRateHz);
  if (frequency_hz > 0.0 && sample_count >= 1.0) {
    std::vector<Sint16> samples(static_cast<std::size_t>(sample_count));
    const double phase_step = frequency_hz / kAudioRateHz;
    for (Sint16& sample : samples) {
      sample = w.tone_phase < 0.5 ? kToneAmplitude : static_cast<Sint16>(-kToneAmplitude);
      w.tone_phase += phase_step;
      w.tone_phase -= std::floor(w.tone_phase);
    }
    SDL_QueueAudio(w.audio_device, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
    if (!w.audio_playing) {
      SDL_PauseAudioDevice(w.audio_device, 0);
      w.audio_playing = true;
      // The window thread pauses the device again once the tone has played.
      w.push_wake(kWakeOther);
    }
  }
  return static_cast<double>(SDL_GetQueuedAudioSize(w.audio_device)) / (kAudioRateHz * sizeof(Sint16));
}

}  // namespace rt
