#!/usr/bin/env bash
# Starts the built program under Xvfb with a file on its command line, finds its window by the
# caption, waits for the first tick to show the file in the title, and ends it with Esc. With a
# NAME the file has that name and is given by it alone, from its own folder.
# Usage: end_to_end.sh PATH_TO_LVANE [NAME]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export EXPECT_WINDOW="$here/expect_window.sh"
lvane="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
if [ $# -ge 2 ]; then
  cd "$work"
  export WATCHED="$2"
else
  export WATCHED="$work/watched log.txt"
fi
export LVANE="$lvane"
printf 'first line\r\nsecond line\r\n' > "$WATCHED"

"$here/on_xvfb.sh" 1280x800x24 bash -euo pipefail -c '
  "$LVANE" "$WATCHED" &
  "$EXPECT_WINDOW" "(25byte) - $WATCHED"
  wait $!
'
if [ -e "$XDG_CONFIG_HOME/lvane.INI" ]; then
  echo "the settings file was written"
  exit 1
fi
echo "ended with Esc"
