// The twelve-page discussion: one routine walks page_table.
#include "library/korvane.h"
#include "menu/menu.h"
#include "menu/menu_state.h"
#include "menu/page_table.h"
#include "runtime/errors.h"
#include "runtime/screen.h"

namespace {

// Line values that error reports name for the page start, each placement and each key wait.
constexpr int kLinePageStart = 60;
constexpr int kLinePlacement = 63;
constexpr int kLineKeyWait = 64;

std::string joined_text(const TextPlacement& placement) {
  std::string text;
  for (const TextPiece& piece : placement.pieces) {
    // Each showing reads record pieces through read_text_record, and its first call loads the
    // whole data file into the table.
    text += piece.kind == TextPiece::Kind::record ? read_text_record(kDataFile, piece.record) : piece.literal;
  }
  return text;
}

// Shows page `page` until its paragraphs are done or a key leads elsewhere.
PageKeyEnd show_page(int page) {
  rt::screen_clear();
  rt::statement_check(kLinePageStart);
  // Set before the frame is drawn, since the footer prints it and page_key_wait changes it for N
  // and P.
  page_number = static_cast<float>(page);
  draw_page_frame();
  rt::statement_check(kLinePageStart + 1);
  // The table is 0-based, so page 1 is entry 0.
  for (const Paragraph& paragraph : page_table[static_cast<std::size_t>(page - 1)].paragraphs) {
    for (const TextPlacement& placement : paragraph) {
      // Copies: a text that wraps never moves the placements after it.
      float row = static_cast<float>(placement.row);
      const float column = static_cast<float>(placement.column);
      print_wrapped(row, column, joined_text(placement));
      rt::statement_check(kLinePlacement);
    }
    const PageKeyEnd end = page_key_wait();
    rt::statement_check(kLineKeyWait);
    // page_move and back_to_menu end the page at once, and its remaining paragraphs are skipped.
    if (end != PageKeyEnd::next_step) return end;
  }
  return PageKeyEnd::next_step;
}

}  // namespace

void show_discussion() {
  int page = 1;
  for (;;) {
    switch (show_page(page)) {
      case PageKeyEnd::back_to_menu: return;
      // page_key_wait has already set page_number to the target page, kept within 1 to 12.
      case PageKeyEnd::page_move: page = static_cast<int>(page_number); break;
      case PageKeyEnd::next_step:
        // After page 12's last paragraph the discussion returns to the menu.
        if (page == kDiscussionPages) return;
        ++page;
        break;
    }
  }
}
