#!/usr/bin/env bash
# Puts the page into the site folder beside the module: the page's own files,
# the chart library (Debian's libjs-chart.js), the help pages and the solver's
# templates. Nothing in the site is fetched at run time.
# usage: web/assemble_page.sh SITE_DIR
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
here="$top/web/page"
site="${1:?usage: $0 SITE_DIR}"
mkdir -p "$site"
cp "$here/index.html" "$here/fa3page.js" "$here/fa3page.css" "$site/"
chart=/usr/share/javascript/chart.js/chart.min.js
if [ ! -f "$chart" ]; then
  echo "$0: $chart fehlt (Paket libjs-chart.js)" >&2
  exit 1
fi
cp "$chart" "$site/chart.min.js"
rm -rf "$site/htmlframes" "$site/vorlagen"
cp -r "$top/res/htmlframes" "$site/htmlframes"
mkdir -p "$site/vorlagen"
cp "$top"/res/vorlagen/*.xls "$top"/res/vorlagen/*.xlsx "$top"/res/vorlagen/*.ods "$site/vorlagen/"
