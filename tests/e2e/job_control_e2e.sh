# bookview and its host child as one job of an interactive shell, in the real
# binary in tmux: Ctrl-Z while a child runs and then fg give the child back
# the shell's terminal modes (stty -a inside the child); a stop while the
# viewer reads keys and fg repaint its page; a child that stops itself
# stops bookview's job, so that the shell takes over, and fg continues it;
# without job control (no shell to continue the job) such a child goes on
# at once instead of hanging the viewer.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"

e2e_drive_with_tools
drive=$E2E_DRIVE
cat >"$drive/bin/waiter" <<SH
#!/bin/sh
# Waits for the test, then writes the terminal's modes as it has them.
echo "child waits"
while [ ! -e $(printf '%q' "$E2E_DIR/go") ]; do sleep 0.05; done
stty -a >$(printf '%q' "$E2E_DIR/stty.child")
SH
cat >"$drive/bin/stopper" <<'SH'
#!/bin/sh
echo "child stops itself"
kill -STOP $$
echo "child continued"
SH
chmod +x "$drive/bin/waiter" "$drive/bin/stopper"
e2e_program_book waiter "Job control"
e2e_program_book stopper "Job control"
settings="BOOKVIEW_DRIVE_C=$drive PATH=$drive/bin:/usr/bin:/bin"

# Waits until the shell took the terminal back from a stopped bookview.
expect_stopped() {
  e2e_wait_for "Stopped"
  e2e_wait_for "$E2E_PROMPT"
}

# Runs a book in the shell, as a job of its own; viewer is its process id.
run_in_shell() {
  e2e_shell_line "env $settings ./book-$1"
  e2e_wait_for "Run $1"
  viewer=$(e2e_program_pid)
}
# After Q: once bookview has gone, the shell tells its exit code.
expect_ended() {
  e2e_wait_until "bookview to end" e2e_not_running "$viewer"
  rm -f "$E2E_DIR/ended"
  e2e_shell_line "echo \$? >ended"
  e2e_wait_until "the shell to tell the exit code" test -s "$E2E_DIR/ended"
  [ "$(cat "$E2E_DIR/ended")" = 0 ] || e2e_fail "bookview ended with exit code $(cat "$E2E_DIR/ended")"
}

e2e_start_shell
e2e_shell_line "stty -a >stty.shell; clear"
e2e_wait_gone "stty.shell"

# Ctrl-Z while the child runs, then fg: the child has the shell's modes.
run_in_shell waiter
e2e_keys x
e2e_wait_for "child waits"
e2e_keys C-z
expect_stopped
e2e_shell_line "fg"
touch "$E2E_DIR/go"
e2e_wait_for "$E2E_RETURN"
diff "$E2E_DIR/stty.shell" "$E2E_DIR/stty.child" >&2 ||
  e2e_fail "the child ran on with other terminal modes than the shell's after Ctrl-Z and fg"
e2e_keys Enter
e2e_wait_gone "$E2E_RETURN"
e2e_wait_for "Run waiter"

# A stop while the viewer reads keys (where Ctrl-Z is a key, as the PC has
# it), then fg: the page comes back.
sleep 0.3
page=$(e2e_capture_colours)
kill -s TSTP "$viewer"
expect_stopped
e2e_shell_line "fg"
e2e_wait_until "the page to be repainted after Ctrl-Z and fg" e2e_screen_is "$page"
e2e_keys q
expect_ended

# A child that stops itself: the shell takes over, fg continues the child.
run_in_shell stopper
e2e_keys x
e2e_wait_for "child stops itself"
expect_stopped
e2e_shell_line "fg"
e2e_wait_for "child continued"
e2e_wait_for "$E2E_RETURN"
e2e_keys Enter
e2e_wait_gone "$E2E_RETURN"
e2e_wait_for "Run stopper"
e2e_keys q
expect_ended

# Ctrl-Z while the child runs, then kill %1: bookview and its child end,
# and the terminal is given back to the shell.
rm -f "$E2E_DIR/go"
run_in_shell waiter
e2e_keys x
e2e_wait_for "child waits"
child=$(pgrep -P "$viewer" | head -1)
e2e_keys C-z
expect_stopped
e2e_shell_line "kill %1"
e2e_wait_until "bookview to end after kill %1" e2e_not_running "$viewer"
e2e_wait_until "the child to end after kill %1" e2e_not_running "$child"
[ "$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{alternate_on}')" = 0 ] ||
  e2e_fail "the killed job left the terminal on the alternate screen"
e2e_stop

# The same child without job control: it goes on at once.
E2E_ENV=$settings e2e_start "$E2E_DIR/book-stopper"
e2e_wait_for "Run stopper"
e2e_keys x
e2e_wait_for "child continued"
e2e_wait_for "$E2E_RETURN"
e2e_return_and_quit
e2e_pass
