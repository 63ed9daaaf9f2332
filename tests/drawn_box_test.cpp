// The message box that the window draws itself: its layout on the text grid,
// its pictures, and every way of answering it.
#include "runtime/drawn_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "runtime/screen.h"
#include "tests/support/golden_picture.h"
#include "tests/support/text_snapshot.h"

namespace {

constexpr int kWidth = 640;
constexpr std::uint32_t kBlack = 0x000000;

const std::string kLauncherTitle = "Unhandled Error #53 - start-lessons";
const std::string kLauncherText = "Line: 1 (in main module)\nFile not found\nContinue?";

// The box's cells as text, framed by '|': the title in the first row, the
// lines, and each button as [label] across its columns.
std::string box_text(const rt::DrawnBox& box) {
  const rt::BoxLayout& l = box.layout();
  std::vector<std::string> grid(static_cast<std::size_t>(l.rows), std::string(static_cast<std::size_t>(l.columns), ' '));
  const auto put = [&](int column, int row, const std::string& text) {
    grid.at(static_cast<std::size_t>(row)).replace(static_cast<std::size_t>(column), text.size(), text);
  };
  put(1, 0, l.title);
  for (std::size_t i = 0; i < l.lines.size(); ++i) put(2, 2 + static_cast<int>(i), l.lines[i]);
  for (const rt::BoxLayout::Button& b : l.buttons) {
    std::string face(static_cast<std::size_t>(b.columns), ' ');
    face.front() = '[';
    face.back() = ']';
    face.replace((face.size() - b.label.size()) / 2, b.label.size(), b.label);
    put(b.column - l.column, b.row - l.row, face);
  }
  std::ostringstream out;
  out << "at column " << l.column << ", row " << l.row << ": " << l.columns << " x " << l.rows << "\n";
  for (const std::string& row : grid) out << "|" << row << "|\n";
  return out.str();
}

struct LayoutCase {
  const char* what;
  rt::BoxKind kind;
  std::string title;
  std::string text;
  int height_px;
  int cell_height_px;
};

std::string numbered_lines(int count) {
  std::string text;
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict)
  // about a literal + std::string.
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += '\n';
    text.append("line ").append(std::to_string(i));
  }
  return text;
}

