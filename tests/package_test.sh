#!/usr/bin/env bash
# Checks the packages that scripts/package.sh made in the given folder: what each
# holds, and that the programs run from them. The .deb is read with dpkg-deb and
# unpacked into a temporary root; the .zip is listed and unpacked, and its
# lotvista.exe runs the example under Wine, giving the same results file as the
# Linux program. Usage: package_test.sh DIR [--deb-only]; without Wine the .zip
# check fails.
set -euo pipefail
packages=$(cd "${1:-out/packages}" && pwd)
deb_only=false
[ "${2:-}" = --deb-only ] && deb_only=true
top=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "package test: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=$(ls "$packages"/lotvista_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no lotvista_*_amd64.deb in $packages"
info=$(dpkg-deb --info "$deb")
for field in "Package: lotvista" "Architecture: amd64" "Version: 1.0.0" "Depends: libc6"; do
  grep -q "$field" <<<"$info" || fail "$deb: no '$field' in its control file"
done
contents=$(dpkg-deb --contents "$deb")
for path in usr/bin/lotvista usr/bin/lotvista-chart usr/bin/lotvista-design usr/bin/lotvista-standard \
  usr/share/man/man1/lotvista.1.gz usr/share/man/man1/lotvista-chart.1.gz usr/share/man/man1/lotvista-design.1.gz \
  usr/share/man/man1/lotvista-standard.1.gz usr/share/doc/lotvista/changelog.gz \
  usr/share/doc/lotvista/copyright usr/share/doc/lotvista/examples/plan80.in usr/share/lotvista/lotvista.html; do
  grep -q " \./$path\$" <<<"$contents" || fail "$deb lacks /$path"
done
# Debian's own checks of a package, where lintian is installed: no error, no warning.
if command -v lintian >/dev/null 2>&1; then
  if ! report=$(lintian --fail-on error,warning "$deb" 2>&1); then
    echo "$report" >&2
    fail "lintian reports errors or warnings on $deb (above)"
  fi
  echo "package test: lintian reports nothing on $(basename "$deb")"
fi
root="$work/root"
dpkg-deb -x "$deb" "$root"
grep -q "^License: Expat" "$root/usr/share/doc/lotvista/copyright" || fail "the copyright file in the .deb names no MIT (Expat) licence"
run="$work/linux"
mkdir -p "$run"
cp "$root/usr/share/doc/lotvista/examples/plan80.in" "$run/"
(cd "$run" && printf 'B\nplan80\n\n' | "$root/usr/bin/lotvista" >/dev/null)
tail -c 34 "$run/plan80.csv" | grep -q -- "-1, ...End of Input Signal...,,,," || fail "lotvista from the .deb wrote no results file"
[ "$("$root/usr/bin/lotvista-chart" --version)" = "lotvista-chart 1.0.0" ] || fail "lotvista-chart from the .deb does not run"
"$root/usr/bin/lotvista-chart" "$run/plan80.csv" && [ -s "$run/plan80.svg" ] || fail "lotvista-chart from the .deb drew nothing"
"$root/usr/bin/lotvista-design" --aql 1 --ltpd 5 --stages 1 | grep -q "n1=132 a1=3 r1=4" || fail "lotvista-design from the .deb does not run"
"$root/usr/bin/lotvista-standard" --lot 1000 --aql 1 | grep -q "code letter J" || fail "lotvista-standard from the .deb does not run"
# The page: one file with its module embedded, loading nothing from elsewhere.
page_is_whole() {
  grep -q '<script type="text/plain" id="module">AGFzbQ' "$1" && ! grep -q '@MODULE@' "$1" &&
    ! grep -Eq '(src|href)="(https?:)?//' "$1"
}
page_is_whole "$root/usr/share/lotvista/lotvista.html" || fail "the page in the .deb is not whole"

if $deb_only; then
  echo "package test: $(basename "$deb") holds what it should, and its programs run (no .zip asked for)"
  exit 0
fi

zip=$(ls "$packages"/LotVista-*-win64.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || fail "no LotVista-*-win64.zip in $packages"
listing=$(cmake -E tar tf "$zip")
base=$(basename "$zip" .zip)
for path in lotvista.exe lotvista-chart.exe lotvista-design.exe lotvista-standard.exe LotVista.html README.txt LICENSE.txt examples/plan80.in examples/one125.in \
  docs/lotvista.txt docs/lotvista-chart.txt docs/lotvista-design.txt docs/lotvista-standard.txt docs/plan80.svg; do
  grep -qx "$base/$path" <<<"$listing" || fail "$zip lacks $base/$path"
done
(cd "$work" && cmake -E tar xf "$zip")
# README.txt is written for Windows: the README's section "On Windows", whose
# every path into the unpacked folder is a file or folder of the zip.
readme_txt=$(tr -d '\r' <"$work/$base/README.txt")
section=$(awk '/^## / { inside = ($0 == "## On Windows"); next } inside' "$top/README.md" | tr -d '`')
[ -n "$section" ] || fail "README.md has no section On Windows"
while IFS= read -r line; do
  grep -qxF -- "$line" <<<"$readme_txt" || fail "README.txt in the zip lacks the README's Windows line '$line'"
done <<<"$section"
for text in "out/release" "scripts/" "man lotvista" "sudo "; do
  ! grep -qF -- "$text" <<<"$readme_txt" || fail "README.txt in the zip says '$text', which has no place on Windows"
done
paths=$(grep -oE 'C:\\LotVista[^ :`'"'"']*' <<<"$section" | sed -E 's/[.,)]+$//' | sort -u)
[ -n "$paths" ] || fail "the README's Windows section names no path into the unpacked folder"
while IFS= read -r path; do
  relative=$(sed -e 's/\\/\//g' -e 's/^C:\///' <<<"$path")
  [ -e "$work/$relative" ] || fail "the README's Windows section names $path, which the zip does not hold ($relative)"
done <<<"$paths"
while IFS= read -r path; do
  [ -e "$work/$base/${path//\\//}" ] || fail "the README's Windows section names $path, which the zip does not hold"
done < <(grep -oE '(docs|examples)\\[A-Za-z0-9._-]*[A-Za-z0-9]' <<<"$section" | sort -u)
cmp -s "$work/$base/LICENSE.txt" "$top/LICENSE" || fail "LICENSE.txt in the zip is not the licence"
grep -q "^NAME" "$work/$base/docs/lotvista-design.txt" || fail "the man pages in the zip are not text"
cmp -s "$work/$base/LotVista.html" "$root/usr/share/lotvista/lotvista.html" || fail "LotVista.html in the zip is not the page of the .deb"
{ command -v wine64 || command -v wine || [ -x /usr/lib/wine/wine64 ]; } >/dev/null 2>&1 ||
  fail "Wine is not installed: the programs of $(basename "$zip") cannot be run"
windows="$work/windows"
mkdir -p "$windows"
cp "$work/$base/examples/plan80.in" "$windows/"
(cd "$windows" && printf 'B\nplan80\n\n' | "$top/cmake/run-under-wine.sh" "$work/$base/lotvista.exe" >/dev/null)
cmp -s "$windows/plan80.csv" "$run/plan80.csv" || fail "lotvista.exe from the zip wrote another results file than lotvista"
echo "package test: lotvista.exe from the zip ran the example under Wine, results file identical"
echo "package test: $(basename "$deb") and $(basename "$zip") hold what they should, and their programs run"
