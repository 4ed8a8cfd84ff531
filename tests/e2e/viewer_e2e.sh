# The viewer on the real terminal in tmux at 80x25, with the default book:
# it opens on its section menu, Enter shows a section, PgDn, Down, End and
# Home move with the position field following, Alt-C changes the colours,
# I opens and closes the info window, Q ends with exit code 0 and the
# terminal given back; a bad colour number lists the valid ones and ends with 0.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "${BOOKVIEW:-}"
ESC=$'\e'

# The position field of the bottom bar: the window's last line and percentage.
position() { e2e_row 25 | cut -c4-13; }
last_line() { position | awk '{ print $1 }'; }
wait_position() {
  local want=$1 deadline=$((SECONDS + E2E_TIMEOUT))
  while [ $SECONDS -le $deadline ]; do
    [ "$(position)" = "$want" ] && return 0
    sleep 0.05
  done
  e2e_fail "position field is '$(position)', expected '$want'"
}
field() { printf '%5d%4d%%' "$1" "$2"; }
percent() { echo $((($1 * 200 + $2) / ($2 * 2))); }

# --- The default book opens on its section menu.
e2e_start "$BOOKVIEW"
e2e_wait_for " Select with arrow keys, Enter to accept, Esc to cancel, Q to quit "
e2e_wait_for "A reader for electronic books"
e2e_wait_for "Welcome"
e2e_wait_for "Running programs"

# --- Enter shows the first section: its first line (after the mark) on top.
e2e_keys Enter
e2e_wait_for "Welcome to bookview"
e2e_wait_for "<F>ind, <R>epeat"
e2e_row 2 | grep -qF "Welcome to bookview" || e2e_fail "the section's first line is not on row 2"
e2e_row 1 | grep -qF "bookview: the guide" || e2e_fail "the title is not on the top bar"
e2e_row 1 | grep -qF "§-Welcome" || e2e_fail "the section field does not name Welcome"
top=$(last_line)
[ "$top" = 24 ] || e2e_fail "after Enter the window should end on line 24, not $top"

# End gives the book's line count with 100%.
e2e_keys End
deadline=$((SECONDS + E2E_TIMEOUT))
until position | grep -q '100%'; do
  [ $SECONDS -le $deadline ] || e2e_fail "End did not reach the book's end: '$(position)'"
  sleep 0.05
done
total=$(last_line)
[ "$total" -gt 46 ] || e2e_fail "the default book is too short for the page moves: $total lines"

# Home, PgDn (22 lines), Down (one line), End, Home.
e2e_keys Home
wait_position "$(field 23 "$(percent 23 "$total")")"
e2e_row 2 | grep -qF -- "~" && e2e_fail "the section mark line shows on the page"
e2e_keys NPage
wait_position "$(field 45 "$(percent 45 "$total")")"
e2e_keys Down
wait_position "$(field 46 "$(percent 46 "$total")")"
e2e_keys End
wait_position "$(field "$total" 100)"
e2e_keys Home
wait_position "$(field 23 "$(percent 23 "$total")")"

# --- Alt-C: the book's scheme 0 (bars black on light grey, bold yellow)
# gives way to scheme 1 (bars black on dark grey, bold light red); the
# text stays.
before_text=$(e2e_row 25)
head_row=$(e2e_capture | grep -nF "Welcome to bookview" | head -1 | cut -d: -f1)
[ -n "$head_row" ] || e2e_fail "the heading is not on the screen"
bar25=$(e2e_capture_colours | sed -n 25p)
grep -qF "$ESC[30m$ESC[47m L:" <<<"$bar25" ||
  e2e_fail "bottom bar not black on light grey: $(cat -v <<<"$bar25")"
grep -qF "$ESC[93mWelcome to bookview" <<<"$(e2e_capture_colours | sed -n "${head_row}p")" ||
  e2e_fail "the bold heading is not yellow: $(e2e_capture_colours | sed -n "${head_row}p" | cat -v)"
e2e_keys M-c
deadline=$((SECONDS + E2E_TIMEOUT))
until e2e_capture_colours | sed -n 25p | grep -qF "$ESC[30m$ESC[100m L:"; do
  [ $SECONDS -le $deadline ] ||
    e2e_fail "Alt-C did not turn the bottom bar black on dark grey: $(e2e_capture_colours | sed -n 25p | cat -v)"
  sleep 0.05
done
e2e_capture_colours | sed -n 1p | grep -qF "$ESC[30m$ESC[100mbookview: the guide" ||
  e2e_fail "the top bar did not change with the bottom bar: $(e2e_capture_colours | sed -n 1p | cat -v)"
e2e_capture_colours | sed -n "${head_row}p" | grep -qF "$ESC[91mWelcome to bookview" ||
  e2e_fail "the bold heading is not light red after Alt-C: $(e2e_capture_colours | sed -n "${head_row}p" | cat -v)"
[ "$(e2e_row 25)" = "$before_text" ] || e2e_fail "Alt-C changed the bottom bar's text"

# --- I opens the info window with the credit lines; any key closes it.
page=$(e2e_capture)
e2e_keys i
e2e_wait_for "Made with bookmake from books/bookview_guide.book."
e2e_capture | sed -n 6p | grep -qF "┌" || e2e_fail "the info window's frame is not on row 6"
e2e_keys Escape
e2e_wait_gone "Made with bookmake"
[ "$(e2e_capture)" = "$page" ] || e2e_fail "the screen under the info window did not come back"

# --- Q ends with exit code 0 and the terminal in its normal screen.
e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_stop

# --- A bad colour argument: the valid colours, exit code 0.
for arg in 19 abc; do
  e2e_start "$BOOKVIEW" "$arg"
  e2e_wait_exit
  e2e_expect_code 0
  e2e_wait_for "Valid colours 0..18"
  e2e_expect_terminal_restored
  e2e_stop
done

# --- A good colour argument on the command line: the page in scheme 5.
e2e_start "$BOOKVIEW" 5
e2e_wait_for "Running programs"
e2e_keys Enter
e2e_wait_for "Welcome to bookview"
e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_stop

e2e_pass
