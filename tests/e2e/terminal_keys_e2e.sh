# The terminal front end's keys in tmux: every key the viewer uses arrives as
# its BIOS key word, a lone Esc at once, and unknown sequences are dropped.
. "$(dirname "$0")/lib.sh"
PROBE=${TERMINAL_PROBE:-$(dirname "${BOOKVIEW:-/nonexistent/x}")/front/terminal/terminal_probe}
e2e_need_binary "$PROBE"

e2e_start "$PROBE"
e2e_wait_for "terminal probe"

count=0
# Sends one tmux key and expects the probe to report the key word.
expect_key() {
  count=$((count + 1))
  e2e_keys "$1"
  e2e_wait_for "key $2 #$count" 3
}

while read -r key word; do
  expect_key "$key" "$word"
done <<'KEYS'
F1 3B00
F10 4400
S-F1 5400
S-F3 5600
S-F5 5800
S-F6 5900
S-F10 5D00
C-F1 5E00
C-F7 6400
C-F10 6700
M-F1 6800
M-F2 6900
M-F10 7100
M-c 2E00
M-C 2E00
M-1 7800
M-0 8100
M-z 2C00
M-q 1000
M-F5 6C00
S-Up 4800
S-Left 4B00
C-Left 7300
C-Right 7400
C-Home 7700
C-End 7500
C-PPage 8400
C-NPage 7600
BTab 0F00
Up 4800
Down 5000
Left 4B00
Right 4D00
Home 4700
End 4F00
PPage 4900
NPage 5100
IC 5200
DC 5300
Enter 1C0D
Tab 0F09
BSpace 0E08
C-c 2E03
C-f 2106
a 1E61
Q 1051
y 1579
N 314E
x 2D78
R 1352
1 0231
? 353F
Space 3920
KEYS

# A lone Esc arrives at once, not after a long escape delay.
count=$((count + 1))
start=$(e2e_now_ms)
e2e_keys Escape
e2e_wait_for "key 011B #$count" 0.8
elapsed=$(($(e2e_now_ms) - start))

# Sequences the terminal does not know are dropped, never typed as letters.
e2e_type $'\e[1;9Z'
e2e_type $'\e[99~'
count=$((count + 1))
e2e_keys z
e2e_wait_for "key 2C7A #$count"

# Typed characters beyond ASCII arrive as their code page 437 byte.
count=$((count + 1))
e2e_type 'é'
e2e_wait_for "key 0082 #$count"

e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_expect_terminal_restored
e2e_pass "$count keys; Esc after ${elapsed} ms"
