# Keys that the terminal delivers faster than the program takes them, in
# tmux: a paste of 60 characters in one write reaches the terminal probe
# whole and in order, though the BIOS buffer holds 15 keys; a pasted file
# name reaches the viewer's prompt whole (as far as its 37-character field
# goes); keys typed while a host child runs are the child's.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"
PROBE=${TERMINAL_PROBE:-$(dirname "$BOOKVIEW")/front/terminal/terminal_probe}
e2e_need_binary "$PROBE"

# Pastes the text in one write, as a terminal does.
paste_text() {
  e2e_tmux set-buffer -b e2e "$1"
  e2e_tmux paste-buffer -b e2e -t "$E2E_TARGET"
}

# The probe shows the key word of the last key it read and how many it read.
digits=$(printf '0123456789%.0s' 1 2 3 4 5 6)
e2e_start "$PROBE"
e2e_wait_for "terminal probe"
paste_text "$digits"
e2e_wait_for "key 0A39 #60"
sleep 0.3
e2e_row 21 | grep -qF "key 0A39 #60" || e2e_fail "more keys than pasted: $(e2e_row 21)"
e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_stop

e2e_drive_with_tools
drive=$E2E_DRIVE
cat >"$drive/bin/reader" <<SH
#!/bin/sh
echo "reader waits"
head -n 1 >$(printf '%q' "$E2E_DIR/read.txt")
SH
chmod +x "$drive/bin/reader"
src="$E2E_DIR/paste.book"
printf '%s\n' ".title Paste" ".output file" "[X:reader]Run the reader" >"$src"
book="$E2E_DIR/bookview"
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"
E2E_ENV="BOOKVIEW_DRIVE_C=$drive PATH=$drive/bin:/usr/bin:/bin" e2e_start "$book"
e2e_wait_for "Run the reader"

# A name of 60 characters pasted at the prompt: its first 37 make the name.
name=$(printf 'pasted-name-%.0s' 1 2 3 4 5)
e2e_send_to_file_prompt c
paste_text "$name"
e2e_wait_for "Filename to send to: ${name:0:37}"
e2e_keys Enter
e2e_wait_until "a file of the pasted name" test -s "$drive/${name:0:37}"
e2e_wait_for "Run the reader"

# Typed while the child reads: the child's line.
e2e_keys x
e2e_wait_for "reader waits"
e2e_type "typed-for-the-child"
e2e_keys Enter
e2e_wait_for "$E2E_RETURN"
[ "$(cat "$E2E_DIR/read.txt")" = "typed-for-the-child" ] ||
  e2e_fail "the child read: $(cat -v "$E2E_DIR/read.txt")"
e2e_return_and_quit
e2e_pass
