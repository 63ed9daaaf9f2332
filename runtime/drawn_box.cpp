#include "runtime/drawn_box.h"

#include <algorithm>
#include <cstddef>

#include "runtime/glyphs.h"
#include "runtime/glyphs/cp437_code_points.h"
#include "runtime/screen.h"

namespace rt {

namespace {

constexpr int kCellWidthPx = 8;
constexpr int kButtonColumns = 8;
constexpr int kButtonGapColumns = 2;
constexpr int kTitleIndentColumns = 1;  // from the box's sides to the title
constexpr int kTextIndentColumns = 2;   // from the box's sides to its text
constexpr int kMinTextColumns = 24;     // a short message still gets a box of some width
// The picture stays visible around the largest box.
constexpr int kMarginColumns = 2;
constexpr int kMarginRows = 1;
// Rows besides the text: above it the title bar and a blank row; below it a
// blank row, the buttons and a blank row.
constexpr int kRowsBesideText = 5;
constexpr int kTextRowOffset = 2;
constexpr int kButtonRowFromBottom = 2;

// Colours of the standard palette: a grey box with black text and a dark
// grey shadow, a dark blue title bar, white buttons (grey on a white body);
// the selected button is dark blue.
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kRed = 4;
constexpr int kGrey = 7;
constexpr int kDarkGrey = 8;
constexpr int kWhite = 15;
// How far the shadow falls below and to the right of the box, in pixels.
constexpr int kShadowPx = 8;
// Colours closer than this (the sum of the differences of their red, green
// and blue) do not tell a part of the box from the screen around it: the
// blues 0x0000AA and 0x000055 are 0x55 apart.
constexpr int kLeastColourDistance = 0x80;

// The colour a part of the box shows, and the one it falls back to where the
// screen's background is too close to that. Each fallback is at least 0xFF
// from its usual colour, so any background too close to the usual colour is
// at least 0x80 from the fallback: the fallback never melts in either.
// The title's bright white text reads on both bars, the black text on both
// bodies.
struct PartColours {
  int usual;
  int fallback;
};
constexpr PartColours kTitleBar{kBlue, kRed};
constexpr PartColours kBody{kGrey, kWhite};
constexpr PartColours kShadow{kDarkGrey, kBlack};

const std::string kEllipsis = "...";

int colour_distance(std::uint32_t a, std::uint32_t b) {
  int distance = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int channel_a = static_cast<int>((a >> shift) & 0xFFu);
    const int channel_b = static_cast<int>((b >> shift) & 0xFFu);
    distance += channel_a > channel_b ? channel_a - channel_b : channel_b - channel_a;
  }
  return distance;
}

// The colour that `part` takes over a screen whose background is
// `background_rgb`.
int part_colour(PartColours part, std::uint32_t background_rgb) {
  const std::uint32_t usual = standard_palette()[static_cast<std::size_t>(part.usual)];
  return colour_distance(usual, background_rgb) < kLeastColourDistance ? part.fallback : part.usual;
}

// `text` cut to `width` bytes, ending in "..." when something was cut.
std::string cut_to(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  if (width <= kEllipsis.size()) return kEllipsis.substr(0, width);
  return text.substr(0, width - kEllipsis.size()) + kEllipsis;
}

// One line broken into lines of at most `width` bytes: after the last blank
// that fits, or inside a word that is wider than a line.
void wrap_into(std::string line, std::size_t width, std::vector<std::string>& lines) {
  while (line.size() > width) {
    const std::size_t blank = line.rfind(' ', width);
    if (blank == std::string::npos || blank == 0) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    } else {
      lines.push_back(line.substr(0, blank));
      line.erase(0, blank + 1);
    }
  }
  lines.push_back(line);
}

// The lines of `text` (split at '\n') in code page 437, wrapped to `width`;
// beyond `max_lines` the text is cut and the last line shown ends in "...".
std::vector<std::string> text_lines(std::string_view text, std::size_t width, std::size_t max_lines) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    wrap_into(code_page_437(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)),
              width, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (lines.size() > max_lines) {
    lines.resize(max_lines);
    std::string& last = lines.back();
    last = last.substr(0, width - kEllipsis.size()) + kEllipsis;
  }
  return lines;
}

// The byte of code page 437 that shows `code_point`; '?' where none does.
char cp437_byte(char32_t code_point) {
  if (code_point == '\t') return ' ';
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<char>(code_point);
  // Bytes below 0x20 and 0x7F show symbols in text mode, but stand for
  // control characters in a message: only the upper half is looked up.
  for (std::size_t byte = 0x80; byte < psf::cp437_code_points.size(); ++byte) {
    if (psf::cp437_code_points[byte] == code_point) return static_cast<char>(byte);
  }
  return '?';
}

// The bytes of the UTF-8 sequence that `lead` begins; 0 for a byte that
// begins none.
std::size_t utf8_length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

