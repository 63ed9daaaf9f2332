// Comparing a text (screens turned into lines) with a reviewed file beside
// the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test {

// Succeeds when `actual` equals the reviewed file tests/<name>. On a
// difference the message names the first line that differs, and the whole
// actual text is written to the test build folder (discussion_pages.txt
// gives discussion_pages.actual.txt), to be looked at beside the reviewed
// one. With VQ_UPDATE_GOLDEN=1 the reviewed file is written instead: review
// it before committing it, since a wrong reference passes forever.
::testing::AssertionResult matches_text_snapshot(const std::string& actual, const std::string& name);

}  // namespace test
