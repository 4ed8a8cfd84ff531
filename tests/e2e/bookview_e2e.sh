# bookview itself on the terminal front end in tmux at 80x25: the default
# book's menu, a made book's page and its keys (PgDn, Ctrl-PgDn, Ctrl-PgUp,
# Shift-F1, Ctrl-Right, Ctrl-Left, Alt-C, the quit question), a terminal
# smaller than the screen (with its notice) and a resized one, 50 rows, and
# every end with the terminal given back.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "${BOOKVIEW:-}"
e2e_need_binary "${BOOKMAKE:-}"

# A book of one section (so Esc asks whether to quit) with 200 lines.
book="$E2E_DIR/test.book"
{
  echo ".title Test book"
  echo ".section Only"
  for i in $(seq -w 1 200); do
    if [ "$i" = 005 ]; then
      echo "line $i ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    else
      echo "line $i of the test book"
    fi
  done
} >"$book"
view="$E2E_DIR/testview"
"$BOOKMAKE" "$book" "$BOOKVIEW" "$view" || e2e_fail "bookmake could not make the test book"

bottom_bar() { printf ' L:  %3d %3d%% ↑/↓, PgUp/Dn,Hm,End, <F>ind, <R>epeat, <P>rint, <T>o file, <Q>uit' "$1" "$2"; }

# --- The default book opens on its section menu; Q there ends the program.
e2e_start "$BOOKVIEW"
e2e_wait_for "Running programs"
e2e_capture | sed -n 2p | grep -qF "bookview" || e2e_fail "the menu's banner is not shown"
e2e_keys Q
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_capture | grep -qF "Running programs" && e2e_fail "the menu stayed on the terminal"
e2e_stop

# --- A page and its keys.
e2e_start "$view"
e2e_wait_for "line 001"
e2e_expect_row 1 "Test book                               §-Only                   <I>nfo, <M>enu"
e2e_expect_row 3 "line 001 of the test book"
e2e_expect_row 25 "$(bottom_bar 23 11)"
e2e_keys NPage
e2e_wait_for "$(bottom_bar 45 22)"
e2e_expect_row 2 "line 022 of the test book"
e2e_keys C-NPage
e2e_wait_for "$(bottom_bar 201 100)"
e2e_expect_row 24 "line 200 of the test book"
e2e_keys C-PPage
e2e_wait_for "$(bottom_bar 23 11)"
e2e_keys S-F1
e2e_wait_for "«   the test book"
e2e_keys C-Right
e2e_wait_for "« st book"
e2e_keys C-Left
e2e_wait_for "«   the test book"
e2e_keys BTab
e2e_wait_for "line 004 of the test book"
before=$(e2e_capture_colours | sed -n 1p)
e2e_keys M-c
for _ in $(seq 1 40); do
  [ "$(e2e_capture_colours | sed -n 1p)" != "$before" ] && break
  sleep 0.05
done
[ "$(e2e_capture_colours | sed -n 1p)" != "$before" ] || e2e_fail "Alt-C did not change the colours"

# --- A smaller terminal shows the top left part and, on its last row, the
# size it needs; grown again, all of it without the notice.
notice="Terminal too small: 80 columns and 25 rows needed"
e2e_tmux resize-window -t e2e -x 50 -y 15
e2e_wait_row 15 "$notice"
e2e_expect_row 14 "line 012 of the test book"
e2e_capture | grep -qF "line 013" && e2e_fail "a 15-row terminal shows row 15 under its notice"
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_for "$(bottom_bar 23 11)"
e2e_capture | grep -qF "$notice" && e2e_fail "the notice stayed on a terminal large enough"

# --- The quit question: Esc asks, Esc answers no, Y ends.
e2e_keys Escape
e2e_wait_for "  Quit? (Y/N) Y  "
e2e_keys Escape
e2e_wait_for "$(bottom_bar 23 11)"
e2e_keys Escape
e2e_wait_for "  Quit? (Y/N) Y  "
e2e_keys y
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_capture | grep -qF "line 001" && e2e_fail "the page stayed on the terminal"
e2e_stop

# --- Opened on a 60x20 terminal: the top left part, the bottom bar left out,
# the notice on the last row; at 80x25 the whole screen without it.
E2E_SIZE=60x20 e2e_start "$view"
e2e_wait_row 20 "$notice"
e2e_expect_row 1 "Test book                               §-Only"
e2e_expect_row 19 "line 017 of the test book"
e2e_capture | grep -qF " L: " && e2e_fail "the bottom bar shows on a 20-row terminal"
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_row 25 "$(bottom_bar 23 11)"
e2e_expect_row 24 "line 022 of the test book"
e2e_capture | grep -qF "$notice" && e2e_fail "the notice stayed on an 80x25 terminal"
e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_stop

# --- Q in the main loop.
e2e_start "$view"
e2e_wait_for "line 001"
e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_stop

# --- A bad colour number: the message stays readable after the end.
e2e_start "$view" abc
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_wait_for "Valid colours 0..18"
e2e_stop

# --- 50 rows on a 25-row terminal: the top part and the notice; grown to 50
# rows, all of it.
E2E_ENV="BOOKVIEW_ROWS=50" e2e_start "$view"
e2e_wait_row 25 "Terminal too small: 80 columns and 50 rows needed"
e2e_expect_row 24 "line 022 of the test book"
e2e_capture | grep -qF " L: " && e2e_fail "the bottom bar of row 50 shown on 25 rows"
e2e_tmux resize-window -t e2e -x 80 -y 50
e2e_wait_for "$(bottom_bar 48 24)"
e2e_keys NPage
e2e_wait_for "$(bottom_bar 95 47)"
e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_stop

# --- Ctrl-Break (SIGINT, SIGQUIT): exit code 255; SIGTERM and SIGHUP end by the signal.
for case in "INT 255" "QUIT 255" "TERM 143" "HUP 129"; do
  set -- $case
  e2e_start "$view"
  e2e_wait_for "line 001"
  kill -s "$1" "$(e2e_program_pid)"
  e2e_wait_exit
  e2e_expect_code "$2"
  e2e_expect_terminal_restored
  if [ "$2" = 255 ]; then e2e_wait_for "^C"; fi
  e2e_stop
done

e2e_pass
