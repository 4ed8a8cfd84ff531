# The terminal handed to a host child and taken back, in the real binary in
# tmux with real children: after less (which leaves the alternate screen)
# and after a child that leaves the alternate screen, insert or origin mode,
# autowrap off, mouse reporting, a scroll region, another character set,
# the keypad in normal mode or bracketed paste on, the viewer is back on its
# own alternate screen in the modes it draws with, the page after Down Down
# PgDn Up is the page it was, and after Q the shell's screen and modes are
# as they were. A child's output stays under the return message, also
# across a resize while the message waits. With standard output redirected,
# the file holds only what DOS handle 1 wrote and the terminal gets the
# hand-over bytes.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"
command -v less >/dev/null || e2e_fail "less is not installed"

e2e_drive_with_tools
drive=$E2E_DRIVE
# The child: whatever the test wrote into child.sh for the case.
cat >"$drive/bin/child" <<SH
#!/bin/sh
. $(printf '%q' "$drive/child.sh")
SH
chmod +x "$drive/bin/child"
child_does() { printf '%s\n' "$1" >"$drive/child.sh"; }
for i in $(seq 1 60); do echo "notes-line-$i"; done >"$drive/notes.txt"
E2E_ENV="BOOKVIEW_DRIVE_C=$drive PATH=$drive/bin:/usr/bin:/bin LESS= LESSHISTFILE=-"

src="$E2E_DIR/child.book"
{
  printf '%s\n' ".title Child terminal" ".output file" "[X:child]Run the child"
  for i in $(seq 2 80); do printf 'Line %02d of the book, with words to fill the row\n' "$i"; done
} >"$src"
book="$E2E_DIR/bookview"
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"

# The pane's modes as tmux keeps them.
flags() {
  e2e_tmux display-message -p -t "$E2E_TARGET" \
    'alt=#{alternate_on} ins=#{insert_flag} origin=#{origin_flag} wrap=#{wrap_flag} mouse=#{mouse_any_flag}#{mouse_sgr_flag} keypad=#{keypad_flag}#{keypad_cursor_flag} region=#{scroll_region_upper},#{scroll_region_lower}'
}
DRAWING="alt=1 ins=0 origin=0 wrap=1 mouse=00 keypad=11 region=0,24"
SHELL_MODES="alt=0 ins=0 origin=0 wrap=1 mouse=00 keypad=00 region=0,24"
expect_flags() {
  local got
  got=$(flags)
  [ "$got" = "$1" ] || e2e_fail "$2: the terminal is in '$got', expected '$1'"
}

# Row n holds the text, or no longer does (the size notice, whatever its words).
row_holds() { e2e_row "$1" | grep -qF -- "$2"; }
row_lacks() { ! row_holds "$@"; }

