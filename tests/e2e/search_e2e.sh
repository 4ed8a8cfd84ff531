# Search in the real binary in tmux: F, a text, Enter and G move the window to
# the first matching line on row 12 with the found text recoloured; a plain
# Enter then repeats the search; a text that the book does not hold shows the
# failure message on the bottom row and then the bars again.
. "$(dirname "$0")/lib.sh"
e2e_need_binary "$BOOKVIEW"
e2e_need_binary "$BOOKMAKE"
ESC=$'\e'

src="$E2E_DIR/search.book"
{
  echo ".title Search test"
  echo ".output none"
  for i in $(seq 1 100); do
    case $i in
      40) echo "the Zebra number one" ;;
      70) echo "the zebra number two" ;;
      *) echo "line $i" ;;
    esac
  done
} >"$src"
book="$E2E_DIR/bookview"
"$BOOKMAKE" "$src" "$BOOKVIEW" "$book" || e2e_fail "bookmake could not write the book"

e2e_start "$book"
e2e_wait_for "Search test"
e2e_wait_for "<F>ind, <R>epeat"

# A new search of the whole book.
e2e_keys f
e2e_wait_for "Text to find:"
e2e_type "zebra"
e2e_keys Enter
e2e_wait_for "<G>lobal or <L>ocal search?"
e2e_keys G
e2e_wait_for "the Zebra number one"
e2e_expect_row 12 "the Zebra number one"
e2e_expect_row 2 "line 30"
e2e_wait_for "<F>ind, <R>epeat"
# The five found cells, and only they, are black on cyan.
row=$(e2e_capture_colours | sed -n 12p)
grep -qF -- "$ESC[46mZebra" <<<"$row" ||
  e2e_fail "found text not recoloured: $(cat -v <<<"$row")"
[ "$(grep -o "$ESC\[46m" <<<"$row" | wc -l)" = 1 ] ||
  e2e_fail "more than the found text recoloured: $(cat -v <<<"$row")"
after=${row#*Zebra}
[[ "$after" == "$ESC["* ]] || e2e_fail "recolouring goes on past the found text: $(cat -v <<<"$row")"

# Enter right after the search repeats it from the next line.
e2e_keys Enter
e2e_wait_for "the zebra number two"
e2e_expect_row 12 "the zebra number two"
e2e_expect_row 2 "line 60"

# A text that is not there: the message for a moment, then the bars.
e2e_keys f
e2e_wait_for "Text to find: zebra"
e2e_type "unicorn"
e2e_keys Enter
e2e_wait_for "<G>lobal or <L>ocal search?"
e2e_keys Enter
e2e_wait_for "- Global search unsuccessful -" 3
e2e_wait_gone "- Global search unsuccessful -" 5
e2e_wait_for "<F>ind, <R>epeat"
e2e_expect_row 12 "the zebra number two"

e2e_keys q
e2e_wait_exit
e2e_expect_code 0
e2e_pass "find, recolour, repeat with Enter, failure message"
