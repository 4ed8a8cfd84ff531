# Terminals the front end meets besides the usual one: a terminal that cannot
# place the cursor (dumb) is refused as an unknown type is; on one without an
# alternate screen (vt100) the end leaves what the PC's screen ends with, and
# a fatal signal gives it back without the entry's delays written as text; and
# xterm's Alt-sends-Escape mode (1036) is asked for while the program runs and
# given back at every end (normal, Ctrl-Break, a fatal signal).
. "$(dirname "$0")/lib.sh"
e2e_need_binary "${BOOKVIEW:-}"
PROBE=${TERMINAL_PROBE:-$(dirname "$BOOKVIEW")/front/terminal/terminal_probe}
e2e_need_binary "$PROBE"

# Ends the run and checks the exit code and the terminal's modes.
expect_end() {
  e2e_wait_exit
  e2e_expect_code "$1"
  e2e_expect_terminal_restored
}

# The terminal library keeps what it read for a type it refused until the
# process ends: a sanitizer build is not to report that as a leak of ours.
unknown_env="ASAN_OPTIONS=detect_leaks=0"

# --- No cursor addressing: the unknown terminal's one line and exit code 1.
for term in dumb no-such-terminal; do
  environment="TERM=$term"
  [ "$term" = dumb ] || environment="$unknown_env $environment"
  E2E_ENV="$environment" e2e_start "$BOOKVIEW"
  expect_end 1
  e2e_expect_row 1 "bookview: cannot use the terminal type \"$term\""
  e2e_expect_row 2 "[e2e ended]"
  e2e_stop
done

# A terminal type holding terminal commands is named with them shown as \xHH.
E2E_ENV="$unknown_env TERM=$(printf '%q' $'x\e[2J')" e2e_start "$BOOKVIEW"
expect_end 1
e2e_expect_row 1 'bookview: cannot use the terminal type "x\x1B[2J"'
e2e_stop

# --- No alternate screen: the PC's screen ends cleared, so the terminal is
# cleared at the end, and the shell goes on at the top.
E2E_ENV="TERM=vt100" e2e_start "$BOOKVIEW"
e2e_wait_for "Running programs"
e2e_keys q
expect_end 0
e2e_expect_row 1 "[e2e ended]"
e2e_expect_blank_rows 2 25 "the program's screen stayed on a terminal without an alternate screen"
e2e_stop

# What the program wrote on its console after its last clear stays, and the
# shell goes on on the line below it.
E2E_ENV="TERM=vt100" e2e_start "$PROBE"
e2e_wait_for "terminal probe"
e2e_keys v
expect_end 0
e2e_expect_row 1 ""
e2e_expect_row 2 "Valid colours 0..18"
e2e_expect_row 3 "probe exit handler ran"
e2e_expect_row 4 "[e2e ended]"
e2e_expect_blank_rows 5 25 "the probe's screen stayed below its console text"
e2e_stop

# The vt100 entry pads some of its strings with delays ("$<2>"); the strings
# that give the terminal back after a fatal signal go out without them.
E2E_ENV="TERM=vt100" e2e_start "$BOOKVIEW"
e2e_wait_for "Running programs"
kill -s SEGV "$(e2e_program_pid)"
expect_end 139
e2e_capture | grep -qF '$<' && e2e_fail "a terminal delay was written out as text"
e2e_stop

# --- Mode 1036: the bytes the program sends to the terminal, caught by tmux
# from its start, hold the mode saved and set at the start, and given back
# as the last word on it, at each end.
start_caught() {
  e2e_start bash -c 'while [ ! -e go ]; do sleep 0.02; done; exec "$0" "$@"' "$BOOKVIEW"
  e2e_tmux pipe-pane -O -t "$E2E_TARGET" "cat >$(printf '%q' "$E2E_DIR/sent")"
  touch "$E2E_DIR/go"
  e2e_wait_for "Running programs"
}

expect_mode_given_back() {
  local sent last_set last_restore
  sent=$(cat -v "$E2E_DIR/sent")
  grep -qF -- "^[[?1036s^[[?1036h" <<<"$sent" || e2e_fail "$1: mode 1036 not saved and set at the start"
  last_set=$(grep -ob -F -- "^[[?1036h" <<<"$sent" | tail -1 | cut -d: -f1)
  last_restore=$(grep -ob -F -- "^[[?1036r" <<<"$sent" | tail -1 | cut -d: -f1)
  [ -n "$last_restore" ] && [ "$last_restore" -gt "$last_set" ] ||
    e2e_fail "$1: mode 1036 not given back at the end"
}

for end in "q 0" "INT 255" "SEGV 139"; do
  set -- $end
  start_caught
  if [ "$1" = q ]; then e2e_keys q; else kill -s "$1" "$(e2e_program_pid)"; fi
  expect_end "$2"
  sleep 0.2 # tmux hands on what the pane sent
  expect_mode_given_back "end by $1"
  e2e_stop
done

e2e_pass
