#!/usr/bin/env bash
# The page's tests in headless Chromium against the built site (the module, the
# page, Chart.js, help pages: cmake --build build-web): installs puppeteer-core
# (pinned in package-lock.json) and drives the page from file://.
# usage: tests/web/page/run.sh [SITE_DIR] [FA3CALC]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../../.." && pwd)"
site="$(realpath -m "${1:-$top/build-web/site}")"
fa3calc="$(realpath -m "${2:-$top/build/tools/fa3calc}")"
if [ ! -f "$site/fa3.js" ]; then
  echo "$0: the module $site/fa3.js is not built" >&2
  exit 1
fi
# Debian's own Node.js where there is one (not one earlier on the PATH);
# FA3_NODE names another.
node_bin="${FA3_NODE:-/usr/bin/node}"
[ -x "$node_bin" ] || node_bin="$(command -v node)"
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
"$node_bin" "$here/in_chromium.js" --site "$site" --fa3calc "$fa3calc"