TEST(DrawnBoxLayout, FitsTheTextGridCentredWithLongTextsCutOrWrapped) {
  const LayoutCase cases[] = {
      {"the launcher's box", rt::BoxKind::yes_no, kLauncherTitle, kLauncherText, 400, 16},
      {"a short text gets the least width", rt::BoxKind::ok, "Critical Error", "Division by zero", 350, 14},
      {"a long title is cut", rt::BoxKind::yes_no, "Unhandled Error #53 - " + std::string(90, 'n'), "Continue?", 350, 14},
      {"a long line wraps at blanks, a long word is broken", rt::BoxKind::ok, "Words",
       "Line: 7 (in KORVANE)\n" + std::string(30, 'w') + " " + std::string(50, 'x') + " " + std::string(80, 'y') +
           " end",
       350, 14},
      {"more lines than the screen holds are cut", rt::BoxKind::yes_no, "Many", numbered_lines(30), 350, 14},
  };
  std::string all;
  for (const LayoutCase& c : cases) {
    const rt::DrawnBox box(c.kind, c.title, c.text, kWidth, c.height_px, c.cell_height_px, kBlack);
    all += std::string(c.what) + ", " + std::to_string(kWidth) + " x " + std::to_string(c.height_px) + ", " +
           box_text(box);
  }
  const std::string y = std::string(72, 'y');
  EXPECT_EQ(all,
            "the launcher's box, 640 x 400, at column 21, row 8: 37 x 8\n"
            "| Unhandled Error #53 - start-lessons |\n"
            "|                                     |\n"
            "|  Line: 1 (in main module)           |\n"
            "|  File not found                     |\n"
            "|  Continue?                          |\n"
            "|                                     |\n"
            "|         [ Yes  ]  [  No  ]          |\n"
            "|                                     |\n"
            "a short text gets the least width, 640 x 350, at column 26, row 9: 28 x 6\n"
            "| Critical Error             |\n"
            "|                            |\n"
            "|  Division by zero          |\n"
            "|                            |\n"
            "|          [  OK  ]          |\n"
            "|                            |\n"
            "a long title is cut, 640 x 350, at column 2, row 9: 76 x 6\n"
            "| Unhandled Error #53 - " + std::string(49, 'n') + "... |\n"
            "|" + std::string(76, ' ') + "|\n"
            "|  Continue?" + std::string(65, ' ') + "|\n"
            "|" + std::string(76, ' ') + "|\n"
            "|                             [ Yes  ]  [  No  ]                             |\n"
            "|" + std::string(76, ' ') + "|\n"
            "a long line wraps at blanks, a long word is broken, 640 x 350, at column 2, row 7: 76 x 10\n"
            "| Words" + std::string(70, ' ') + "|\n"
            "|" + std::string(76, ' ') + "|\n"
            "|  Line: 7 (in KORVANE)" + std::string(54, ' ') + "|\n"
            "|  " + std::string(30, 'w') + std::string(44, ' ') + "|\n"
            "|  " + std::string(50, 'x') + std::string(24, ' ') + "|\n"
            "|  " + y + "  |\n"
            "|  yyyyyyyy end" + std::string(62, ' ') + "|\n"
            "|" + std::string(76, ' ') + "|\n"
            "|                                  [  OK  ]                                  |\n"
            "|" + std::string(76, ' ') + "|\n"
            "more lines than the screen holds are cut, 640 x 350, at column 26, row 1: 28 x 23\n"
            "| Many                       |\n"
            "|                            |\n"
            "|  line 1                    |\n"
            "|  line 2                    |\n"
            "|  line 3                    |\n"
            "|  line 4                    |\n"
            "|  line 5                    |\n"
            "|  line 6                    |\n"
            "|  line 7                    |\n"
            "|  line 8                    |\n"
            "|  line 9                    |\n"
            "|  line 10                   |\n"
            "|  line 11                   |\n"
            "|  line 12                   |\n"
            "|  line 13                   |\n"
            "|  line 14                   |\n"
            "|  line 15                   |\n"
            "|  line 16                   |\n"
            "|  line 17                   |\n"
            "|  line 18...                |\n"
            "|                            |\n"
            "|     [ Yes  ]  [  No  ]     |\n"
            "|                            |\n");
}

// Vertical stripes of the sixteen colours, so that a picture shows what the
// box covers and that it leaves the rest alone.
std::vector<std::uint32_t> striped_picture(int height_px) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(kWidth * height_px));
  for (std::size_t i = 0; i < picture.size(); ++i) {
    picture[i] = rt::standard_palette()[(i % kWidth) / 40];
  }
  return picture;
}

TEST(DrawnBoxPicture, MatchesTheReviewedPictures) {
  struct PictureCase {
    const char* name;
    rt::BoxKind kind;
    std::string title;
    std::string text;
    int height_px;
    int cell_height_px;
    int tabs;  // Tab presses before the picture
    // The screen's background; the stripes where there is none.
    std::optional<std::uint32_t> background;
  };
  const std::string menu_title = "Unhandled Error #53 - VQ0.EXE";
  const std::string menu_text = "Line: 17 (in main module)\nFile not found\nContinue?";
  const PictureCase cases[] = {
      {"drawn_box_yes_no_350", rt::BoxKind::yes_no, kLauncherTitle, kLauncherText, 350, 14, 0, {}},
      {"drawn_box_no_selected_400", rt::BoxKind::yes_no, kLauncherTitle, kLauncherText, 400, 16, 1, {}},
      {"drawn_box_ok_350", rt::BoxKind::ok, "Critical Error #1", "Out of memory", 350, 14, 0, {}},
      // The box stands apart from the backgrounds of the menu (dark blue),
      // of the launcher (black) and of a white screen.
      {"drawn_box_on_blue", rt::BoxKind::yes_no, menu_title, menu_text, 350, 14, 0, 0x0000AA},
      {"drawn_box_on_black", rt::BoxKind::yes_no, kLauncherTitle, kLauncherText, 400, 16, 0, kBlack},
      {"drawn_box_on_white", rt::BoxKind::yes_no, menu_title, menu_text, 350, 14, 0, 0xFFFFFF},
      // On the box's own grey the body turns bright white (the No button
      // grey); on its dark grey the shadow turns black.
      {"drawn_box_on_grey", rt::BoxKind::yes_no, menu_title, menu_text, 350, 14, 0, 0xAAAAAA},
      {"drawn_box_on_dark_grey", rt::BoxKind::yes_no, menu_title, menu_text, 350, 14, 0, 0x555555},
  };
  for (const PictureCase& c : cases) {
    rt::DrawnBox box(c.kind, c.title, c.text, kWidth, c.height_px, c.cell_height_px, c.background.value_or(kBlack));
    for (int i = 0; i < c.tabs; ++i) box.press(rt::BoxKey::tab);
    std::vector<std::uint32_t> picture =
        c.background ? std::vector<std::uint32_t>(static_cast<std::size_t>(kWidth * c.height_px), *c.background)
                     : striped_picture(c.height_px);
    box.draw(picture);
    EXPECT_TRUE(test::matches_golden_picture(c.name, kWidth, c.height_px, picture));
  }
}

