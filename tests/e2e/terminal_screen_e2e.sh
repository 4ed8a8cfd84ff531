# The terminal front end's screen in tmux: every code page 437 glyph, the 16
# foreground and background colours (bright backgrounds, then blinking), the
# 8-colour fallback, the monochrome adapter, the hardware cursor, a small and a resized terminal,
# 50 rows, and progress shown during long work and delays.
. "$(dirname "$0")/lib.sh"
PROBE=${TERMINAL_PROBE:-$(dirname "${BOOKVIEW:-/nonexistent/x}")/front/terminal/terminal_probe}
e2e_need_binary "$PROBE"
ESC=$'\e'

# The probe shows byte 16*r+c at row 3+r, column 1+c.
glyphs=(
  ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼' '►◄↕‼¶§▬↨↑↓→←∟↔▲▼' ' !"#$%&'"'"'()*+,-./' '0123456789:;<=>?'
  '@ABCDEFGHIJKLMNO' 'PQRSTUVWXYZ[\]^_' '`abcdefghijklmno' 'pqrstuvwxyz{|}~⌂'
  'ÇüéâäàåçêëèïîìÄÅ' 'ÉæÆôöòûùÿÖÜ¢£¥₧ƒ' 'áíóúñÑªº¿⌐¬½¼¡«»' '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐'
  '└┴┬├─┼╞╟╚╔╩╦╠═╬╧' '╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' 'αßΓπΣσµτΦΘΩδ∞φε∩' '≡±≥≤⌠⌡÷≈°∙·√ⁿ²■'$'\u00a0'
)
ansi=(0 4 2 6 1 5 3 7)
hex=(0 1 2 3 4 5 6 7 8 9 A B C D E F)
# Quits the probe with Q: exit code 0, the terminal given back; ready for the next run.
end_probe() {
  e2e_keys q
  e2e_wait_exit
  e2e_expect_code 0
  e2e_expect_terminal_restored
  e2e_stop
}

fg_code() { if [ "$1" -lt 8 ]; then echo $((30 + ansi[$1])); else echo $((90 + ansi[$1 - 8])); fi; }
bg_code() { if [ "$1" -lt 8 ]; then echo $((40 + ansi[$1])); else echo $((100 + ansi[$1 - 8])); fi; }

# --- 256 colours: glyphs, colours with bright backgrounds, then blinking.
e2e_start "$PROBE"
e2e_wait_for "terminal probe"
screen=$(e2e_capture)
for r in $(seq 0 15); do
  line=$(sed -n "$((3 + r))p" <<<"$screen")
  got=${line:0:16}
  [ "$got" = "${glyphs[$r]}" ] || e2e_fail "glyph row $r is '$got', expected '${glyphs[$r]}'"
done
colours=$(e2e_capture_colours)
for bg in $(seq 1 15); do
  row=$(sed -n "$((3 + bg))p" <<<"$colours")
  for fg in $(seq 0 15); do
    [ "$fg" = 7 ] && continue
    want="$ESC[$(fg_code "$fg")m$ESC[$(bg_code "$bg")mx${hex[$fg]}"
    grep -qF -- "$want" <<<"$row" || e2e_fail "attribute ${hex[$bg]}${hex[$fg]}h not shown as $(cat -v <<<"$want")"
  done
done
e2e_keys b
e2e_wait_for "key 3062 #1"
row=$(e2e_capture_colours | sed -n 18p)
grep -qF -- "$ESC[5m$ESC[34m$ESC[47mx1" <<<"$row" || e2e_fail "attribute F1h with blinking on: $(cat -v <<<"$row")"

# --- The hardware cursor stands where the BIOS cursor is, hidden with its shape.
pos=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{cursor_x},#{cursor_y},#{cursor_flag}')
[ "$pos" = "11,20,1" ] || e2e_fail "cursor at $pos, expected 11,20,1 (behind 'key 3062 #1', shown)"
e2e_keys h
e2e_wait_for "key 2368 #2"
flag=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{cursor_flag}')
[ "$flag" = 0 ] || e2e_fail "hidden cursor shape still shows the cursor"
e2e_keys h
e2e_wait_for "key 2368 #3"
flag=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{cursor_flag}')
[ "$flag" = 1 ] || e2e_fail "cursor not shown again"

# --- Long work shows its progress while it polls, a delay shows what came before it.
e2e_keys w
e2e_wait_for "work "
first=$(e2e_row 22 | awk '{ print $2 }')
deadline=$(e2e_deadline_ms "$E2E_TIMEOUT")
second=$first
while [ "$second" -le "$first" ] && [ "$(e2e_now_ms)" -le "$deadline" ]; do
  sleep 0.1
  second=$(e2e_row 22 | awk '{ print $2 }')
