// The front-end of the picture harnesses: every error box is answered Yes,
// so that decoding goes on after an error, up to a limit. An input that
// raises error upon error (a minimum code size beyond the tables, a prefix
// loop) would otherwise run to thousands of boxes, as long as a hundred
// ordinary draws, and slow the search down to a crawl; the box past the
// limit is answered No, which ends the program there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/headless.h"

namespace fuzz {

class AnswersYes : public rt::HeadlessFrontEnd {
 public:
  static constexpr std::size_t kMaxYes = 32;

  bool ask_yes_no(const std::string& title, const std::string& text) override {
    reports.push_back(title + "|" + text);
    return reports.size() <= kMaxYes;
  }

  // Title and text of every box, in order.
  std::vector<std::string> reports;
};

}  // namespace fuzz
