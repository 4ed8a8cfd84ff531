# Swapped runs of the real binary in tmux, with a temporary folder as drive
# C: whose BIN folder is the PATH: the default book's program entry (date,
# here a wrapper that first tells whether a swap file lies in C:\) runs with
# the viewer's image in EMS and then, with no EMS, in the swap file; the
# page comes back as it was and no swap file is left. Then a child that
# cuts the swap file short: the image cannot come back, bookview ends with
# exit code 254 and the terminal is given back as it was.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"

e2e_drive_with_tools
drive=$E2E_DRIVE
real_date=$(type -P date)
cat >"$drive/bin/date" <<SH
#!/bin/sh
# Whether the viewer's image waits in a swap file while this runs.
if ls $(printf '%q' "$drive")/rlswap*.\\\$\\\$\\\$ >/dev/null 2>&1; then echo "swap file present"; else echo "no swap file"; fi
exec $(printf '%q' "$real_date") "\$@"
SH
cat >"$drive/bin/cutswap" <<SH
#!/bin/sh
# Cuts the viewer's swap file short while the image waits in it.
for f in $(printf '%q' "$drive")/rlswap*.\\\$\\\$\\\$; do : >"\$f"; done
echo "swap file cut"
SH
chmod +x "$drive/bin/date" "$drive/bin/cutswap"

swap_files_left() { ls "$drive" | grep -ci '^rlswap' || true; }

# The default book's "Running programs" section, its first entry (date).
run_date_entry() {
  local ems=$1 expect=$2
  e2e_stop
  E2E_ENV="BOOKVIEW_DRIVE_C=$drive BOOKVIEW_EMS_KB=$ems PATH=$drive/bin:/usr/bin:/bin"
  e2e_start "$BOOKVIEW"
  e2e_run_date_entry
  e2e_expect_row 2 "$expect"
  e2e_row 3 | grep -q "$(date +%Y)" || e2e_fail "the date's output is missing: $(e2e_row 3)"
  e2e_expect_page_back " (EMS $ems)"
  [ "$(swap_files_left)" = 0 ] || e2e_fail "a swap file was left behind (EMS $ems)"
  e2e_keys q
  e2e_wait_exit
  e2e_expect_code 0
  e2e_expect_terminal_restored
}

run_date_entry 1024 "no swap file"
run_date_entry 0 "swap file present"

# The image cannot be read back: exit code 254, the terminal as it was,
# the swap file left on the disk for a later run to erase.
src="$E2E_DIR/cut.book"
cat >"$src" <<'BOOK'
.title Swap test
.output none
[X-P:cutswap]Cut the swap file short
BOOK
book="$E2E_DIR/bookview"
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"
e2e_stop
E2E_ENV="BOOKVIEW_DRIVE_C=$drive BOOKVIEW_EMS_KB=0 PATH=$drive/bin:/usr/bin:/bin"
e2e_start "$book"
e2e_wait_for "Cut the swap file short"
e2e_keys x
e2e_wait_exit
e2e_expect_code 254
e2e_expect_terminal_restored
[ "$(swap_files_left)" = 1 ] || e2e_fail "the swap file of the failed run is not on the disk"
e2e_pass
