# The terminal front end gives the host terminal back as it found it at every
# end: the normal end, the end with a console message (which stays readable),
# Ctrl-Break by SIGINT or SIGQUIT (exit code 255, also during long work),
# SIGTERM, SIGHUP and the other terminating signals (ended by the signal),
# and a crash (also by stack overflow).
. "$(dirname "$0")/lib.sh"
PROBE=${TERMINAL_PROBE:-$(dirname "${BOOKVIEW:-/nonexistent/x}")/front/terminal/terminal_probe}
e2e_need_binary "$PROBE"

start_probe() {
  e2e_stop
  e2e_start "$PROBE"
  e2e_wait_for "terminal probe"
}

# Ends the run and checks the exit code and the terminal.
expect_end() {
  e2e_wait_exit
  e2e_expect_code "$1"
  e2e_expect_terminal_restored
}

# The normal end: the program's screen is gone, the shell's screen is back.
start_probe
e2e_keys q
expect_end 0
e2e_capture | grep -qF "terminal probe" && e2e_fail "the program's screen stayed after the end"
e2e_wait_for "probe exit handler ran"

# The end with a message: it stays readable on the normal screen.
start_probe
e2e_keys v
expect_end 0
e2e_wait_for "Valid colours 0..18"
e2e_capture | grep -qF "terminal probe" && e2e_fail "the program's screen stayed after the end"

# Standard output redirected: the screen still goes to the terminal, what
# the program writes to DOS handle 1 goes to the file.
e2e_stop
e2e_start bash -c "$(printf '%q' "$PROBE") >$(printf '%q' "$E2E_DIR/stdout.txt")"
e2e_wait_for "terminal probe"
e2e_keys v
expect_end 0
e2e_wait_for "Valid colours 0..18"
e2e_capture | grep -qF "probe exit handler ran" && e2e_fail "standard output shown on the terminal"
[ "$(cat "$E2E_DIR/stdout.txt")" = $'probe exit handler ran\r' ] ||
  e2e_fail "standard output file holds: $(cat -v "$E2E_DIR/stdout.txt")"

# Ctrl-Break while the program waits for a key, by SIGINT and by SIGQUIT.
for sig in INT QUIT; do
  start_probe
  kill -s "$sig" "$(e2e_program_pid)"
  expect_end 255
  e2e_wait_for "^C"
  e2e_wait_for "probe exit handler ran"
done

# Ctrl-Break during long work that only polls the keyboard.
start_probe
e2e_keys w
e2e_wait_for "work "
kill -s INT "$(e2e_program_pid)"
expect_end 255
e2e_wait_for "^C"

# Termination, hang-up, a broken pipe and the other signals that terminate:
# the terminal back, the process ended by the signal.
for case in "TERM 143" "HUP 129" "PIPE 141" "USR1 138" "ALRM 142"; do
  set -- $case
  start_probe
  kill -s "$1" "$(e2e_program_pid)"
  expect_end "$2"
done

# A crash: the terminal back, the crash reported as such (SIGSEGV).
start_probe
e2e_keys k
expect_end 139

# A crash by stack overflow: the handler still runs, on its own stack.
start_probe
e2e_keys o
e2e_wait_exit 30
e2e_expect_code 139
e2e_expect_terminal_restored

e2e_pass