class PicturePainter {
 public:
  PicturePainter(std::span<std::uint32_t> picture, int width, int height, int cell_height_px)
      : picture_(picture), width_(width), height_(height), cell_height_px_(cell_height_px) {}

  void fill(PictureRect rect, int colour) {
    for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, height_); ++y) {
      for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, width_); ++x) set(x, y, colour);
    }
  }

  // A line of one pixel around the inside of `rect`.
  void outline(PictureRect rect, int colour) {
    fill({rect.x, rect.y, rect.width, 1}, colour);
    fill({rect.x, rect.y + rect.height - 1, rect.width, 1}, colour);
    fill({rect.x, rect.y, 1, rect.height}, colour);
    fill({rect.x + rect.width - 1, rect.y, 1, rect.height}, colour);
  }

  // The lit pixels of each glyph of `text`, from pixel (x, y) on.
  void text(int x, int y, const std::string& text, int colour) {
    for (const char c : text) {
      const std::uint8_t* rows = glyph_rows(cell_height_px_, static_cast<std::uint8_t>(c));
      for (int dy = 0; dy < cell_height_px_; ++dy) {
        for (int dx = 0; dx < kCellWidthPx; ++dx) {
          if ((rows[dy] & (0x80 >> dx)) != 0) set(x + dx, y + dy, colour);
        }
      }
      x += kCellWidthPx;
    }
  }

 private:
  void set(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    picture_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        standard_palette()[static_cast<std::size_t>(colour)];
  }

  std::span<std::uint32_t> picture_;
  int width_;
  int height_;
  int cell_height_px_;
};

}  // namespace

std::string code_page_437(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    const std::size_t length = utf8_length(lead);
    char32_t code_point = length <= 1 ? lead : lead & (0x7Fu >> length);
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    // Overlong three-byte forms and surrogates are no characters.
    if (valid && length == 3 && (code_point < 0x800 || (code_point >= 0xD800 && code_point < 0xE000))) valid = false;
    if (valid && length == 4 && (code_point < 0x10000 || code_point > 0x10FFFF)) valid = false;
    out += valid ? cp437_byte(code_point) : '?';
    i += valid ? length : 1;
  }
  return out;
}

DrawnBox::DrawnBox(BoxKind kind, std::string_view title, std::string_view text, int picture_w, int picture_h,
                   int cell_height_px, std::uint32_t background_rgb)
    : kind_(kind),
      picture_w_(std::max(picture_w, 0)),
      picture_h_(std::max(picture_h, 0)),
      // Glyphs exist for cells of 14 and 16 pixels.
      cell_height_px_(cell_height_px == 14 ? 14 : 16),
      title_bar_colour_(part_colour(kTitleBar, background_rgb)),
      body_colour_(part_colour(kBody, background_rgb)),
      shadow_colour_(part_colour(kShadow, background_rgb)) {
  const std::vector<std::string> labels =
      kind == BoxKind::yes_no ? std::vector<std::string>{"Yes", "No"} : std::vector<std::string>{"OK"};
  const int button_count = static_cast<int>(labels.size());
  const int buttons_columns = button_count * kButtonColumns + (button_count - 1) * kButtonGapColumns;

  const int picture_columns = picture_w_ / kCellWidthPx;
  const int picture_rows = picture_h_ / cell_height_px_;
  const int max_box_columns =
      std::max(picture_columns - 2 * kMarginColumns, buttons_columns + 2 * kTextIndentColumns);
  const int max_text_columns = max_box_columns - 2 * kTextIndentColumns;
  const int max_lines = std::max(picture_rows - 2 * kMarginRows - kRowsBesideText, 1);

  layout_.lines = text_lines(text, static_cast<std::size_t>(max_text_columns),
                             static_cast<std::size_t>(max_lines));
  std::size_t longest = 0;
  for (const std::string& line : layout_.lines) longest = std::max(longest, line.size());
  const std::string full_title = code_page_437(title);

  const int text_columns = std::max({static_cast<int>(longest), buttons_columns, kMinTextColumns});
  const int title_columns = static_cast<int>(std::min(full_title.size(), static_cast<std::size_t>(max_box_columns)));
  layout_.columns = std::min(std::max(text_columns + 2 * kTextIndentColumns, title_columns + 2 * kTitleIndentColumns),
                             max_box_columns);
  layout_.rows = static_cast<int>(layout_.lines.size()) + kRowsBesideText;
  layout_.column = std::max((picture_columns - layout_.columns) / 2, 0);
  layout_.row = std::max((picture_rows - layout_.rows) / 2, 0);
  layout_.title = cut_to(full_title, static_cast<std::size_t>(layout_.columns - 2 * kTitleIndentColumns));

  const int first_button_column = layout_.column + (layout_.columns - buttons_columns) / 2;
  for (int i = 0; i < button_count; ++i) {
    layout_.buttons.push_back({first_button_column + i * (kButtonColumns + kButtonGapColumns),
                               layout_.row + layout_.rows - kButtonRowFromBottom, kButtonColumns,
                               labels[static_cast<std::size_t>(i)]});
  }
}

