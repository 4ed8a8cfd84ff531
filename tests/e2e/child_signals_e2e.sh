# A signal that ends bookview while a host child runs, in the real binary in
# tmux with the viewer's image in the swap file (no EMS): SIGTERM and SIGHUP
# to bookview, and the terminal closing, during `yes` (which floods the
# screen) and during a child that ignores them and left insert mode and
# mouse reporting on. The child is ended too (SIGKILL after a grace period
# when it ignores the signal), no process and no swap file stay, bookview
# ends by the signal and the terminal is given back as it was.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"

e2e_drive_with_tools yes
drive=$E2E_DRIVE
cat >"$drive/bin/stubborn" <<'SH'
#!/bin/sh
# Ignores termination and hang-up (so does the sleep it becomes).
trap '' TERM HUP
printf '\033[4h\033[?1000h\033[?1006h'
echo "stubborn child runs"
exec sleep 1000
SH
chmod +x "$drive/bin/stubborn"
E2E_ENV="BOOKVIEW_DRIVE_C=$drive BOOKVIEW_EMS_KB=0 PATH=$drive/bin:/usr/bin:/bin"

e2e_program_book yes Signals
e2e_program_book stubborn Signals

# Children left behind by a failing run must not outlive the test.
left=()
kill_left() { for pid in "${left[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done; }
trap 'kill_left; e2e_cleanup' EXIT

swap_file="$drive/rlswap1.\$\$\$"

# Starts the book of the child and runs it, up to the text the child shows
# (behind its process);
# sets viewer and child to the process ids of bookview and of the child.
start_child() {
  e2e_stop
  e2e_start "$E2E_DIR/book-$1"
  e2e_wait_for "Run $1"
  viewer=$(e2e_program_pid)
  e2e_keys x
  e2e_wait_until "a child process of bookview" pgrep -P "$viewer" >/dev/null
  child=$(pgrep -P "$viewer" | head -1)
  left+=("$child")
  e2e_wait_for "$2"
  [ -e "$swap_file" ] || e2e_fail "no swap file while $1 runs (the image is not swapped out)"
}

while read -r child_name signal code; do
  case $child_name in
    yes) shows="y" ;;
    *) shows="stubborn child runs" ;;
  esac
  start_child "$child_name" "$shows"
  if [ "$signal" = closed ]; then
    e2e_tmux kill-server
  else
    kill -s "$signal" "$viewer"
  fi
  e2e_wait_until "the child $child_name to end after $signal" e2e_not_running "$child"
  e2e_wait_until "bookview to end after $signal during $child_name" e2e_not_running "$viewer"
  [ -e "$swap_file" ] && e2e_fail "the swap file stayed after $signal during $child_name"
  if [ "$signal" != closed ]; then
    e2e_wait_exit
    e2e_expect_code "$code"
    e2e_expect_terminal_restored
    flags=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{insert_flag} #{mouse_any_flag} #{mouse_sgr_flag}')
    [ "$flags" = "0 0 0" ] || e2e_fail "modes the child set outlived bookview (insert, mouse, SGR: $flags)"
  fi
done <<'CASES'
yes TERM 143
yes HUP 129
stubborn TERM 143
stubborn HUP 129
yes closed -
stubborn closed -
CASES
e2e_pass
