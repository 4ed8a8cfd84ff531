# The kit for end-to-end tests of a real binary in tmux: a private tmux
# server (its own socket and configuration) with one 80x25 pane, keys sent
# with send-keys, the screen read with capture-pane, waits with timeouts,
# the exit code, and cleanup on every exit of the test script.
#
# Usage in a test script:
#   . "$(dirname "$0")/lib.sh"
#   e2e_need_binary "$BOOKVIEW"
#   e2e_start "$BOOKVIEW" args...
#   e2e_wait_for "some text"; e2e_keys NPage; e2e_wait_exit; e2e_expect_code 0

set -euo pipefail
export LC_ALL=C.UTF-8   # the test side reads the screen as UTF-8 too

E2E_WORK=${E2E_WORK:-/tmp/bookview-e2e}
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
mkdir -p "$E2E_WORK"
E2E_DIR=$(mktemp -d "$E2E_WORK/run.XXXXXX")
E2E_SOCKET="bv-$$-${RANDOM}"
E2E_CONF="$E2E_DIR/tmux.conf"
E2E_TARGET="e2e:0.0"
E2E_NAME=$(basename "$0" .sh)

cat >"$E2E_CONF" <<'CONF'
set -g default-terminal tmux-256color
set -g status off
set -g remain-on-exit on
set -g history-limit 2000
set -sg escape-time 10
CONF

e2e_tmux() { tmux -L "$E2E_SOCKET" -f "$E2E_CONF" "$@"; }

# Ends the pane and its server, so that the script can start another run.
e2e_stop() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  rm -f "$E2E_DIR/exit.code" "$E2E_DIR/stty.before" "$E2E_DIR/stty.after"
}

e2e_cleanup() {
  e2e_tmux kill-server >/dev/null 2>&1 || true
  if [ "${E2E_KEEP:-0}" != 1 ]; then rm -rf "$E2E_DIR"; fi
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL [$E2E_NAME]: $*" >&2
  if e2e_tmux has-session -t e2e 2>/dev/null; then
    echo "--- screen:" >&2
    e2e_tmux capture-pane -p -N -t "$E2E_TARGET" >&2 || true
  fi
  exit 1
}

command -v tmux >/dev/null || e2e_fail "tmux is not installed"

e2e_pass() { echo "PASS [$E2E_NAME]${1:+: $1}"; }

# A binary the test needs: missing or not executable fails the test loudly.
e2e_need_binary() {
  [ -n "${1:-}" ] || e2e_fail "no binary named (is the environment variable set?)"
  [ -x "$1" ] || e2e_fail "binary $1 does not exist or is not executable"
}

# Starts the command in a shell in the pane at 80x25 under C.UTF-8. The shell
# keeps the terminal's modes before and after, and the command's exit code.
# Extra environment for the command: E2E_ENV="NAME=value ..." before the call;
# another size of the pane: E2E_SIZE="60x20".
e2e_start() {
  local cmd="" arg
  for arg in "$@"; do cmd+=" $(printf '%q' "$arg")"; done
  cat >"$E2E_DIR/run.sh" <<RUN
cd $(printf '%q' "$E2E_DIR")
stty -g >stty.before
env ${E2E_ENV:-} $cmd
echo \$? >exit.code
stty -g >stty.after
printf '%s\n' '[e2e ended]'
exec sleep 100000
RUN
  local size=${E2E_SIZE:-80x25}
  e2e_tmux new-session -d -s e2e -x "${size%x*}" -y "${size#*x}" -e LANG=C.UTF-8 -e TERM=tmux-256color \
    "bash --norc --noprofile $(printf '%q' "$E2E_DIR/run.sh")"
}

# Sends tmux key names (C-Left, S-F1, M-c, BTab, PPage, NPage, DC, IC, Escape ...).
e2e_keys() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }

# Sends text literally.
e2e_type() { e2e_tmux send-keys -t "$E2E_TARGET" -l "$1"; }

# The screen as text, with trailing blanks (-N); e2e_capture_colours adds the
# colour escapes (-e).
e2e_capture() { e2e_tmux capture-pane -p -N -t "$E2E_TARGET"; }
e2e_capture_colours() { e2e_tmux capture-pane -p -e -N -t "$E2E_TARGET"; }

# Row n (1-based) of the screen.
e2e_row() { e2e_capture | sed -n "${1}p"; }

e2e_now_ms() { date +%s%3N; }

# The moment (e2e_now_ms) a timeout of so many seconds from now ends;
# fractions allowed.
e2e_deadline_ms() {
  echo $(($(e2e_now_ms) + $(awk -v t="$1" 'BEGIN { printf "%d", t * 1000 }')))
}