PictureRect DrawnBox::button_rect(int index) const {
  if (index < 0 || index >= static_cast<int>(layout_.buttons.size())) return {};
  const BoxLayout::Button& button = layout_.buttons[static_cast<std::size_t>(index)];
  return {button.column * kCellWidthPx, button.row * cell_height_px_, button.columns * kCellWidthPx,
          cell_height_px_};
}

void DrawnBox::draw(std::span<std::uint32_t> picture) const {
  if (picture.size() < static_cast<std::size_t>(picture_w_) * static_cast<std::size_t>(picture_h_)) return;
  PicturePainter paint(picture, picture_w_, picture_h_, cell_height_px_);
  const int left = layout_.column * kCellWidthPx;
  const int top = layout_.row * cell_height_px_;
  const PictureRect box{left, top, layout_.columns * kCellWidthPx, layout_.rows * cell_height_px_};
  // The shadow: a band along the right side and one along the bottom.
  paint.fill({box.x + box.width, box.y + kShadowPx, kShadowPx, box.height}, shadow_colour_);
  paint.fill({box.x + kShadowPx, box.y + box.height, box.width - kShadowPx, kShadowPx}, shadow_colour_);
  paint.fill(box, body_colour_);
  paint.fill({box.x, box.y, box.width, cell_height_px_}, title_bar_colour_);
  paint.text(left + kTitleIndentColumns * kCellWidthPx, top, layout_.title, kWhite);
  for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
    paint.text(left + kTextIndentColumns * kCellWidthPx,
               top + (kTextRowOffset + static_cast<int>(i)) * cell_height_px_, layout_.lines[i], kBlack);
  }
  paint.outline(box, kBlack);
  // A white face would melt into a white body: there it is grey.
  const int face_colour = body_colour_ == kWhite ? kGrey : kWhite;
  for (int i = 0; i < static_cast<int>(layout_.buttons.size()); ++i) {
    const PictureRect face = button_rect(i);
    const bool selected = i == selected_;
    paint.fill(face, selected ? kBlue : face_colour);
    // The outline stands one pixel outside the face, in the blank rows and
    // the gap around it.
    paint.outline({face.x - 1, face.y - 1, face.width + 2, face.height + 2}, kBlack);
    const std::string& label = layout_.buttons[static_cast<std::size_t>(i)].label;
    paint.text(face.x + (face.width - static_cast<int>(label.size()) * kCellWidthPx) / 2, face.y, label,
               selected ? kWhite : kBlack);
  }
}

BoxAnswer DrawnBox::answer_with(int button) {
  if (answer_ != BoxAnswer::none) return answer_;
  if (kind_ == BoxKind::ok) {
    answer_ = BoxAnswer::ok;
  } else {
    answer_ = button == 0 ? BoxAnswer::yes : BoxAnswer::no;
  }
  return answer_;
}

BoxAnswer DrawnBox::press(BoxKey key) {
  if (answer_ != BoxAnswer::none) return answer_;
  const int last = static_cast<int>(layout_.buttons.size()) - 1;
  switch (key) {
    case BoxKey::enter: return answer_with(selected_);
    case BoxKey::escape: return answer_with(last);
    case BoxKey::letter_y: return kind_ == BoxKind::yes_no ? answer_with(0) : answer_;
    case BoxKey::letter_n: return kind_ == BoxKind::yes_no ? answer_with(1) : answer_;
    case BoxKey::tab: selected_ = selected_ == last ? 0 : selected_ + 1; break;
    case BoxKey::left: selected_ = std::max(selected_ - 1, 0); break;
    case BoxKey::right: selected_ = std::min(selected_ + 1, last); break;
  }
  return answer_;
}

int DrawnBox::button_at(int x, int y) const {
  for (int i = 0; i < static_cast<int>(layout_.buttons.size()); ++i) {
    const PictureRect r = button_rect(i);
    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return i;
  }
  return -1;
}

void DrawnBox::mouse_down(int x, int y) {
  if (answer_ != BoxAnswer::none) return;
  pressed_ = button_at(x, y);
  if (pressed_ >= 0) selected_ = pressed_;
}

BoxAnswer DrawnBox::mouse_up(int x, int y) {
  if (answer_ != BoxAnswer::none) return answer_;
  const int released = button_at(x, y);
  const int pressed = pressed_;
  pressed_ = -1;
  return released >= 0 && released == pressed ? answer_with(released) : answer_;
}

BoxAnswer DrawnBox::close() {
  return answer_with(static_cast<int>(layout_.buttons.size()) - 1);
}

}  // namespace rt