done
[ "$second" -gt "$first" ] || e2e_fail "no progress shown during long work ($first, then $second)"
e2e_keys Escape
e2e_wait_for "stopped"
e2e_keys d
e2e_wait_for "key 2064 #5"
e2e_wait_for "delayed"

# --- A smaller terminal shows the top left part above its notice, which
# says as much as the width holds, the size needed first: shorter words at
# 40 columns, only "80x25 needed" at 20, the size itself cut at 4; grown
# again, everything.
e2e_tmux resize-window -t e2e -x 40 -y 12
e2e_wait_for "terminal probe"
e2e_wait_row 12 "Terminal too small: 80x25 needed"
e2e_expect_row 11 "ÇüéâäàåçêëèïîìÄÅ   x0 x1 x2 x3 x4 x5 x6"
e2e_tmux resize-window -t e2e -x 20 -y 5
e2e_wait_row 5 "80x25 needed"
e2e_expect_row 1 "terminal probe"
e2e_expect_row 4 "►◄↕‼¶§▬↨↑↓→←∟↔▲▼   x"
e2e_tmux resize-window -t e2e -x 4 -y 5
e2e_wait_row 5 "80x2"
e2e_expect_row 1 "term"
e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_for "corner"
e2e_expect_row 25 "last row                                                                corner"
e2e_expect_row 1 "terminal probe"
e2e_expect_row 20 "rows 25"
e2e_capture | grep -qF "80x25" && e2e_fail "the notice stayed on an 80x25 terminal"
end_probe

# --- 50 rows on a 25-row terminal: the top part and the notice; on 50 rows,
# all of it.
e2e_start "$PROBE" rows50
e2e_wait_for "rows 50"
e2e_capture | grep -qF "last row" && e2e_fail "row 50 shown on a 25-row terminal"
e2e_expect_row 25 "Terminal too small: 80 columns and 50 rows needed"
e2e_tmux resize-window -t e2e -x 80 -y 50
e2e_wait_for "last row"
e2e_capture | grep -qF "Terminal too small" && e2e_fail "the notice stayed on 50 rows"
e2e_expect_row 50 "last row                                                                corner"
# Back to 25 rows on the 50-row terminal: the rows below the PC's screen go blank.
e2e_keys r
e2e_wait_for "rows 25"
e2e_expect_row 25 "last row                                                                corner"
e2e_expect_blank_rows 26 50 "the rows below still show the 50-row screen"
end_probe

# --- 8 colours: bright foregrounds by bold, bright backgrounds as their dark colour.
E2E_ENV="TERM=screen" e2e_start "$PROBE"
e2e_wait_for "terminal probe"
colours=$(e2e_capture_colours)
row=$(sed -n 4p <<<"$colours")
grep -qF -- "$ESC[1m$ESC[34m$ESC[44mx9" <<<"$row" || e2e_fail "8 colours: attribute 19h: $(cat -v <<<"$row")"
row=$(sed -n 15p <<<"$colours")
grep -qF -- "$ESC[32m$ESC[41mx2" <<<"$row" || e2e_fail "8 colours: attribute C2h: $(cat -v <<<"$row")"
end_probe

# --- The monochrome adapter: bright, underline, reverse, invisible.
E2E_ENV="BOOKVIEW_DISPLAY=mda" e2e_start "$PROBE"
e2e_wait_for "terminal probe"
colours=$(e2e_capture_colours)
row=$(sed -n 3p <<<"$colours")
for want in "$ESC[4mx1" "$ESC[1;4mx9" "$ESC[1mxF"; do
  grep -qF -- "$want" <<<"$row" || e2e_fail "mda: $(cat -v <<<"$want") missing in $(cat -v <<<"$row")"
done
row=$(sed -n 10p <<<"$colours")
grep -qF -- "$ESC[7mx0" <<<"$row" || e2e_fail "mda: attribute 70h not reverse: $(cat -v <<<"$row")"
line=$(e2e_row 3)
[ "${line:16:8}" = "      x1" ] || e2e_fail "mda: attributes 00h, 08h not invisible: '$line'"
[ "${line:42:6}" = "    x9" ] || e2e_fail "mda: attribute 08h not invisible: '$line'"
end_probe

# --- Without a UTF-8 locale in the environment every glyph still shows.
for environment in "-u LANG -u LC_ALL -u LC_CTYPE" "LANG=C LC_ALL=C"; do
  E2E_ENV="$environment" e2e_start "$PROBE"
  e2e_wait_for "terminal probe"
  screen=$(e2e_capture)
  for r in 0 11 15; do
    line=$(sed -n "$((3 + r))p" <<<"$screen")
    [ "${line:0:16}" = "${glyphs[$r]}" ] || e2e_fail "with $environment: glyph row $r is '${line:0:16}'"
  done
  end_probe
done
e2e_pass
