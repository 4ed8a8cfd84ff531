# Program entries in the real binary in tmux, with a temporary folder as
# drive C: whose BIN folder is the PATH: X on the default book's "Running
# programs" section runs its program, whose output stays under the return
# message until a key brings the page back as it was; the child finds the
# terminal in line mode with echo; a missing program's message; and the
# terminal given back as it was when bookview ends; the user's Alt keys while
# a child runs.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"

e2e_drive_with_tools date echo
drive=$E2E_DRIVE
cat >"$drive/bin/modes" <<'SH'
#!/bin/sh
# The terminal's line mode and echo as the child finds them.
for flag in $(stty -a); do
  case $flag in icanon | -icanon | echo | -echo) printf '%s ' "$flag" ;; esac
done
echo
SH
chmod +x "$drive/bin/modes"
E2E_ENV="BOOKVIEW_DRIVE_C=$drive PATH=$drive/bin:/usr/bin:/bin"

# The default book: the section menu, its last entry, then X and Enter for
# the first of the section's two entries (date).
e2e_start "$BOOKVIEW"
e2e_run_date_entry
year=$(date +%Y)
e2e_row 2 | grep -q "$year" || e2e_fail "the date's output is not under the message: $(e2e_row 2)"
e2e_expect_row 24 "$(printf "%21s" "")$E2E_RETURN"
e2e_expect_page_back
e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_stop

# A book of its own: the child's terminal modes, then a missing program.
src="$E2E_DIR/programs.book"
cat >"$src" <<'BOOK'
.title Program test
.output none
Two programs:
[X:modes]Show the terminal's modes
[X:nosuch -a]Run a missing program
BOOK
book="$E2E_DIR/bookview"
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"
e2e_start "$book"
e2e_wait_for "Run a missing program"
e2e_keys x
e2e_wait_for "Select program to execute"
e2e_keys Enter
e2e_wait_for "$E2E_RETURN"
e2e_expect_row 1 "Executing MODES"
e2e_expect_row 2 "icanon echo"
e2e_keys Enter
e2e_wait_gone "$E2E_RETURN"
e2e_wait_for "Run a missing program"
e2e_keys x
e2e_wait_for "Select program to execute"
e2e_keys Down Enter
e2e_wait_for "NOSUCH not found.  Press any key."
e2e_expect_row 10 "$(printf "%23s" "")NOSUCH not found.  Press any key."
e2e_keys Escape
e2e_wait_gone "not found"
e2e_wait_for "Run a missing program"
e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_stop

# The user's Alt keys while a child runs: bookview gives xterm's mode 1036
# back before the child and asks for it again when the child has ended. The
# bytes sent to the terminal are caught by tmux from the program's start.
cat >"$drive/bin/marker" <<'SH'
#!/bin/sh
echo child-runs-now
SH
chmod +x "$drive/bin/marker"
cat >"$src" <<'BOOK'
.title Alt keys
.output none
[X:marker]Mark the child's output
BOOK
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"
e2e_start bash -c 'while [ ! -e go ]; do sleep 0.02; done; exec "$0" "$@"' "$book"
e2e_tmux pipe-pane -O -t "$E2E_TARGET" "cat >$(printf '%q' "$E2E_DIR/sent")"
touch "$E2E_DIR/go"
e2e_wait_for "Mark the child's output"
e2e_keys x
e2e_wait_for "$E2E_RETURN"
e2e_keys Enter
e2e_wait_gone "$E2E_RETURN"
e2e_keys q
e2e_wait_exit
sleep 0.2 # tmux hands on what the pane sent
sent=$(cat -v "$E2E_DIR/sent")
offset() { grep -ob -F -- "$1" <<<"$sent" | sed -n "${2}p" | cut -d: -f1; }
child=$(offset "child-runs-now" 1)
given_back=$(offset "^[[?1036r" 1)
asked_again=$(offset "^[[?1036h" 2)
[ -n "$child" ] || e2e_fail "the child's output was not sent to the terminal"
[ -n "$given_back" ] && [ "$given_back" -lt "$child" ] ||
  e2e_fail "mode 1036 not given back before the child ran"
[ -n "$asked_again" ] && [ "$asked_again" -gt "$child" ] ||
  e2e_fail "mode 1036 not asked for again after the child"
e2e_pass