# The waits below fail after their timeout in seconds (fractions allowed).

# Waits until the screen holds the text (fixed string).
e2e_wait_for() {
  local text=$1 timeout=${2:-$E2E_TIMEOUT} deadline
  deadline=$(e2e_deadline_ms "$timeout")
  while [ "$(e2e_now_ms)" -le "$deadline" ]; do
    if e2e_capture | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  e2e_fail "timed out after ${timeout}s waiting for: $text"
}

# Waits until the screen no longer holds the text.
e2e_wait_gone() {
  local text=$1 timeout=${2:-$E2E_TIMEOUT} deadline
  deadline=$(e2e_deadline_ms "$timeout")
  while [ "$(e2e_now_ms)" -le "$deadline" ]; do
    if ! e2e_capture | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  e2e_fail "timed out after ${timeout}s waiting for the screen to lose: $text"
}

# Waits until the command has ended; then e2e_exit_code prints its code.
e2e_wait_exit() {
  local timeout=${1:-$E2E_TIMEOUT} deadline
  deadline=$(e2e_deadline_ms "$timeout")
  while [ "$(e2e_now_ms)" -le "$deadline" ]; do
    if [ -s "$E2E_DIR/exit.code" ] && [ -s "$E2E_DIR/stty.after" ]; then return 0; fi
    sleep 0.05
  done
  e2e_fail "the program did not end within ${timeout}s"
}
e2e_exit_code() { cat "$E2E_DIR/exit.code"; }
e2e_expect_code() {
  local code
  code=$(e2e_exit_code)
  [ "$code" = "$1" ] || e2e_fail "exit code $code, expected $1"
}

# The process id of the command running in the pane (the shell's child).
e2e_program_pid() {
  local shell
  shell=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_pid}')
  pgrep -P "$shell" | head -1
}

# After the end: the terminal is back as it was (same modes, normal screen,
# cursor shown, keypad in normal mode).
e2e_expect_terminal_restored() {
  e2e_wait_for "[e2e ended]"
  cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
    e2e_fail "terminal modes changed: $(cat "$E2E_DIR/stty.before") -> $(cat "$E2E_DIR/stty.after")"
  local flags
  flags=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')
  [ "$flags" = "0 1 0" ] || e2e_fail "terminal not given back (alternate, cursor, keypad: $flags)"
}

# Waits until row n equals the text (trailing blanks ignored): for screens
# that change after a resize, which the terminal presents a moment later.
e2e_wait_row() {
  local row=$1 text=$2 timeout=${3:-$E2E_TIMEOUT} deadline got
  deadline=$(e2e_deadline_ms "$timeout")
  while [ "$(e2e_now_ms)" -le "$deadline" ]; do
    got=$(e2e_row "$row" | sed 's/ *$//')
    [ "$got" = "$text" ] && return 0
    sleep 0.05
  done
  e2e_fail "row $row is '$got', expected '$text' (waited ${timeout}s)"
}

# Fails, saying why they should be, unless rows from..to hold only blanks.
e2e_expect_blank_rows() {
  local rest
  rest=$(e2e_capture | sed -n "${1},${2}p" | tr -d ' \n')
  [ -z "$rest" ] || e2e_fail "$3 (rows $1..$2 hold: $rest)"
}

# Fails unless row n equals the text (trailing blanks ignored) within a
# moment: a screen is presented in pieces that tmux may take in one by one.
e2e_expect_row() {
  e2e_wait_row "$1" "$2" 3
}

# The default book's "Running programs" section from its menu: its first
# entry (date) run, up to the message that waits for a key. E2E_PAGE holds
# the page as it was before, with its colours.
E2E_RETURN="Press any key to return to text viewer"
e2e_run_date_entry() {
  e2e_wait_for "Running programs"
  e2e_keys End Enter
  e2e_wait_for "Show today's date"
  sleep 0.3
  E2E_PAGE=$(e2e_capture_colours)
  e2e_keys x
  e2e_wait_for "Select program to execute with arrow keys"
  e2e_keys Enter
  e2e_wait_for "$E2E_RETURN"
  e2e_expect_row 1 "Executing DATE"
}

# A key after the child: the page comes back exactly as E2E_PAGE held it.
e2e_expect_page_back() {
  e2e_keys Space
  e2e_wait_gone "$E2E_RETURN"
  e2e_wait_until "the page to come back as it was${1:-}" e2e_screen_is "$E2E_PAGE"
}

# A temporary folder as drive C: (E2E_DRIVE, $E2E_DIR/c) whose BIN folder
# holds links to the host's tools that are named (none: an empty BIN).
e2e_drive_with_tools() {
  E2E_DRIVE="$E2E_DIR/c"
  mkdir -p "$E2E_DRIVE/bin"
  local tool
  for tool in "$@"; do ln -s "$(type -P "$tool")" "$E2E_DRIVE/bin/$tool"; done
}