// The title bar is dark blue, but dark red on a background that a dark blue
// title would melt into.
TEST(DrawnBoxPicture, TitleBarStandsApartFromTheBackground) {
  const std::uint32_t blue = rt::standard_palette()[1];
  const std::uint32_t red = rt::standard_palette()[4];
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0x000000, blue}, {0xFFFFFF, blue}, {0xAA0000, blue}, {0x5555FF, blue}, {0x00AAAA, blue},
      {0x0000AA, red},  {0x000055, red},  {0x0000FF, red},  {0x1111AA, red},
  };
  for (const auto& [background, title_bar] : cases) {
    rt::DrawnBox box(rt::BoxKind::ok, "Title", "Text", kWidth, 350, 14, background);
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kWidth * 350), background);
    box.draw(picture);
    const rt::BoxLayout& l = box.layout();
    // The title bar's first pixel inside the outline.
    const std::size_t corner = static_cast<std::size_t>(l.row * 14 + 1) * kWidth + static_cast<std::size_t>(l.column * 8 + 1);
    EXPECT_EQ(picture[corner], title_bar) << std::hex << "background 0x" << background;
  }
}

// Colours closer than this (the sum of the differences of their red, green
// and blue) do not tell one thing from another: the box's own rule.
constexpr int kLeastDistance = 0x80;

int distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (const int shift : {0, 8, 16}) {
    sum += std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu));
  }
  return sum;
}

std::string hex(std::uint32_t rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(rgb));
  return text;
}

// The colours in `rect` of a picture `width` pixels wide, each once.
std::set<std::uint32_t> colours_in(const std::vector<std::uint32_t>& picture, int width, rt::PictureRect rect) {
  std::set<std::uint32_t> colours;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      colours.insert(picture.at(static_cast<std::size_t>(y * width + x)));
    }
  }
  return colours;
}

// `colours` are `paper` and the one colour of the glyphs on it, which reads
// there.
testing::AssertionResult text_reads_on(const std::set<std::uint32_t>& colours, std::uint32_t paper) {
  if (colours.size() != 2 || !colours.contains(paper)) {
    std::string found;
    for (const std::uint32_t c : colours) found.append(" ").append(hex(c));
    return testing::AssertionFailure() << "expected " << hex(paper) << " and one text colour, found" << found;
  }
  const std::uint32_t ink = *colours.begin() == paper ? *colours.rbegin() : *colours.begin();
  if (distance(ink, paper) < kLeastDistance) {
    return testing::AssertionFailure() << "text " << hex(ink) << " melts into " << hex(paper);
  }
  return testing::AssertionSuccess();
}

