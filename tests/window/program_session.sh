# shellcheck shell=bash
# Sourced by the real-window tests of the built programs, VQ0.EXE and the
# launcher, on top of xvfb_session.sh. The sourcing script passes its own
# arguments on: source program_session.sh "$@" with
#   VQ0_EXE LAUNCHER DATA_FILE XCLOSE XMAPS
# It copies the programs into a fresh folder of their own (`dist`) and makes
# another folder current (`elsewhere`), so every program is started from a
# folder that is not its own, and tests running side by side share nothing.

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

vq0_binary="$1" launcher_binary="$2" data_file="$3" xclose="$4" xmaps="$5"
launcher_name="$(basename "$launcher_binary")"
readonly launcher_name
dist="$work_dir/dist"
elsewhere="$work_dir/elsewhere"
mkdir -p "$dist/MIRTOVAL" "$elsewhere"
cd "$elsewhere" || fail "cannot enter $elsewhere"

# Rows 280-290 of the menu screen: the cells of the entry behind the prompt
# (columns 60 to 67 of row 21) without the two pixel rows of the blinking
# text cursor (291, 292).
readonly entry_field_region="64x11+472+280"

# Copies VQ0.EXE, the launcher and the data file into `dist`; names given
# (VQ0.EXE, launcher, data) say which of them, all three by default.
make_dist() {
  local parts=("$@")
  [[ ${#parts[@]} -gt 0 ]] || parts=(VQ0.EXE launcher data)
  local part
  for part in "${parts[@]}"; do
    case "$part" in
      VQ0.EXE) cp "$vq0_binary" "$dist/VQ0.EXE" ;;
      launcher) cp "$launcher_binary" "$dist/$launcher_name" ;;
      data) cp "$data_file" "$dist/MIRTOVAL/vq0.DAT" ;;
    esac
  done
}

# Puts a stand-in lesson program dist/vqN.EXE that writes its file name, its
# number of arguments and its current folder into $work_dir/started.vqN.
stand_in() {
  local marker="$work_dir/started.vq$1" program="$dist/vq$1.EXE"
  printf '#!/bin/sh\necho "$(basename "$0") $# $(pwd -P)" >"%s.part" && mv "%s.part" "%s"\n' \
    "$marker" "$marker" "$marker" >"$program"
  chmod +x "$program"
}

# Fails unless stand-in N was started within 5 s, with no arguments, in the
# programs' folder.
expect_started() {
  local marker="$work_dir/started.vq$1" tries
  for tries in $(seq 50); do
    [[ -f "$marker" ]] && break
    sleep 0.1
  done
  [[ -f "$marker" ]] || fail "vq$1.EXE was not started"
  local expected
  expected="vq$1.EXE 0 $(cd "$dist" && pwd -P)"
  [[ "$(cat "$marker")" == "$expected" ]] || fail "vq$1.EXE started as '$(cat "$marker")', expected '$expected'"
}

# Fails if any stand-in has been started.
expect_none_started() {
  local markers=("$work_dir"/started.vq*)
  [[ -e "${markers[0]}" ]] && fail "a lesson program was started: ${markers[*]##*/}"
  return 0
}

# Fails unless PID still runs a second later.
expect_running() {
  sleep 1
  process_running "$1" || fail "the program ended after $2"
}

# Types keys like type_keys, then gives the program a moment to take them
# and reach its next key wait (which drops keys typed before it).
type_and_settle() {
  type_keys "$@"
  sleep 0.3
}

# Waits (up to 5 s) until the part GEOMETRY (WxH+X+Y) of window WIN is the
# same as that part of golden/NAME.png (`same`), or differs from it
# (`differs`). WHAT names the expectation in messages.
expect_region() {
  local window="$1" name="$2" geometry="$3" want="$4" what="$5" tries
  local golden="$GOLDEN_DIR/$name.png" part="$work_dir/part.png" golden_part="$work_dir/golden_part.png"
  [[ -f "$golden" ]] || fail "no golden picture $golden"
  convert "$golden" -crop "$geometry" +repage "png:$golden_part"
  for tries in $(seq 50); do
    shot "$window" "$work_dir/whole.png"
    convert "$work_dir/whole.png" -crop "$geometry" +repage "png:$part"
    if same_picture "$part" "$golden_part"; then
      [[ "$want" == same ]] && return 0
    else
      [[ "$want" == differs ]] && return 0
    fi
    sleep 0.1
  done
  cp "$work_dir/whole.png" "$GOLDEN_DIR/$name.region.actual.png"
  fail "$what: see $GOLDEN_DIR/$name.region.actual.png"
}

# The menu's entry field: `differs` once typed digits show, `same` once it
# is blank again (compared with the menu picture).
expect_entry_field() {
  expect_region "$1" menu "$entry_field_region" "$2" "$3"
}
