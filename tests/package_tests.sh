#!/usr/bin/env bash
# The Debian package as a user and a distribution meet it. "build" makes it with scripts/package in
# PACKAGE_DIR; every other check takes the package found there, each in a throw-away folder inside
# PACKAGE_DIR, where the tools it runs keep their temporary files too. The checks change nothing on
# this machine and pass whether lvane is installed on it or not.
# Usage: package_tests.sh CHECK PACKAGE_DIR
set -euo pipefail
check="$1" dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$dir"
work="$(mktemp -d "$(realpath "$dir")/$check.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"

fail() { echo "$*"; exit 1; }

if [ "$check" != build ] && [ "$check" != build-from-a-copy ]; then
  debs=("$dir"/lvane_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package in $dir: ${debs[*]}"
  deb="$(realpath "${debs[0]}")"  # apt reads a name as a file when it starts with /
fi

# The package's files, unpacked below $work/root as dpkg would put them.
unpack() { dpkg-deb -x "$deb" "$work/root"; }

build() {
  rm -f "$dir"/lvane_*.deb
  "$here/../scripts/package" "$dir"
  # scripts/package hides the test libraries from CMake; their headers are still on this machine,
  # so the compiler's lists of included headers show whether any part of the program used them.
  local used
  # (Not those of the package being made from a copy of the sources meanwhile, in a folder here.)
  used="$(grep -rlE '/(gtest|gmock|benchmark|QtTest)/' "$dir" --include='*.o.d' --exclude-dir='build-from-a-copy.*' || true)"
  [ -z "$used" ] || fail "built with a test library's headers: $used"
}

# The package again, made by scripts/package from a copy of the sources at another path, later,
# in a build folder of its own that starts empty. Only the package is kept, in
# PACKAGE_DIR/from-a-copy, for the "reproducible" check.
build_from_a_copy() {
  local sources="$here/.." copy="$work/elsewhere/lorvane" kept="$dir/from-a-copy"
  rm -rf "$kept"
  mkdir -p "$copy" "$kept"
  # The checkout's files as they are now, committed or not, less those git ignores (and those
  # deleted but not yet committed as deleted).
  (cd "$sources" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$copy" -xf -
  "$copy/scripts/package" "$copy/build-package"
  mv "$copy"/build-package/lvane_*.deb "$kept/"
}

# Both packages have the same bytes; every time stamp in them, of the ar members, of the files in
# the two tar archives and of the gzip streams, is the date of the changelog's latest entry,
# whenever they were made, and every owner is root.
reproducible() {
  local again=("$dir"/from-a-copy/lvane_*.deb)
  [ -f "${again[0]}" ] || fail "no package made from a copy of the sources in $dir/from-a-copy"
  local epoch stamp entries member header_time
  epoch="$(dpkg-parsechangelog -l "$here/../packaging/changelog" -S Timestamp)"
  # Lines that are not as they should be are shown before the verdict.
  stamp="$(TZ=UTC0 date -d "@$epoch" '+%b %e %H:%M %Y')"
  TZ=UTC0 ar tv "$deb" | grep -v " 0/0 .* $stamp " && fail "ar members not owned by root or not dated $stamp"
  stamp="$(TZ=UTC0 date -d "@$epoch" '+%F %T')"
  entries="$(dpkg-deb --ctrl-tarfile "$deb" | TZ=UTC0 tar -tv --full-time;
    dpkg-deb --fsys-tarfile "$deb" | TZ=UTC0 tar -tv --full-time)"
  grep -v " root/root .* $stamp " <<<"$entries" && fail "files not owned by root or not dated $stamp"
  for member in $(ar t "$deb" | grep '\.gz$'); do
    # A gzip header's time: bytes 4 to 7, little-endian; 0 is none.
    ar p "$deb" "$member" >"$work/$member"
    header_time="$(od -An -tu4 -j4 -N4 "$work/$member" | tr -d ' ')"
    [ "$header_time" = 0 ] || [ "$header_time" = "$epoch" ] || fail "$member has the gzip time $header_time"
  done

  if ! cmp "$deb" "${again[0]}"; then
    dpkg-deb -R "$deb" "$work/first"
    dpkg-deb -R "${again[0]}" "$work/again"
    local differences
    differences="$(diff -r "$work/first" "$work/again" || true)"
    fail "the package made from a copy differs: ${differences:-the same files, in archives that differ}"
  fi
}

installs_and_removes() {
  local root="$work/root"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  : > "$root/var/lib/dpkg/status"
  # The libraries it depends on are not in this root; the dependency check covers them. The root
  # is the user's own, so dpkg need not be run by the superuser; its database is the root's, and
  # its log is kept here rather than in the machine's /var/log.
  local dpkg=(dpkg --root="$root" --admindir="$root/var/lib/dpkg" --log="$work/dpkg-actions.log" --force-not-root)
  "${dpkg[@]}" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$work/dpkg.log")"
  "${dpkg[@]}" -s lvane | grep -q '^Status: install ok installed$' || fail "dpkg does not list lvane as installed"
  local expected actual
  expected="usr/bin/lvane
usr/share/applications/lvane.desktop
usr/share/doc/lvane/changelog.gz
usr/share/doc/lvane/copyright
usr/share/icons/hicolor/128x128/apps/lvane.png
usr/share/icons/hicolor/16x16/apps/lvane.png
usr/share/icons/hicolor/256x256/apps/lvane.png
usr/share/icons/hicolor/32x32/apps/lvane.png
usr/share/icons/hicolor/48x48/apps/lvane.png
usr/share/icons/hicolor/64x64/apps/lvane.png
usr/share/icons/hicolor/scalable/apps/lvane.svg
usr/share/man/man1/lvane.1.gz
usr/share/metainfo/example.lorvane.lvane.metainfo.xml"
  actual="$(cd "$root" && find usr -type f | LC_ALL=C sort)"
  [ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"

  "${dpkg[@]}" -r lvane >"$work/dpkg.log" 2>&1 || fail "dpkg -r failed: $(cat "$work/dpkg.log")"
  [ ! -e "$root/usr" ] || fail "left after removal: $(cd "$root" && find usr)"
}

depends() {
  local depends names
  depends="$(dpkg-deb -f "$deb" Depends)"
  echo "Depends: $depends"
  names="$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")"
  # A Japanese font: Noto CJK, or whichever the machine has already.
  for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 "fonts-noto-cjk | fonts-japanese-gothic"; do
    grep -Fxq "$needed" <<<"$names" || fail "no dependency on $needed"
  done
  local recommends
  recommends="$(dpkg-deb -f "$deb" Recommends)"
  for wanted in qt6-translations-l10n qt6-wayland; do
    sed 's/, */\n/g' <<<"$recommends" | grep -Fxq "$wanted" || fail "does not recommend $wanted: $recommends"
  done
  if grep -Eq 'gtest|gmock|benchmark|libqt6test|libasan|libubsan' <<<"$names"; then
    fail "depends on a test or sanitizer library"
  fi
  # What the README's "apt install ./lvane_*.deb" would do on this machine were lvane not on it:
  # apt reads a copy of dpkg's list of installed packages without lvane, and keeps its caches here.
  awk -v RS= -v ORS='\n\n' '!/(^|\n)Package: lvane\n/' /var/lib/dpkg/status >"$work/status"
  mkdir -p "$work/apt-cache/archives/partial"
  apt-get install --simulate -o Dir::State::status="$work/status" -o Dir::Cache="$work/apt-cache" \
    "$deb" >"$work/apt.log" 2>&1 || fail "apt cannot install it: $(cat "$work/apt.log")"
  grep -q '^Inst lvane ' "$work/apt.log" || fail "apt would not install lvane: $(cat "$work/apt.log")"
}

lintian_clean() {
  local status=0
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
  grep -v 'running with root privileges' "$work/lintian.log" || true
  return "$status"
}

metadata_valid() {
  unpack
  # --no-net: the screenshot and home page addresses are placeholders until the project has one.
  # validate-tree also finds the desktop entry that the metainfo names as its launchable.
  appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli finds warnings or errors"
  local output
  output="$(desktop-file-validate "$work/root/usr/share/applications/lvane.desktop" 2>&1)" ||
    fail "desktop-file-validate: $output"
  # Not even a hint.
  [ -z "$output" ] || fail "desktop-file-validate: $output"
}

# search_installed TERM LOCALE [LANGUAGE]: appstreamcli's search for the term once the package
# is installed, as a user of that locale would search in a software centre. appstreamcli reads
# the installed metainfo and desktop entries from /usr/share alone, so it runs in a mount
# namespace of its own where the package's folders stand in for those, every other source of
# AppStream data on the machine is an empty folder, and its cache and home are here.
search_installed() {
  mkdir -p "$work/empty" "$work/home"
  env -u LANG -u LANGUAGE HOME="$work/home" XDG_CACHE_HOME="$work/home/cache" XDG_DATA_HOME="$work/home/data" \
    LC_ALL="$2" ${3:+LANGUAGE="$3"} unshare --map-root-user --mount sh -c '
      work="$1" term="$2"
      for dir in /usr/share/swcatalog /usr/share/app-info /var/lib/swcatalog /var/lib/app-info \
                 /var/cache/swcatalog /var/cache/app-info /var/lib/flatpak; do
        [ ! -d "$dir" ] || mount --bind "$work/empty" "$dir"
      done
      mount --bind "$work/root/usr/share/metainfo" /usr/share/metainfo &&
        mount --bind "$work/root/usr/share/applications" /usr/share/applications &&
        appstreamcli search --cachepath "$work/appstream-cache-$LC_ALL-$LANGUAGE" "$term"' sh "$work" "$1"
}

# What software centres make of the package: the catalogue generator's rules hold (among them an
# icon of 64 x 64 pixels at least, which it stores at 64 and 128), and a search finds the program
# by the desktop entry's keywords, in English and in Japanese.
software_centre() {
  unpack
  HOME="$work/home" XDG_CACHE_HOME="$work/home/cache" appstreamcli compose --no-net --origin lvane \
    --result-root="$work/catalogue" --hints-dir="$work/hints" "$work/root" >"$work/compose.log" 2>&1 ||
    fail "the catalogue generator drops the program: $(cat "$work/compose.log")"
  local icons="$work/catalogue/usr/share/swcatalog/icons/lvane"
  for size in 64x64 128x128; do
    [ -f "$icons/$size/example.lorvane.lvane.png" ] || fail "no $size icon in the catalogue: $(ls -R "$icons")"
  done
  # The one hint allowed: the example address's top-level domain is unknown to the generator.
  local hints
  hints="$(grep -E '^ +- tag:' "$work/hints/lvane.hints.yaml" | grep -v 'asv-cid-maybe-not-rdns' || true)"
  [ -z "$hints" ] || fail "the catalogue generator's hints: $hints"

  # The search needs a mount namespace of its own; where the machine gives none (a container that
  # refuses unshare), the test says it was skipped rather than fail or search the machine's data.
  if ! unshare --map-root-user --mount true 2>/dev/null; then
    echo "skipped the search: no mount namespace can be made here"
    exit 77
  fi
  # A Japanese desktop runs under ja_JP.UTF-8; a user may also ask for Japanese by LANGUAGE alone.
  local row term locale language output
  for row in "tail C.UTF-8" "log C.UTF-8" "tail ja_JP.UTF-8" "ログ ja_JP.UTF-8" "監視 ja_JP.UTF-8" \
             "ログ C.UTF-8 ja"; do
    read -r term locale language <<<"$row"
    output="$(search_installed "$term" "$locale" "$language" 2>&1)" ||
      fail "searching $term under $locale $language finds nothing: $output"
    # The component's line, whatever language appstreamcli speaks.
    grep -q ': example\.lorvane\.lvane \[desktop-application\]$' <<<"$output" ||
      fail "searching $term under $locale $language finds others: $output"
  done
}

manual_renders() {
  unpack
  # As `man lvane` finds it once installed, with the checks lintian makes.
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -Tutf8 -Z -M "$work/root/usr/share/man" lvane \
    >/dev/null 2>"$work/warnings" || fail "man failed: $(cat "$work/warnings")"
  [ ! -s "$work/warnings" ] || fail "man warns: $(cat "$work/warnings")"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -M "$work/root/usr/share/man" lvane >"$work/page"
  for heading in NAME SYNOPSIS DESCRIPTION ARGUMENTS SETTINGS "MARKER LINES" FILES "EXIT STATUS"; do
    grep -q "^$heading\$" "$work/page" || fail "no section $heading"
  done
  # The line that whatis and apropos show.
  lexgrog "$work/root/usr/share/man/man1/lvane.1.gz" | grep -q '"lvane - ' || fail "no whatis entry"
}

starts_on_a_file() {
  unpack
  "$here/end_to_end.sh" "$work/root/usr/bin/lvane"
}

case "$check" in
  build) build ;;
  build-from-a-copy) build_from_a_copy ;;
  reproducible) reproducible ;;
  installs-and-removes) installs_and_removes ;;
  depends) depends ;;
  lintian) lintian_clean ;;
  metadata) metadata_valid ;;
  software-centre) software_centre ;;
  manual) manual_renders ;;
  starts) starts_on_a_file ;;
  *) fail "unknown check $check" ;;
esac