// On every background a screen can have (the 64 colours of the 640 x 350
// screen, the 16 of the text screen) the title bar, the body and the shadow
// each stand apart from it, and the title, the text and the buttons read on
// the colours they took.
TEST(DrawnBoxPicture, TitleBarBodyAndShadowStandApartFromEveryBackground) {
  struct ScreenKind {
    const char* name;
    int colours;
    int height_px;
    int cell_height_px;
    std::uint32_t (*colour)(int);
  };
  const ScreenKind screens[] = {
      {"640x350", 64, 350, 14, rt::ega_colour},
      {"text", 16, 400, 16, [](int i) { return rt::standard_palette()[static_cast<std::size_t>(i)]; }},
  };
  std::string table = "screen  colour  background  title bar  body      shadow\n";
  for (const ScreenKind& screen : screens) {
    const int cell = screen.cell_height_px;
    for (int index = 0; index < screen.colours; ++index) {
      const std::uint32_t background = screen.colour(index);
      rt::DrawnBox box(rt::BoxKind::yes_no, "Unhandled Error #53 - VQ0.EXE",
                       "Line: 17 (in main module)\nFile not found\nContinue?", kWidth, screen.height_px, cell,
                       background);
      std::vector<std::uint32_t> picture(static_cast<std::size_t>(kWidth * screen.height_px), background);
      box.draw(picture);
      const rt::BoxLayout& l = box.layout();
      const int left = l.column * 8;
      const int top = l.row * cell;
      const int width = l.columns * 8;
      const int height = l.rows * cell;
      const auto pixel = [&](int x, int y) { return picture.at(static_cast<std::size_t>(y * kWidth + x)); };
      // Inside the black outline: the title bar's first pixel, the body's in
      // the blank row below the bar; the shadow's band right of the box.
      const std::uint32_t title_bar = pixel(left + 1, top + 1);
      const std::uint32_t body = pixel(left + 1, top + cell + 1);
      const std::uint32_t shadow = pixel(left + width + 4, top + height + 4);

      char line[96];
      std::snprintf(line, sizeof line, "%-7s %6d  %s    %s   %s  %s\n", screen.name, index, hex(background).c_str(),
                    hex(title_bar).c_str(), hex(body).c_str(), hex(shadow).c_str());
      table += line;

      const std::string where = std::string(screen.name) + " colour " + std::to_string(index) + " " + hex(background);
      EXPECT_GE(distance(title_bar, background), kLeastDistance) << where << ": title bar " << hex(title_bar);
      EXPECT_GE(distance(body, background), kLeastDistance) << where << ": body " << hex(body);
      EXPECT_GE(distance(shadow, background), kLeastDistance) << where << ": shadow " << hex(shadow);
      EXPECT_TRUE(text_reads_on(colours_in(picture, kWidth, {left + 1, top + 1, width - 2, cell - 1}), title_bar))
          << where << ": title";
      const int text_height = static_cast<int>(l.lines.size()) * cell;
      EXPECT_TRUE(text_reads_on(colours_in(picture, kWidth, {left + 1, top + 2 * cell, width - 2, text_height}), body))
          << where << ": text";
      for (int i = 0; i < static_cast<int>(l.buttons.size()); ++i) {
        const rt::PictureRect face = box.button_rect(i);
        const std::uint32_t face_colour = pixel(face.x, face.y);
        EXPECT_GE(distance(face_colour, body), kLeastDistance) << where << ": button " << i << " " << hex(face_colour);
        EXPECT_TRUE(text_reads_on(colours_in(picture, kWidth, face), face_colour)) << where << ": button " << i;
      }
    }
  }
  EXPECT_TRUE(test::matches_text_snapshot(table, "drawn_box_colours.txt"));
}

// One way of answering: a list of steps, each a key or a click.
enum class Step { enter, escape, tab, left, right, y, n, click_first, click_second, click_body, click_outside,
                  drag_first_to_second, close };

const char* step_name(Step step) {
  switch (step) {
    case Step::enter: return "Enter";
    case Step::escape: return "Esc";
    case Step::tab: return "Tab";
    case Step::left: return "Left";
    case Step::right: return "Right";
    case Step::y: return "Y";
    case Step::n: return "N";
    case Step::click_first: return "click-first-button";
    case Step::click_second: return "click-second-button";
    case Step::click_body: return "click-box-text";
    case Step::click_outside: return "click-outside-box";
    case Step::drag_first_to_second: return "press-first-release-second";
    case Step::close: return "close-window";
  }
  return "?";
}

const char* answer_name(rt::BoxAnswer answer) {
  switch (answer) {
    case rt::BoxAnswer::none: return "open";
    case rt::BoxAnswer::yes: return "Yes";
    case rt::BoxAnswer::no: return "No";
    case rt::BoxAnswer::ok: return "OK";
  }
  return "?";
}

// A press and a release of the mouse button at one pixel.
void click(rt::DrawnBox& box, int x, int y) {
  box.mouse_down(x, y);
  box.mouse_up(x, y);
}

