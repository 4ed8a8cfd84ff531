# Files and the printer on a hostile host, in the real binary in tmux with
# drive C: in the test's folder: T to a FIFO or to a name that ends in a
# separator answers "Cannot create" at once; a printer file removed between
# two prints is made again by the second with the whole stream; a printer
# FIFO whose reader takes nothing lets Esc end the print, and ends the print
# by itself with "Printer not ready" after the printer's time-out; a slow
# printer that keeps reading gets the whole stream.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"

# A book with no sections whose print stream is well over what a pipe holds
# (64 KiB): 400 lines of 30 tabs (240 blanks in print) and a number.
lines=400
src="$E2E_DIR/hostile.book"
{
  echo ".title Hostile host"
  tabs=$(printf '\\t%.0s' $(seq 1 30))
  for n in $(seq 1 $lines); do printf '%sLine %03d\n' "$tabs" "$n"; done
} >"$src"
book="$E2E_DIR/bookview"
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"

# The whole book on the Epson printer with 66 lines a page: 54 text lines a
# page, a form feed and the next header between pages, the last page filled.
header() { printf "%$((73 - ${#1}))s%s.\r\n\r\n\r\n\r\n\r\n\r\n" '' "$1"; }
expected_print() {
  local blanks page=1 on_page=0 n
  blanks=$(printf '%240s' '')
  printf '\x1bCB'
  header 1
  for n in $(seq 1 $lines); do
    if [ $on_page -eq 54 ]; then
      page=$((page + 1))
      printf '\f'
      header $page
      on_page=0
    fi
    printf '%sLine %03d\r\n' "$blanks" "$n"
    on_page=$((on_page + 1))
  done
  for _ in $(seq 1 $((60 - on_page))); do printf '\r\n'; done
}
expected_print >"$E2E_DIR/expected.prn"
want=$(stat -c %s "$E2E_DIR/expected.prn")

# Starts the book with LPT1 on the target given.
start_book() {
  E2E_ENV="BOOKVIEW_DRIVE_C=$E2E_DIR BOOKVIEW_PRINTER=$1" e2e_start "$book"
  e2e_wait_for "<P>rint, <T>o file,"
}

quit_book() {
  e2e_keys q
  e2e_wait_exit
  e2e_expect_code 0
  e2e_stop
}

# Process $1 has the file $3 open as descriptor $2.
has_open() { [ "$(readlink "/proc/$1/fd/$2" 2>/dev/null)" = "$3" ]; }

# A printer that holds the FIFO open and never reads it: its process id in
# holder once the FIFO is open.
hold_fifo() {
  sleep 100000 3<>"$1" &
  holder=$!
  e2e_wait_until "the printer to hold $1 open" has_open "$holder" 3 "$1"
}
holder="" reader=""
fifo="$E2E_DIR/printer.fifo"
mkfifo "$fifo"
trap 'for p in $holder $reader; do kill "$p" 2>/dev/null || true; done; e2e_cleanup' EXIT

# --- T: a FIFO and names that end in a separator name no file to create.
mkfifo "$E2E_DIR/fifo"
mkdir "$E2E_DIR/adir"
start_book ""
for name in fifo 'trail/' 'trail\' 'adir/' 'adir\'; do
  e2e_send_to_file_prompt w
  e2e_type "$name"
  e2e_keys Enter
  e2e_wait_for "  Cannot create $name.  Press Esc.  "
  e2e_keys Escape
  e2e_wait_gone "Cannot create"
done
[ -p "$E2E_DIR/fifo" ] || e2e_fail "the FIFO is no longer a FIFO"
[ ! -e "$E2E_DIR/trail" ] || e2e_fail "a name ending in a separator made the file trail"
quit_book

# --- P twice, the printer file removed in between: the second print makes
# it again and it holds that print's stream alone.
start_book "$E2E_DIR/printer.out"
e2e_print_whole_book
e2e_wait_same "$E2E_DIR/printer.out" "$E2E_DIR/expected.prn"
e2e_wait_for "<P>rint, <T>o file,"
rm "$E2E_DIR/printer.out"
e2e_print_whole_book
e2e_wait_same "$E2E_DIR/printer.out" "$E2E_DIR/expected.prn"
e2e_wait_for "<P>rint, <T>o file,"
quit_book

# --- A printer FIFO whose reader takes nothing: Esc ends the print long
# before the printer's time-out (10 s), without a message.
hold_fifo "$fifo"
start_book "$fifo"
e2e_print_whole_book
e2e_wait_for "PRINTING (press Esc to cancel)"
sleep 1 # the print fills the pipe and waits for the printer
e2e_keys Escape
e2e_wait_gone "PRINTING (press Esc to cancel)" 5
e2e_wait_for "<P>rint, <T>o file,"
if e2e_capture | grep -qF "Printer not ready"; then e2e_fail "Esc ended the print with a message"; fi
# The printer wakes up: it gets the stream as far as the print went.
cat "$fifo" >"$E2E_DIR/fifo.out" &
reader=$!
kill "$holder"
wait "$holder" || true
holder=""
quit_book
wait "$reader"
reader=""
got=$(stat -c %s "$E2E_DIR/fifo.out")
[ "$got" -gt 0 ] && [ "$got" -lt "$want" ] || e2e_fail "the cancelled print sent $got bytes"
cmp -n "$got" "$E2E_DIR/fifo.out" "$E2E_DIR/expected.prn" >&2 ||
  e2e_fail "the cancelled print is not the start of the stream"

# --- The same printer and no key: the print ends by itself with the message
# once the printer has taken nothing for its time-out.
hold_fifo "$fifo"
start_book "$fifo"
e2e_print_whole_book
e2e_wait_for "PRINTING (press Esc to cancel)"
e2e_wait_for "  Printer not ready.  Press Esc.  " 40
e2e_keys Escape
e2e_wait_gone "Printer not ready"
quit_book
kill "$holder"
wait "$holder" || true # the pipe and what it holds go with its last reader
holder=""

# --- A slow printer that keeps reading, 4 KiB at a time: the whole stream.
# The reader ends once it has it all, or at its own deadline.
exec 3<>"$fifo"
: >"$E2E_DIR/slow.out"
(
  deadline=$(($(e2e_now_ms) + 60000))
  while [ "$(stat -c %s "$E2E_DIR/slow.out")" -lt "$want" ] && [ "$(e2e_now_ms)" -le "$deadline" ]; do
    dd bs=4096 count=1 status=none >>"$E2E_DIR/slow.out"
    sleep 0.05
  done
) <"$fifo" 3>&- &
reader=$!
e2e_wait_until "the slow printer to open $fifo" has_open "$reader" 0 "$fifo"
exec 3>&-
start_book "$fifo"
e2e_print_whole_book
e2e_wait_same "$E2E_DIR/slow.out" "$E2E_DIR/expected.prn" 30
e2e_wait_for "<P>rint, <T>o file,"
quit_book
wait "$reader"
reader=""
e2e_pass "T refuses a FIFO and names ending in a separator; a removed printer file comes back; a stuck printer yields to Esc and times out; a slow one gets it all"
