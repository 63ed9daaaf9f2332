// The beep: it returns once the sound queued, less a margin, has nearly
// played, so that the tone goes on behind the program.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/front_end.h"
#include "runtime/headless.h"
#include "runtime/sound.h"

namespace {

class Beep : public testing::Test {
 protected:
  void SetUp() override {
    rt::set_beep_sleep([this](double seconds) { sleeps_.push_back(seconds); });
  }
  void TearDown() override {
    rt::set_front_end(nullptr);
    rt::reset_beep_sleep();
  }

  std::vector<double> sleeps_;
};

// The wait is the queued time x 0.95 - 0.25 s; none where that is not above 0.
TEST_F(Beep, WaitsForTheQueuedSoundLessAMargin) {
  struct Case {
    double queued_s;
    std::vector<double> sleeps_s;
  };
  const Case cases[] = {
      {0, {}},                                       // no sound device
      {5 / 18.2, {5 / 18.2 * 0.95 - 0.25}},          // a lone beep: 0.011 s
      {0.26, {}},                                    // just under no wait
      {1.0, {0.7}},
      {3 * 5 / 18.2, {3 * 5 / 18.2 * 0.95 - 0.25}},  // three beeps queued
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queued_s);
    sleeps_.clear();
    rt::HeadlessFrontEnd front_end;
    front_end.report_queued_seconds(c.queued_s);
    rt::set_front_end(&front_end);
    rt::beep();
    EXPECT_EQ(front_end.beeps(), 1);
    ASSERT_EQ(sleeps_.size(), c.sleeps_s.size());
    for (std::size_t i = 0; i < sleeps_.size(); ++i) EXPECT_NEAR(sleeps_[i], c.sleeps_s[i], 1e-9);
  }
}

}  // namespace
