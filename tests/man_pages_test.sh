#!/usr/bin/env bash
# Every man page renders with groff's warnings all on and says nothing, and the
# text of each example (the lines between .nf and .fi) comes out of the rendering
# as a user types it: troff's escapes \e, \- and \(aq written as \, - and '.
#
# Each page is also read as man shows it in a terminal of 80 and of 60 columns
# (man-db sets the line length to the width less 2): no option, file or column
# name, address or other word of code (one that starts with '-' or holds '_',
# '#', '=' or '/') is hyphenated across two lines; no tag of a list that names a
# thing (not an option or a number) runs into its text; and at 80 columns no
# line, example lines included, is wider than 80.
#
# With the programs as arguments (lotvista lotvista-chart ...; the page of each
# is man/NAME.1), every option a program takes is named in its page's OPTIONS,
# and every option its page lists there or in its SYNOPSIS is one it takes; and
# every option a companion takes is a word of the page calls' fuzz dictionary.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "man page test: $*" >&2; exit 1; }
failures=0
problem() { echo "man page test: $*" >&2; failures=$((failures + 1)); }
command -v groff >/dev/null 2>&1 || fail "groff is needed (Debian: groff-base)"
hyphen=$'\xe2\x80\x90'  # what groff -Tutf8 sets where it hyphenates a word

render() {  # page width [groff input on stdin instead of the page]
  groff -man -Tutf8 -rLL=$(($2 - 2))n -P-cbou "${3:-$1}" 2>/dev/null
}

for page in "$top"/man/*.1; do
  name=$(basename "$page")
  warnings=$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null) || fail "$name: groff failed"
  [ -z "$warnings" ] || fail "$name: groff warns: $warnings"
  rendered=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
  examples=$(awk '/^\.nf/ { inside = 1; next } /^\.fi/ { inside = 0 } inside && !/^\./' "$page" |
    sed -e 's/\\e/\\/g' -e 's/\\-/-/g' -e "s/\\\\(aq/'/g")
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    grep -qF -- "$(sed 's/^ *//' <<<"$line")" <<<"$rendered" || fail "$name: the example line '$line' does not render as written"
  done <<<"$examples"

  # The first line of each .TP body gets a marker: where the tag is narrower than
  # the indent, the body starts on the tag's line, and the marker with it.
  marked=$(awk '{ print } /^\.TP/ { tag = 1; next } tag == 1 { print "@@body@@"; tag = 0 }' "$page")
  for width in 80 60; do
    text=$(render "$page" "$width")
    # A line that ends in a hyphen after a letter was broken inside a word:
    # join the two halves and judge the word.
    broken=$(awk -v h="$hyphen" '
      pending != "" { split($0, w, " "); print pending "|" w[1]; pending = "" }
      {
        n = split($0, w, " ")
        if (n > 0 && substr(w[n], length(w[n]) - 2) == h) pending = substr(w[n], 1, length(w[n]) - 3)
        else if (n > 0 && w[n] ~ /^[[(]*--?[a-z]/ && w[n] ~ /[a-z]-$/) pending = w[n]
      }' <<<"$text")
    while IFS='|' read -r first second; do
      [ -n "$first" ] || continue
      word=$(sed 's/^[[("'"'"']*//' <<<"$first$second")
      case $word in
        -* | *_* | *'#'* | *=* | */*)
          problem "$name at $width columns: '$word' is hyphenated, as '$first$hyphen' and '$second' (keep it whole: \\% before it, or \\: where it may break)" ;;
      esac
    done <<<"$broken"
    while IFS= read -r line; do
      tag=$(sed -e 's/^ *//' -e 's/ *@@body@@.*//' <<<"$line")
      [ -n "$tag" ] || continue
      case $tag in
        -* | [0-9]*) ;;
        *) problem "$name at $width columns: the tag '$tag' runs into its text (make it wider than the indent, or a line of its own)" ;;
      esac
    done < <(render "$page" "$width" <(printf '%s\n' "$marked") | grep -F '@@body@@' | grep -v '^ *@@body@@' || true)
    if [ "$width" = 80 ]; then
      while IFS= read -r line; do
        problem "$name at 80 columns: a line of ${#line} characters: '$line'"
      done < <(LC_ALL=C sed 's/[\xc0-\xf7][\x80-\xbf]*/?/g' <<<"$text" | LC_ALL=C awk 'length($0) > 80')
    fi
  done
done

# The options of each program against its page.
options_in() {  # groff text: every --word and -x, as a user reads it
  sed -e 's/\\-/-/g' | grep -oE '(^|[^a-zA-Z0-9-])--?[a-z][a-z0-9-]*' | sed -E 's/^[^-]*//' | sort -u
}
section() {  # page NAME: the lines of that .SH section
  awk -v want="$2" '/^\.SH/ { inside = ($2 == want) ; next } inside' "$1"
}
candidates=$( (cd "$top" && cat $(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')) |
  grep -oE '"--?[a-z][a-z0-9-]*' | tr -d '"' | sort -u)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
takes() {  # program option: true when the program does not call it unknown
  local err
  err=$(cd "$scratch" && timeout 20 "$1" "$2" --option-for-the-man-page-test </dev/null 2>&1 >/dev/null) || true
  ! grep -qF -e "unknown option $2;" -e "unknown option $2 (" <<<"$err"
}
for program in "$@"; do
  program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
  name=$(basename "$program")
  takes "$program" --option-for-the-man-page-test &&
    fail "$name does not refuse --option-for-the-man-page-test as an unknown option: is $program a program of LotVista?"
  page="$top/man/$name.1"
  [ -f "$page" ] || fail "$name has no page man/$name.1"
  [ -n "$(section "$page" OPTIONS)" ] || fail "$name.1 has no OPTIONS section"
  mentioned=$(section "$page" OPTIONS | options_in)
  listed=$( (section "$page" SYNOPSIS; section "$page" OPTIONS | awk '/^\.TP/ { getline; print }') | options_in)
  for option in $candidates; do
    if takes "$program" "$option"; then
      grep -qxF -- "$option" <<<"$mentioned" || problem "$name takes $option, which $name.1 does not name under OPTIONS"
      # The page's calls are fuzzed with the companions' options as words.
      [ "$name" = lotvista ] || grep -qxF -- "\"$option\"" "$top/fuzz/web_calls.dict" ||
        problem "$name takes $option, which fuzz/web_calls.dict does not hold as a word"
    fi
  done
  for option in $listed; do
    takes "$program" "$option" || problem "$name.1 lists $option, which $name refuses as an unknown option"
  done
done
[ "$failures" = 0 ] || fail "$failures problem(s) in the pages"
echo "man page test: every page renders without a warning, its examples as written, whole words at 80 and 60 columns${1:+, every option documented}"
