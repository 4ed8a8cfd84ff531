# Program entries of the real binary in tmux on a host that makes the
# search and the run hard, with a temporary folder as drive C:: a PATH of
# over 400 characters whose last folder holds the program; a script whose
# interpreter does not exist ("Cannot execute", not "not found"); a program
# whose full DOS path is too long for a swapped run, which then runs
# without swapping, with EMS and without; and the default book's echo
# entry, whose output waits for a key like the date's.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"

e2e_drive_with_tools date echo
drive=$E2E_DRIVE
year=$(date +%Y)

# The default book's date entry along a PATH of more than 400 characters
# in DOS form, its own folder last.
path="" dos_chars=0
for i in $(seq -w 1 15); do
  mkdir -p "$drive/a-folder-on-the-path-$i"
  path+="$drive/a-folder-on-the-path-$i:"
  dos_chars=$((dos_chars + ${#i} + 25)) # C:\A-FOLDER-ON-THE-PATH-NN;
done
path+="$drive/bin"
dos_chars=$((dos_chars + 6)) # C:\BIN
[ "$dos_chars" -ge 400 ] || e2e_fail "the test's PATH has only $dos_chars characters in DOS form"
E2E_ENV="BOOKVIEW_DRIVE_C=$drive PATH=$path"
e2e_start "$BOOKVIEW"
e2e_run_date_entry
e2e_row 2 | grep -q "$year" || e2e_fail "the date's output is missing: $(e2e_row 2)"
e2e_expect_page_back " (long PATH)"

# The default book's echo entry: its output waits under the return message.
e2e_keys x
e2e_wait_for "Select program to execute with arrow keys"
e2e_keys Down Enter
e2e_wait_for "$E2E_RETURN"
e2e_expect_row 1 "Executing ECHO"
e2e_expect_row 2 "Hello from echo, a program that bookview ran."
e2e_return_and_quit
e2e_stop

# A script whose interpreter is missing, and a program whose full DOS path
# has 70 characters (C:\LONG\ and 53 characters, then \LONGNAME).
cat >"$drive/bin/badinterp" <<'SH'
#!/no/such/interpreter
echo never
SH
long="$drive/long/$(printf 'x%.0s' $(seq 53))"
mkdir -p "$long"
cat >"$long/longname" <<'SH'
#!/bin/sh
echo "the program with the long path ran"
SH
chmod +x "$drive/bin/badinterp" "$long/longname"
src="$E2E_DIR/hostile.book"
cat >"$src" <<'BOOK'
.title Hostile programs
.output none
[X:badinterp]Run a script whose interpreter is missing
[X:longname]Run the program with the long path
BOOK
book="$E2E_DIR/bookview"
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"

# Runs the book's entry number n (1 or 2) and waits for the text.
run_entry() {
  e2e_wait_for "Run the program with the long path"
  e2e_keys x
  e2e_wait_for "Select program to execute"
  if [ "$1" = 2 ]; then e2e_keys Down; fi
  e2e_keys Enter
  e2e_wait_for "$2"
}

for ems in 1024 0; do
  E2E_ENV="BOOKVIEW_DRIVE_C=$drive BOOKVIEW_EMS_KB=$ems PATH=$drive/bin:$long:/usr/bin:/bin"
  e2e_start "$book"
  run_entry 1 "Press any key."
  e2e_expect_row 10 "$(printf "%19s" "")Cannot execute BADINTERP   Press any key."
  e2e_keys Escape
  e2e_wait_gone "Cannot execute"
  run_entry 2 "$E2E_RETURN"
  e2e_expect_row 1 "Executing LONGNAME"
  e2e_expect_row 2 "the program with the long path ran"
  e2e_return_and_quit
  [ -z "$(ls "$drive" | grep -i '^rlswap')" ] || e2e_fail "a swap file was left behind (EMS $ems)"
  e2e_stop
done
e2e_pass
