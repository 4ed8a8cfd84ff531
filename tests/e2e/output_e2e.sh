# Sending to a file and printing in the real binary in tmux, with drive C:
# and the printer (BOOKVIEW_PRINTER) in the test's folder: T writes the whole
# book to a file and P prints it on the Epson printer, each compared byte for
# byte with the stream expected; a second print appends to the first; a
# printer that takes no bytes (/dev/full) ends the print with "Printer not
# ready"; with no printer at all the message comes at once.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"

# The longest line bookmake takes with the margin of 2 (255 columns in all).
long=$(printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZ%.0s' $(seq 1 10) | cut -c1-253)
src="$E2E_DIR/output.book"
{
  cat <<'BOOK'
.title Output e2e
.margin 2
Front matter with the nation
-C-Shown on the screen only
.section One
A \bbold\B and \iitalic\I and \uunder\U word
Tab\there
Form\ffeed
Tilde~inside~text
[X-P:echo hi]Run me
.runs $1E '=' 5 $70 'A' 3
.chars '*' 4 7 2
\xC4\xCD\xB3\xBA\xC9\xBB\xC8\xBC\xC1\xC2
-C-Screen only again
.section Two
Second section line
BOOK
  echo "$long"
  echo ""
  echo "Last line"
} >"$src"
book="$E2E_DIR/bookview"
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"

expected_file() {
  printf '\r\n\r\n'
  printf '  Front matter with the nation\r\n'
  printf '  \r\n'
  printf '  A <bold> and <italic> and <under> word\r\n'
  printf '  Tab        here\r\n'
  printf '  Form feed\r\n'
  printf '  Tildeinsidetext\r\n'
  printf '  [X-P:echo hi]Run me\r\n'
  printf '  =====AAA\r\n'
  printf '  ****  \r\n'
  printf '  \xC4\xCD\xB3\xBA\xC9\xBB\xC8\xBC\xC1\xC2\r\n'
  printf '  \r\n'
  printf '  Second section line\r\n'
  printf '  %s\r\n' "${long:0:253}"
  printf '  \r\n'
  printf '  Last line\r\n'
}
header() { printf "%$((73 - ${#1}))s%s.\r\n\r\n\r\n\r\n\r\n\r\n" '' "$1"; }
expected_print() {
  printf '\x1bCB'
  header 1
  printf '  Front matter with the nation\r\n'
  printf '  \r\n'
  printf '  A \x1bEbold\x1bF and \x1b4italic\x1b5 and \x1b-\x01under\x1b-\x00 word\r\n'
  printf '  Tab        here\r\n'
  printf '  Form\f'
  header 2
  printf 'feed\r\n'
  printf '  Tilde\f'
  header 3
  printf 'insidetext\r\n'
  printf '  [X-P:echo hi]Run me\r\n'
  printf '  =====AAA\r\n'
  printf '  ****  \r\n'
  printf '  \xC4\xCD\xB3\xBA\xC9\xBB\xC8\xBC\xC1\xC2\r\n'
  printf '  \f'
  header 4
  printf '\r\n'
  printf '  Second section line\r\n'
  printf '  %s\r\n' "${long:0:253}"
  printf '  \r\n'
  printf '  Last line\r\n'
  for _ in $(seq 1 55); do printf '\r\n'; done
}
expected_file >"$E2E_DIR/expected.txt"
expected_print >"$E2E_DIR/expected.prn"

# Q, the end with exit code 0, and the pane gone.
quit_book() {
  e2e_keys q
  e2e_wait_exit
  e2e_expect_code 0
  e2e_stop
}

# Starts the book with LPT1 on the target given (none when empty), past its
# section menu to the page.
start_book() {
  if [ -n "$1" ]; then
    E2E_ENV="BOOKVIEW_DRIVE_C=$E2E_DIR BOOKVIEW_PRINTER=$1" e2e_start "$book"
  else
    E2E_ENV="BOOKVIEW_DRIVE_C=$E2E_DIR" e2e_start env -u BOOKVIEW_PRINTER "$book"
  fi
  e2e_wait_for "Select with arrow keys"
  e2e_keys Escape
  e2e_wait_for "<P>rint, <T>o file,"
}

start_book "$E2E_DIR/printer.out"

# --- T: the whole book to out.txt in the current directory.
e2e_send_to_file_prompt w
e2e_type "out.txt"
e2e_keys Enter
e2e_wait_same "$E2E_DIR/out.txt" "$E2E_DIR/expected.txt"
e2e_wait_for "<P>rint, <T>o file,"

# --- P: the whole book on the Epson printer; a second print is appended.
e2e_print_whole_book
e2e_wait_same "$E2E_DIR/printer.out" "$E2E_DIR/expected.prn"
e2e_wait_for "<P>rint, <T>o file,"
cat "$E2E_DIR/expected.prn" "$E2E_DIR/expected.prn" >"$E2E_DIR/expected-twice.prn"
e2e_print_whole_book
e2e_wait_same "$E2E_DIR/printer.out" "$E2E_DIR/expected-twice.prn"
e2e_wait_for "<P>rint, <T>o file,"
quit_book

# --- A printer that takes no bytes: the first write fails, the print ends.
start_book /dev/full
e2e_print_whole_book
e2e_wait_for "  Printer not ready.  Press Esc.  "
e2e_keys Escape
e2e_wait_gone "Printer not ready"
quit_book

# --- No printer: the message comes at once, before any question.
start_book ""
e2e_keys p
e2e_wait_for "  Printer not ready.  Press Esc.  "
e2e_keys Escape
e2e_wait_gone "Printer not ready"
quit_book
e2e_pass "T and P streams byte for byte, appended prints, a full printer, no printer"
