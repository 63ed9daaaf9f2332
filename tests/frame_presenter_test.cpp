// The frame presenter's timing, on a clock of the test's own and with no
// window: the cursor's blink, when the window thread must wake up for it, a
// box that holds the cursor (and the thread) still, and how soon a screen
// change is shown. SDL is never loaded here: with no window the presenter
// must call none of it, and a call would end the test (sdl_library.h).
#include "runtime/frame_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "runtime/screen.h"

namespace {

// Far from SDL's ticks, so that a time read from SDL would show.
constexpr Uint64 kStartMs = 1'000'000;

// A box over the screen, as the window draws one.
class BoxOverlay final : public rt::FramePresenter::Overlay {
 public:
  void draw(std::span<std::uint32_t> picture) const override { std::fill(picture.begin(), picture.end(), 0xAAAAAA); }
};

class FramePresenterTiming : public ::testing::Test {
 protected:
  // The 640 x 350 screen with the cursor shown, as the window opens on it:
  // snapshot and first paint at 0 ms.
  void SetUp() override {
    rt::screen_reset();
    rt::screen_mode(9);
    rt::cursor_show(true);
    presenter.take_snapshot();
    presenter.present();
  }

  // The window thread's refresh at `ms` after the start.
  void refresh_at(Uint64 ms) {
    now_ms = kStartMs + ms;
    presenter.refresh();
  }

  // When the window thread must wake up next, in ms after the start.
  std::optional<Uint64> next_work() const {
    const std::optional<Uint64> next = presenter.next_work_ms();
    if (!next) return std::nullopt;
    return *next - kStartMs;
  }

  // The window thread with no events: sleeps until the presenter has work,
  // refreshes then, up to `end_ms`. One line a wake-up: "ms lit" or "ms dark".
  // A wake-up with nothing to do comes again at once (the thread spins):
  // cut short after a hundred.
  std::string wake_ups_until(Uint64 end_ms) {
    std::string wake_ups;
    for (int count = 0; count < 100; ++count) {
      const std::optional<Uint64> next = next_work();
      if (!next || *next > end_ms) return wake_ups;
      refresh_at(std::max(*next, now_ms - kStartMs));
      wake_ups += std::to_string(now_ms - kStartMs) + (presenter.cursor_lit() ? " lit\n" : " dark\n");
    }
    return wake_ups + "(spins)\n";
  }

  // The frame shows the screen as it stands.
  bool shows_newest() const { return presenter.shown().generation == rt::screen_generation(); }

  Uint64 now_ms = kStartMs;
  rt::FramePresenter presenter{[this] { return now_ms; }};
};

TEST_F(FramePresenterTiming, CursorTurnsEveryQuarterSecond) {
  ASSERT_TRUE(presenter.cursor_lit());
  std::string turns;
  bool lit = true;
  for (Uint64 ms = 1; ms <= 1100; ++ms) {
    refresh_at(ms);
    if (presenter.cursor_lit() != lit) {
      lit = presenter.cursor_lit();
      turns += std::to_string(ms) + (lit ? " lit\n" : " dark\n");
    }
  }
  EXPECT_EQ(turns, "250 dark\n500 lit\n750 dark\n1000 lit\n");
}

TEST_F(FramePresenterTiming, WindowThreadWakesOnlyForEachTurnOfTheCursor) {
  EXPECT_EQ(wake_ups_until(1100), "250 dark\n500 lit\n750 dark\n1000 lit\n");
}

TEST_F(FramePresenterTiming, HiddenCursorLeavesTheWindowThreadAsleep) {
  rt::cursor_show(false);
  refresh_at(20);
  ASSERT_TRUE(shows_newest());
  EXPECT_FALSE(presenter.cursor_lit());
  EXPECT_EQ(next_work(), std::nullopt);
  EXPECT_EQ(wake_ups_until(5000), "");
}

TEST_F(FramePresenterTiming, BoxHoldsTheCursorLitAndTheWindowThreadAsleep) {
  refresh_at(250);
  ASSERT_FALSE(presenter.cursor_lit());

  // Opened while the cursor was dark: it shows at once, and stays.
  const BoxOverlay box;
  now_ms = kStartMs + 300;
  presenter.set_overlay(&box);
  EXPECT_TRUE(presenter.cursor_lit());
  refresh_at(300);
  EXPECT_EQ(next_work(), std::nullopt);

  // The screen still changes under it: one wake-up to show that, a frame
  // after the last paint, and none after.
  rt::print_string("A");
  EXPECT_EQ(next_work(), 316u);
  EXPECT_EQ(wake_ups_until(5000), "316 lit\n");
  EXPECT_TRUE(shows_newest());
  refresh_at(5000);
  EXPECT_TRUE(presenter.cursor_lit());
  EXPECT_EQ(next_work(), std::nullopt);

  // Once the box is answered the cursor blinks again.
  now_ms = kStartMs + 10000;
  presenter.set_overlay(nullptr);
  EXPECT_NE(next_work(), std::nullopt);
}

TEST_F(FramePresenterTiming, ScreenChangeShowsAtMostOnceAFrameWithTheCursorLit) {
  // A change within a frame of the last paint waits for the rest of it.
  rt::print_string("A");
  EXPECT_EQ(next_work(), 16u);
  refresh_at(5);
  EXPECT_FALSE(shows_newest());
  refresh_at(15);
  EXPECT_FALSE(shows_newest());
  refresh_at(16);
  EXPECT_TRUE(shows_newest());

  rt::print_string("B");
  refresh_at(20);
  EXPECT_FALSE(shows_newest());
  EXPECT_EQ(next_work(), 32u);
  refresh_at(32);
  EXPECT_TRUE(shows_newest());

  // Long after the last paint it shows at the next refresh.
  rt::print_string("C");
  refresh_at(100);
  EXPECT_TRUE(shows_newest());

  // It lights a dark cursor, which then stays lit for a whole half period.
  refresh_at(350);
  ASSERT_FALSE(presenter.cursor_lit());
  rt::print_string("D");
  refresh_at(360);
  EXPECT_FALSE(shows_newest());
  EXPECT_EQ(wake_ups_until(900), "366 lit\n616 dark\n866 lit\n");
}

}  // namespace
