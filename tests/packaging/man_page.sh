#!/bin/sh
# The manual page renders without a warning from groff or man and names
# every option of the program's own usage text.
# Usage: man_page.sh PAGE EXECUTABLE [ja]   (ja: the Japanese page's headings)
set -eu
page=$1
exe=$2
lang=${3:-en}
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"${TMPDIR:-/tmp}/man-warnings.$$")
warnings=$(cat "${TMPDIR:-/tmp}/man-warnings.$$"); rm -f "${TMPDIR:-/tmp}/man-warnings.$$"
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
for option in $("$exe" --help | grep -o -- '--[a-z-]*' | sort -u); do
  echo "$text" | grep -q -- "$option" || { echo "the page does not name $option" >&2; exit 1; }
done
if [ "$lang" = ja ]; then
  set -- 名前 書式 説明 オプション ファイル 環境変数 終了ステータス
else
  set -- NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS"
fi
for heading in "$@"; do
  echo "$text" | grep -q "^$heading" || { echo "no $heading section" >&2; exit 1; }
done
