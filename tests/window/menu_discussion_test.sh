#!/bin/bash
# VQ0.EXE's discussion in a real window: 1 Enter shows page 1 between its
# inverted header and footer bands with the page number; the key after the
# last of page 1's five paragraphs shows page 2; the key after the last of
# all 92 paragraphs returns to a freshly drawn menu. N and P move to the
# start of the next and the previous page, Esc returns to the menu.
# Usage: menu_discussion_test.sh VQ0_EXE LAUNCHER DATA_FILE XCLOSE
source "$(dirname "$0")/program_session.sh"

# Presses space COUNT times, one key a paragraph. After each key it waits
# (up to 2 s) until the window shows the new paragraph, so that no key
# reaches the program while it prints (such keys are dropped); a paragraph
# that changes nothing on the screen only costs the wait.
walk_paragraphs() {
  local count="$1" i tries
  xdotool windowfocus --sync "$window"
  shot "$window" "$work_dir/walk_before.png"
  for i in $(seq "$count"); do
    xdotool key space
    for tries in $(seq 40); do
      sleep 0.05
      timeout 10 import -window "$window" "png:$work_dir/walk_after.png" 2>/dev/null
      cmp -s "$work_dir/walk_before.png" "$work_dir/walk_after.png" || break
    done
    mv "$work_dir/walk_after.png" "$work_dir/walk_before.png"
  done
}

start_xvfb
make_dist
start_program "$dist/VQ0.EXE"
find_window "$program_pid"
expect_golden "$window" menu

# The whole walk: 5 paragraphs on page 1, then 87 on pages 2 to 12.
type_keys "$window" 1 Return
expect_golden "$window" menu_page1
walk_paragraphs 5
expect_golden "$window" menu_page2
walk_paragraphs 87
expect_golden "$window" menu
type_keys "$window" 1 2
expect_entry_field "$window" differs "the digits 1 2 are not echoed on the menu after the discussion"
type_keys "$window" BackSpace BackSpace
expect_entry_field "$window" same "Backspace does not blank the entry field"

# N, P and Esc; the discussion starts again on page 1.
type_keys "$window" 1 Return
expect_golden "$window" menu_page1
type_and_settle "$window" n
expect_golden "$window" menu_page2
type_keys "$window" space
expect_region "$window" menu_page2 640x350+0+0 differs "space on page 2 does not show its second paragraph"
type_and_settle "$window" P
expect_golden "$window" menu_page1
type_keys "$window" Escape
expect_golden "$window" menu
expect_running "$program_pid" "Esc on page 1"
echo PASS
