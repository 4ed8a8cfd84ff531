# A working directory deeper than a DOS current directory can be, in the
# real binary in tmux: bookview starts in a folder 90 characters below the
# root of drive C:, whose BIN folder is on PATH. T sends the book to a
# relative name, which lands in that folder and nowhere else; a program
# entry found along PATH runs in that folder and, with no EMS, finds the
# viewer's swap file there and not in C:\; nothing is left behind.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"

e2e_drive_with_tools
drive=$(cd "$E2E_DRIVE" && pwd -P) # as the host's working directory names it
rel=library/collections/2026/classics/english/nineteenth-century/novels
rel+=/$(printf 'x%.0s' $(seq 1 $((90 - ${#rel} - 1))))
[ ${#rel} = 90 ] || e2e_fail "the deep folder is ${#rel} characters below C:, not 90"
deep="$drive/$rel"
mkdir -p "$deep"

log="$E2E_DIR/where.log"
cat >"$drive/bin/where" <<SH
#!/bin/sh
# The working directory this program finds, and where the viewer's swap file lies.
pwd -P
{
  echo "cwd=\$(pwd -P)"
  if ls -A | grep -qi '^rlswap'; then echo "swap in cwd"; fi
  if ls -A $(printf '%q' "$drive") | grep -qi '^rlswap'; then echo "swap in C:"; fi
} >$(printf '%q' "$log")
SH
chmod +x "$drive/bin/where"

src="$E2E_DIR/deep.book"
cat >"$src" <<'BOOK'
.title Deep folder
Where am I?
[X:where]Print the working directory
BOOK
book="$E2E_DIR/bookview"
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"

E2E_ENV="BOOKVIEW_DRIVE_C=$drive BOOKVIEW_EMS_KB=0 PATH=$drive/bin:/usr/bin:/bin"
e2e_start bash -c 'cd "$0" && exec "$@"' "$deep" "$book"
e2e_wait_for "<P>rint, <T>o file,"

# --- T to a relative name: the file is in the deep folder, and only there.
e2e_send_to_file_prompt w
e2e_type "notes.txt"
e2e_keys Enter
printf '\r\n\r\nWhere am I?\r\n[X:where]Print the working directory\r\n' >"$E2E_DIR/expected.txt"
deadline=$(e2e_deadline_ms "$E2E_TIMEOUT")
until cmp -s "$deep/notes.txt" "$E2E_DIR/expected.txt"; do
  [ "$(e2e_now_ms)" -le "$deadline" ] ||
    e2e_fail "no notes.txt in the deep folder; found: $(find "$E2E_DIR" -iname notes.txt)"
  sleep 0.05
done
found=$(find "$E2E_DIR" -iname 'notes.txt')
[ "$found" = "$deep/notes.txt" ] || e2e_fail "notes.txt lies elsewhere too: $found"
e2e_wait_for "<P>rint, <T>o file,"

# --- X: the program runs in the deep folder, the swap file beside it.
e2e_keys x
e2e_wait_for "$E2E_RETURN"
e2e_expect_row 1 "Executing WHERE"
e2e_tmux capture-pane -p -J -t "$E2E_TARGET" | sed "s/ *$//" | grep -qxF -- "$deep" ||
  e2e_fail "the program did not print the deep folder $deep"
[ "$(cat "$log")" = "$(printf 'cwd=%s\nswap in cwd' "$deep")" ] ||
  e2e_fail "the program's working directory and swap file: $(cat "$log")"
e2e_return_and_quit
left=$(find "$E2E_DIR" -iname 'rlswap*')
[ -z "$left" ] || e2e_fail "swap file left behind: $left"
e2e_pass "T, the program's folder and the swap file follow a folder 90 characters deep"