# X runs the child from the top of the book, up to the return message; with
# a text and a key, the key goes to the child once it shows the text.
run_child() {
  e2e_keys Home
  e2e_wait_for "Line 02 of the book"
  e2e_keys x
  if [ $# -eq 2 ]; then
    e2e_wait_for "$1"
    e2e_keys "$2"
  fi
  e2e_wait_for "$E2E_RETURN"
}

# A key after the child, then Down Down PgDn Up: the page must be the one
# that these keys gave before any child ran.
expect_page_after_keys() {
  e2e_keys Enter
  e2e_wait_gone "$E2E_RETURN"
  e2e_wait_for "Line 02 of the book"
  e2e_keys Down Down NPage Up
  e2e_wait_until "the page after a child that $1 to be the one before" e2e_screen_is "$page"
}

# The shell's screen holds a line of its own before bookview starts; after
# the end the shell reads a pasted line, to show whether bracketed paste is
# still on.
e2e_start bash -c 'echo "shell-screen-mark"; "$0"; echo "ready-for-paste"; IFS= read -r line; printf "%s" "$line" >pasted.txt' "$book"
e2e_wait_for "Line 02 of the book"
e2e_keys Down Down NPage Up
# The page after the last key (Up: line 25 on row 3, no longer on row 2),
# down to its bottom bar, the last row drawn.
e2e_wait_row 3 "Line 25 of the book, with words to fill the row"
e2e_wait_for " L:   46 "
page=$(e2e_capture_colours)
expect_flags "$DRAWING" "before any child"

# less leaves the alternate screen when it ends (rmcup); the return message
# must come on the viewer's screen, not on the shell's.
child_does 'exec less notes.txt'
run_child "notes-line-1" q
expect_flags "$DRAWING" "after less"
e2e_capture | grep -qF "shell-screen-mark" && e2e_fail "the return message is on the shell's screen after less"
expect_page_after_keys "was less"

# A child whose output stays: it is under the message, also after the
# terminal was made smaller and large again while the message waits.
child_does 'echo "child-output-line"'
run_child
e2e_expect_row 2 "child-output-line"
e2e_tmux resize-window -t e2e -x 80 -y 10
e2e_wait_until "the size notice on row 10" row_holds 10 25
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_until "the size notice to go from row 10" row_lacks 10 25
e2e_wait_for "$E2E_RETURN"
e2e_expect_row 1 "Executing CHILD"
e2e_expect_row 2 "child-output-line"
expect_page_after_keys "wrote a line"

# Children that leave a mode set or the alternate screen, one by one.
while IFS='|' read -r what bytes; do
  child_does "printf '$bytes'"
  run_child
  expect_flags "$DRAWING" "after a child that $what"
  expect_page_after_keys "$what"
done <<'CASES'
left the alternate screen (rmcup)|\033[?1049l
left the alternate screen (47)|\033[?47l
entered the alternate screen again|\033[?1049h
set insert mode|\033[4h
set origin mode|\033[?6h
set a scroll region and origin mode|\033[5;10r\033[?6h
set autowrap off|\033[?7l
set mouse reporting|\033[?1000h\033[?1002h\033[?1003h\033[?1006h
chose the line-drawing set for G0|\033(0
shifted out to G1|\016
set the keypad and cursor keys to normal|\033[?1l\033>
set bracketed paste and mouse reporting|\033[?2004h\033[?1000h
CASES

# Q: the shell's screen as it was (its line, no page in it or its history),
# the shell's modes, bracketed paste off.
e2e_keys q
e2e_wait_for "ready-for-paste"
expect_flags "$SHELL_MODES" "after Q"
[ "$(e2e_row 1)" = "shell-screen-mark" ] || e2e_fail "the shell's screen lost its first line: $(e2e_row 1)"
e2e_tmux capture-pane -p -S - -t "$E2E_TARGET" | grep -qF "Line 02 of the book" &&
  e2e_fail "the viewer's page stayed on the shell's screen or in its history"
e2e_tmux set-buffer -b e2e "pasted-line"
e2e_tmux paste-buffer -p -b e2e -t "$E2E_TARGET"
e2e_keys Enter
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
[ "$(cat "$E2E_DIR/pasted.txt")" = "pasted-line" ] ||
  e2e_fail "bracketed paste outlived the program: the shell read $(cat -v "$E2E_DIR/pasted.txt")"
e2e_stop

# Standard output redirected: T to standard output (an empty name), the
# child, T again. The file holds the two texts, the line naming the program
# and the child's output, and nothing else; the terminal got its modes back.
child_does 'echo "hello world"'
e2e_start bash -c 'exec "$0" >out.txt' "$book"
e2e_wait_for "Line 02 of the book"
send_to_standard_output() {
  e2e_send_to_file_prompt c
  e2e_keys Enter
  e2e_wait_for "File already exists, Overwrite? (Y/N) Y"
  e2e_keys Enter
  e2e_wait_gone "Overwrite?"
}
send_to_standard_output
e2e_keys x
e2e_wait_for "$E2E_RETURN"
expect_flags "$DRAWING" "after a child with standard output redirected"
e2e_keys Enter
e2e_wait_gone "$E2E_RETURN"
send_to_standard_output
e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
{
  screen_text() {
    printf '\r\n\r\n[X:child]Run the child\r\n'
    for i in $(seq 2 23); do printf 'Line %02d of the book, with words to fill the row\r\n' "$i"; done
  }
  screen_text
  printf 'Executing CHILD\r\nhello world\n'
  screen_text
} >"$E2E_DIR/expected.txt"
cmp "$E2E_DIR/out.txt" "$E2E_DIR/expected.txt" >&2 ||
  e2e_fail "standard output holds other bytes: $(cat -v "$E2E_DIR/out.txt" | grep -v '^Line' | tr '\n' '|')"
e2e_pass