rt::PicturePoint middle(const rt::PictureRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Takes `step`. The clicks go to the middle of a button, to a pixel on the
// box's text, and to one outside the box.
void take(rt::DrawnBox& box, Step step) {
  const rt::PicturePoint first = middle(box.button_rect(0));
  const rt::PicturePoint second = middle(box.button_rect(1));
  const rt::BoxLayout& l = box.layout();
  switch (step) {
    case Step::enter: box.press(rt::BoxKey::enter); break;
    case Step::escape: box.press(rt::BoxKey::escape); break;
    case Step::tab: box.press(rt::BoxKey::tab); break;
    case Step::left: box.press(rt::BoxKey::left); break;
    case Step::right: box.press(rt::BoxKey::right); break;
    case Step::y: box.press(rt::BoxKey::letter_y); break;
    case Step::n: box.press(rt::BoxKey::letter_n); break;
    case Step::click_first: click(box, first.x, first.y); break;
    case Step::click_second: click(box, second.x, second.y); break;
    case Step::click_body: click(box, (l.column + 3) * 8, (l.row + 2) * 14 + 5); break;
    case Step::click_outside: click(box, 4, 4); break;
    case Step::drag_first_to_second:
      box.mouse_down(first.x, first.y);
      box.mouse_up(second.x, second.y);
      break;
    case Step::close: box.close(); break;
  }
}

TEST(DrawnBoxAnswers, EveryWayOfAnswering) {
  struct AnswerCase {
    rt::BoxKind kind;
    std::vector<Step> steps;
  };
  using enum Step;
  const AnswerCase cases[] = {
      {rt::BoxKind::yes_no, {enter}},
      {rt::BoxKind::yes_no, {escape}},
      {rt::BoxKind::yes_no, {y}},
      {rt::BoxKind::yes_no, {n}},
      {rt::BoxKind::yes_no, {tab, enter}},
      {rt::BoxKind::yes_no, {tab, tab, enter}},
      {rt::BoxKind::yes_no, {right, enter}},
      {rt::BoxKind::yes_no, {right, right, enter}},
      {rt::BoxKind::yes_no, {right, left, enter}},
      {rt::BoxKind::yes_no, {left, enter}},
      {rt::BoxKind::yes_no, {tab, y}},
      {rt::BoxKind::yes_no, {click_first}},
      {rt::BoxKind::yes_no, {click_second}},
      {rt::BoxKind::yes_no, {click_body}},
      {rt::BoxKind::yes_no, {click_outside}},
      {rt::BoxKind::yes_no, {drag_first_to_second}},
      {rt::BoxKind::yes_no, {drag_first_to_second, enter}},
      {rt::BoxKind::yes_no, {close}},
      {rt::BoxKind::yes_no, {n, y, enter}},
      {rt::BoxKind::ok, {enter}},
      {rt::BoxKind::ok, {escape}},
      {rt::BoxKind::ok, {y}},
      {rt::BoxKind::ok, {n, tab, right}},
      {rt::BoxKind::ok, {click_first}},
      {rt::BoxKind::ok, {click_outside}},
      {rt::BoxKind::ok, {close}},
  };
  std::string all;
  for (const AnswerCase& c : cases) {
    rt::DrawnBox box(c.kind, "Title", "Line one\nLine two", kWidth, 350, 14, kBlack);
    std::string line = c.kind == rt::BoxKind::yes_no ? "Yes/No:" : "OK:";
    for (const Step step : c.steps) {
      take(box, step);
      line += std::string(" ") + step_name(step);
    }
    all += line + " -> " + answer_name(box.answer()) + ", button " + std::to_string(box.selected()) + "\n";
  }
  EXPECT_EQ(all,
            "Yes/No: Enter -> Yes, button 0\n"
            "Yes/No: Esc -> No, button 0\n"
            "Yes/No: Y -> Yes, button 0\n"
            "Yes/No: N -> No, button 0\n"
            "Yes/No: Tab Enter -> No, button 1\n"
            "Yes/No: Tab Tab Enter -> Yes, button 0\n"
            "Yes/No: Right Enter -> No, button 1\n"
            "Yes/No: Right Right Enter -> No, button 1\n"
            "Yes/No: Right Left Enter -> Yes, button 0\n"
            "Yes/No: Left Enter -> Yes, button 0\n"
            "Yes/No: Tab Y -> Yes, button 1\n"
            "Yes/No: click-first-button -> Yes, button 0\n"
            "Yes/No: click-second-button -> No, button 1\n"
            "Yes/No: click-box-text -> open, button 0\n"
            "Yes/No: click-outside-box -> open, button 0\n"
            "Yes/No: press-first-release-second -> open, button 0\n"
            "Yes/No: press-first-release-second Enter -> Yes, button 0\n"
            "Yes/No: close-window -> No, button 0\n"
            "Yes/No: N Y Enter -> No, button 0\n"
            "OK: Enter -> OK, button 0\n"
            "OK: Esc -> OK, button 0\n"
            "OK: Y -> open, button 0\n"
            "OK: N Tab Right -> open, button 0\n"
            "OK: click-first-button -> OK, button 0\n"
            "OK: click-outside-box -> open, button 0\n"
            "OK: close-window -> OK, button 0\n");
}

// Every pixel of the launcher's box and around it, clicked: a click answers
// with a button where the picture shows that button's face, to its edge
// pixels, and nowhere else.
TEST(DrawnBoxAnswers, AClickCountsOnAButtonFaceToItsEdgeAndNowhereElse) {
  const auto box_at = [] {
    return rt::DrawnBox(rt::BoxKind::yes_no, kLauncherTitle, kLauncherText, kWidth, 350, 14, kBlack);
  };
  // The faces as the reviewed picture drawn_box_yes_no_350.png shows them
  // (left, top, right, bottom): Yes dark blue (selected), No white, each in
  // a black outline one pixel outside it.
  struct Face {
    int left, top, right, bottom;
    std::uint32_t colour;
    rt::BoxAnswer answer;
  };
  const Face faces[] = {{240, 196, 303, 209, rt::standard_palette()[1], rt::BoxAnswer::yes},
                        {320, 196, 383, 209, rt::standard_palette()[15], rt::BoxAnswer::no}};
  std::vector<std::uint32_t> picture = striped_picture(350);
  box_at().draw(picture);
  const auto pixel = [&](int x, int y) { return picture[static_cast<std::size_t>(y * kWidth + x)]; };
  for (const Face& f : faces) {
    for (const auto& [x, y] : {std::pair{f.left, f.top}, std::pair{f.right, f.bottom}}) {
      EXPECT_EQ(pixel(x, y), f.colour) << "face corner " << x << "," << y;
    }
    EXPECT_EQ(pixel(f.left - 1, f.top), 0u) << "outline left of " << f.left;
    EXPECT_EQ(pixel(f.right + 1, f.bottom), 0u) << "outline right of " << f.right;
    EXPECT_EQ(pixel(f.left, f.top - 1), 0u) << "outline above " << f.top;
    EXPECT_EQ(pixel(f.right, f.bottom + 1), 0u) << "outline below " << f.bottom;
  }
  // The box is 296 x 112 pixels from 168,112; ten pixels around it too.
  std::string wrong;
  for (int y = 102; y < 234; ++y) {
    for (int x = 158; x < 474; ++x) {
      rt::BoxAnswer expected = rt::BoxAnswer::none;
      for (const Face& f : faces) {
        if (x >= f.left && x <= f.right && y >= f.top && y <= f.bottom) expected = f.answer;
      }
      rt::DrawnBox box = box_at();
      click(box, x, y);
      if (box.answer() != expected && wrong.size() < 200) {
        wrong.append(std::to_string(x)).append(",").append(std::to_string(y)).append(": ");
        wrong.append(answer_name(box.answer())).append("; ");
      }
    }
  }
  EXPECT_EQ(wrong, "");
}

TEST(DrawnBoxText, Utf8ShowsInCodePage437) {
  EXPECT_EQ(rt::code_page_437("Plain ASCII ~"), "Plain ASCII ~");
  EXPECT_EQ(rt::code_page_437("caf\xC3\xA9 \xC3\xBC \xCF\x80 \xE2\x96\x91"), "caf\x82 \x81 \xE3 \xB0");
  // A tab is a blank; a character the code page lacks, a control character
  // and each byte that is no UTF-8 (a stray continuation, an overlong form,
  // a sequence cut short) show as '?'.
  EXPECT_EQ(rt::code_page_437("a\tb \xE2\x82\xAC \x01 \x80 \xC0\xAF \xE2\x82"), "a b ? ? ? ?? ??");
}

}  // namespace