# A bookview of its own, $E2E_DIR/book-NAME, whose book (titled as given,
# with no output) is the one program entry "Run NAME" of the program NAME.
e2e_program_book() {
  printf '%s\n' ".title $2" ".output none" "[X:$1]Run $1" >"$E2E_DIR/$1.book"
  "$BOOKMAKE" "$E2E_DIR/$1.book" "$BOOKVIEW" "$E2E_DIR/book-$1" || e2e_fail "bookmake could not write the book"
}

# P on a book that offers printing: the Epson printer, the whole book, page
# length 66, no pause, no alternative line drawing characters; the print
# starts with the last Enter.
e2e_print_whole_book() {
  e2e_keys p
  e2e_wait_for "<H>ewlett Packard laser compatible or <E>pson dot matrix compatible ? E"
  e2e_keys e
  e2e_wait_for "<W>hole manuscript, <S>ection only, or s<C>reen only ? (or Esc) S"
  e2e_keys w
  e2e_wait_for "Printing page length: 66"
  e2e_keys Enter
  e2e_wait_for "Pause after each page ? (Y/N) N"
  e2e_keys Enter
  e2e_wait_for "Use alternative line drawing characters ? (Y/N) N"
  e2e_keys Enter
}

# T on a book that offers sending to a file, the range answered with the
# key given (w, s or c), up to the prompt for the file's name.
e2e_send_to_file_prompt() {
  e2e_keys t
  e2e_wait_for "<W>hole manuscript, <S>ection only, or s<C>reen only ? (or Esc) S"
  e2e_keys "$1"
  e2e_wait_for "Filename to send to:"
}

# Waits until the file got has the size of the file want (or more), then
# compares the two: for a stream that a run writes piece by piece. A timeout
# in seconds other than E2E_TIMEOUT may come third.
e2e_wait_same() {
  local got=$1 want=$2 size deadline
  size=$(stat -c %s "$want")
  deadline=$(e2e_deadline_ms "${3:-$E2E_TIMEOUT}")
  while [ "$(e2e_now_ms)" -le "$deadline" ]; do
    [ -f "$got" ] && [ "$(stat -c %s "$got")" -ge "$size" ] && break
    sleep 0.05
  done
  cmp "$got" "$want" >&2 || e2e_fail "$(basename "$got") differs from the expected stream $(basename "$want")"
}

# Waits until the command succeeds (a file written, a process gone ...);
# fails after the timeout, naming what it waited for.
e2e_wait_until() {
  local what=$1 deadline
  shift
  deadline=$(e2e_deadline_ms "$E2E_TIMEOUT")
  while [ "$(e2e_now_ms)" -le "$deadline" ]; do
    "$@" && return 0
    sleep 0.05
  done
  e2e_fail "timed out after ${E2E_TIMEOUT}s waiting for $what"
}

# The screen with its colours is the one given (an e2e_capture_colours of
# before), for e2e_wait_until: a screen is presented in pieces that tmux
# may take in one by one.
e2e_screen_is() { [ "$(e2e_capture_colours)" = "$1" ]; }

# The process has ended (for e2e_wait_until).
e2e_not_running() { ! kill -0 "$1" 2>/dev/null; }

# After a child's return message: a key brings the page back, then Q ends
# bookview with exit code 0 and the terminal given back.
e2e_return_and_quit() {
  e2e_keys Enter
  e2e_wait_gone "$E2E_RETURN"
  e2e_keys q
  e2e_wait_exit
  e2e_expect_code 0
  e2e_expect_terminal_restored
}

# An interactive bash with job control in the pane instead of a command, for
# tests that stop and continue jobs (Ctrl-Z, fg): no startup files but its
# own (the prompt "e2e$ ", no history file), the test's folder as its
# directory. Command lines are typed into it with e2e_shell_line.
E2E_PROMPT='e2e$ '
e2e_start_shell() {
  local size=${E2E_SIZE:-80x25}
  printf 'PS1=%q\nunset HISTFILE\n' "$E2E_PROMPT" >"$E2E_DIR/shellrc"
  e2e_tmux new-session -d -s e2e -x "${size%x*}" -y "${size#*x}" -c "$E2E_DIR" \
    -e LANG=C.UTF-8 -e TERM=tmux-256color \
    "bash --noprofile --rcfile $(printf '%q' "$E2E_DIR/shellrc") -i"
  e2e_wait_for "$E2E_PROMPT"
}
e2e_shell_line() {
  e2e_type "$1"
  e2e_keys Enter
}
