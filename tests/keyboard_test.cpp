// The typed-ahead key ring and the pause.
#include <gtest/gtest.h>

#include <string>

#include "runtime/keyboard.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  // The key ring and the pause are global state, so each test resets them both before and after it
  // runs; otherwise one test's leftover keys or pause would change the next test's results.
  void SetUp() override { rt::keyboard_reset(); }
  void TearDown() override { rt::keyboard_reset(); }
};

TEST_F(KeyboardTest, KeysComeOnceOldestFirstAsOneOrTwoBytes) {
  rt::key_deliver_char('5');
  rt::key_deliver_extended(rt::scan::kPageDown);
  rt::key_deliver_char(13);
  EXPECT_EQ(rt::key_poll(), "5");
  // An extended key comes back as two bytes, a zero byte and then its scan code; the explicit
  // length 2 keeps the leading zero byte, which a plain literal would read as the end of the
  // string.
  EXPECT_EQ(rt::key_poll(), std::string("\0\x51", 2));
  EXPECT_EQ(rt::key_poll(), "\r");
  EXPECT_EQ(rt::key_poll(), "");
}

TEST_F(KeyboardTest, AtMostFifteenKeysWaitAndTheSixteenthIsDropped) {
  for (int i = 0; i < 16; ++i) rt::key_deliver_char(static_cast<std::uint8_t>('a' + i));
  // The ring holds 15 waiting keys: the sixteenth delivery ('p') is dropped rather than
  // overwriting the oldest key, so polling still starts at 'a'.
  EXPECT_EQ(rt::keys_waiting(), 15u);
  std::string taken;
  for (std::string key = rt::key_poll(); !key.empty(); key = rt::key_poll()) taken += key;
  EXPECT_EQ(taken, "abcdefghijklmno");
  // Once room is made, keys are taken again (the ring wraps).
  for (int i = 0; i < 20; ++i) {
    rt::key_deliver_char('x');
    ASSERT_EQ(rt::key_poll(), "x");
  }
}

TEST_F(KeyboardTest, PauseHoldsUntilTheNextKeyWhichIsConsumed) {
  rt::key_deliver_char('a');
  rt::key_deliver_pause();
  EXPECT_TRUE(rt::program_paused());
  // The key that ends the pause is used up by it and never queued, so the polls that follow give
  // 'a' and then 'c'.
  rt::key_deliver_char('b');  // ends the pause only
  EXPECT_FALSE(rt::program_paused());
  rt::key_deliver_char('c');
  EXPECT_EQ(rt::key_poll(), "a");
  EXPECT_EQ(rt::key_poll(), "c");
}

TEST_F(KeyboardTest, ClearDropsWaitingKeysButKeepsThePause) {
  rt::key_deliver_char('a');
  rt::key_deliver_pause();
  rt::key_queue_clear();
  EXPECT_EQ(rt::keys_waiting(), 0u);
  EXPECT_TRUE(rt::program_paused());
}

}  // namespace
