// The error box, drawn by the window itself over its picture, the same on
// every desktop: laid out on the text grid of the picture the window shows,
// drawn with the PC glyphs over a copy of that picture, and answered with
// keys and mouse clicks. Plain state and pixel arithmetic: the window code
// turns its events into the calls below, so the box can be tested without a
// display.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window_picture.h"

namespace rt {

enum class BoxKind { yes_no, ok };

// What the box was answered with; `none` while it is still open.
enum class BoxAnswer { none, yes, no, ok };

// The keys the box acts on.
enum class BoxKey { enter, escape, tab, left, right, letter_y, letter_n };

// Where everything goes, in text cells of the picture (0-based).
struct BoxLayout {
  struct Button {
    int column = 0;
    int row = 0;
    int columns = 0;
    std::string label;
  };
  int column = 0;  // the box's top left cell
  int row = 0;
  int columns = 0;
  int rows = 0;
  // In code page 437, cut or wrapped to fit. The title stands in the box's
  // first row from its second column, the lines from its third row and third
  // column.
  std::string title;
  std::vector<std::string> lines;
  std::vector<Button> buttons;
};

class DrawnBox {
 public:
  // `text` holds lines separated by '\n'; title and text are UTF-8. The box
  // fits a picture of picture_w x picture_h pixels whose text cells are 8
  // pixels wide and `cell_height_px` high (14 or 16), whose background is
  // `background_rgb` (0xRRGGBB): its title bar, body and shadow each keep
  // their usual colour (dark blue, grey, dark grey) unless that is too close
  // to the background, and then take one far from it (dark red, bright
  // white, black).
  DrawnBox(BoxKind kind, std::string_view title, std::string_view text, int picture_w, int picture_h,
           int cell_height_px, std::uint32_t background_rgb);

  const BoxLayout& layout() const { return layout_; }
  // The button that Enter presses: Yes (or OK) at first.
  int selected() const { return selected_; }
  BoxAnswer answer() const { return answer_; }

  // Draws the box over `picture` (picture_w x picture_h pixels, 0xRRGGBB),
  // with a shadow below and to the right.
  void draw(std::span<std::uint32_t> picture) const;
  // The picture pixels that button `index` covers: where a click presses it.
  PictureRect button_rect(int index) const;

  // Enter presses the selected button; Esc answers No (OK); Y and N answer
  // Yes and No; Tab selects the next button, round; Left and Right the one
  // on that side. Returns the answer (none: the box stays open). Once the
  // box is answered, nothing changes it.
  BoxAnswer press(BoxKey key);
  // The main mouse button went down or up at picture pixel (x, y): a click
  // is a press and a release over the same button, which answers with it.
  void mouse_down(int x, int y);
  BoxAnswer mouse_up(int x, int y);
  // The window was closed: No (OK).
  BoxAnswer close();

 private:
  int button_at(int x, int y) const;
  BoxAnswer answer_with(int button);

  BoxKind kind_;
  int picture_w_;
  int picture_h_;
  int cell_height_px_;
  // Colour numbers of the standard palette.
  int title_bar_colour_;
  int body_colour_;
  int shadow_colour_;
  BoxLayout layout_;
  int selected_ = 0;
  int pressed_ = -1;  // the button the mouse went down on
  BoxAnswer answer_ = BoxAnswer::none;
};

// `text` (UTF-8) in code page 437: characters it lacks and bytes that are no
// UTF-8 show as '?', a tab as a blank.
std::string code_page_437(std::string_view text);

}  // namespace rt
