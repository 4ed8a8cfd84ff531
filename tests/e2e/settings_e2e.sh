# Host settings of the real binary: a bad value stops bookview before it
# starts, with one line on standard error naming the setting and the values
# it takes, nothing on standard output, and exit code 2. No terminal needed:
# the kit's checks and work folder only, no pane.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "${BOOKVIEW:-}"
work=$E2E_DIR

# expect_bad SETTING=VALUE 'the values it takes'
expect_bad() {
  local setting=$1 values=$2 code=0
  env -u BOOKVIEW_DISPLAY -u BOOKVIEW_ROWS -u BOOKVIEW_EMS_KB -u BOOKVIEW_DRIVE_C \
    "$setting" "$BOOKVIEW" 7 </dev/null >"$work/out" 2>"$work/err" || code=$?
  [ "$code" = 2 ] || e2e_fail "$setting: exit code $code, not 2"
  [ ! -s "$work/out" ] || e2e_fail "$setting: wrote to standard output: $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" = 1 ] || e2e_fail "$setting: not one line on standard error: $(cat "$work/err")"
  local want="${setting%%=*}: bad value \"${setting#*=}\"; $values"
  [ "$(cat "$work/err")" = "$want" ] || e2e_fail "$setting: said '$(cat "$work/err")', not '$want'"
}

displays='use vga, vga-mono, ega, ega-mono, cga, mda, mcga or mcga-mono'
rows='use 25, 43 (ega and ega-mono only) or 50 (vga and vga-mono only)'
expect_bad BOOKVIEW_DISPLAY=svga "$displays"
expect_bad BOOKVIEW_DISPLAY=VGA "$displays"
expect_bad BOOKVIEW_ROWS=43 "$rows"
expect_bad BOOKVIEW_ROWS=24 "$rows"
expect_bad BOOKVIEW_EMS_KB=lots 'use a number of KiB from 0 (no EMS) to 32768'
expect_bad BOOKVIEW_DRIVE_C=relative 'use the absolute path of an existing directory'
expect_bad BOOKVIEW_PRINTER=/no/such/folder/lpt1.out 'use a file or device in a directory that exists'

# A value holding terminal commands is shown with its control bytes as \xHH.
code=0
env BOOKVIEW_DISPLAY=$'\e[2J\e]0;x\a' "$BOOKVIEW" </dev/null >"$work/out" 2>"$work/err" || code=$?
[ "$code" = 2 ] || e2e_fail "control bytes in a value: exit code $code, not 2"
want='BOOKVIEW_DISPLAY: bad value "\x1B[2J\x1B]0;x\x07"; '"$displays"
[ "$(cat "$work/err")" = "$want" ] || e2e_fail "control bytes in a value: said '$(cat -v "$work/err")', not '$want'"
e2e_pass
