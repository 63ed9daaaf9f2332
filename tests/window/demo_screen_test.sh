#!/bin/bash
# The demo in a real window: its size after the screen switch, the coloured
# code page 437 text and frame, the keys typed echoed as the PC delivers them,
# and exit code 0 when the window is closed.
# Usage: demo_screen_test.sh RT_DEMO XCLOSE
source "$(dirname "$0")/xvfb_session.sh"
demo="$1" xclose="$2"

start_xvfb
start_demo "$demo"
size="$(window_size "$window")"
[[ "$size" == 640x350 ]] || fail "window is $size, not 640x350"

# Each key with the echo it must give (see golden/demo_typed.png):
#   a b         -> ab          Shift+b, Shift+1  -> B!
#   Caps b, Shift+b with Caps  -> Bb (then Caps off)
#   Ctrl+a, Ctrl+z             -> ^A^Z
#   Backspace Tab Esc          -> ^H^I^[
#   Shift on US punctuation    -> [{ ;: '" /?
#   Up F5 F12 Delete Home PgDn -> <72><63><134><83><71><81>
#   keypad without Num Lock    -> <72> (8) <79> (1); with Num Lock 8 1 .
#   keypad + - * / Enter       -> +-*/ then a new line
#   Space and digits           -> " 09"
#   F4 (a beep, silent here)   -> (beep)
#   Pause x, Ctrl+NumLock y, z -> z (the key after a pause only ends it)
type_keys "$window" a b shift+b shift+1 \
  Caps_Lock b shift+b Caps_Lock \
  ctrl+a ctrl+z BackSpace Tab Escape \
  bracketleft shift+bracketleft semicolon shift+semicolon apostrophe shift+apostrophe slash shift+slash \
  Up F5 F12 Delete Home Next \
  KP_Up KP_End Num_Lock KP_Up KP_End KP_Delete Num_Lock \
  KP_Add KP_Subtract KP_Multiply KP_Divide KP_Enter \
  space 0 9 F4 \
  Pause x ctrl+Num_Lock y z
expect_golden "$window" demo_typed

"$xclose" "$window" || fail "could not send the close message"
expect_exit_0 "$program_pid" 5 "closing the window"
echo PASS
