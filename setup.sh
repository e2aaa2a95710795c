#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for fa3, builds it, then starts the program
# ("run") or runs the whole test suite ("test": plain, then the browser
# edition's site and its tests, then under the sanitizers, then a minute of
# fuzzing for each workbook reader). "sanitize" runs only the last two. "web"
# builds the browser edition's site into build-web/site (emscripten).
set -euo pipefail
cd "$(dirname "$0")"
mode="${1:-run}"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6svg6-dev qt6-charts-dev qt6-tools-dev-tools
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libexpat1-dev zlib1g-dev libgsf-1-dev libxlsxwriter-dev
  fonts-liberation locales xvfb xauth xdotool imagemagick qt6-translations-l10n
  clang libclang-rt-14-dev python3-olefile python3-openpyxl
  emscripten node-acorn nodejs dpkg-dev chromium libjs-chart.js
  lintian
  python3-pyatspi gir1.2-atspi-2.0 python3-gi dbus-x11 at-spi2-core openbox x11-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
# The tests check that a German desktop locale changes no figure.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo_cmd[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi

# The browser edition: the layers below the faces compiled with emscripten,
# with zlib, expat and libxlsxwriter built from Debian's source packages.
build_web() {
  # emscripten's optimiser loads Debian's acorn from here.
  export NODE_PATH=/usr/share/nodejs
  web/fetch_sources.sh build-web/third_party
  emcmake cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-web -j"$(nproc)"
}

if [ "$mode" = web ]; then
  time build_web
  echo "The site: build-web/site/index.html"
  exit 0
fi

# The site first, so that the package ships it and the suite holds it to fa3calc.
[ "$mode" != test ] || time build_web
# The test build fails on any compiler warning; a user's build only shows it.
werror=OFF
[ "$mode" != test ] || werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFA3_WERROR="$werror"
cmake --build build -j"$(nproc)"

case "$mode" in
  test)
    (
      export QT_QPA_PLATFORM=offscreen
      time ctest --test-dir build --output-on-failure -j"$(nproc)"
    )
    # The browser edition: its site, then its module against fa3calc, then the
    # page in headless Chromium.
    command -v npm >/dev/null || DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq npm
    time tests/web/page/run.sh build-web/site build/tools/fa3calc
    # The same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
    # then a minute of fuzzing for each workbook reader.
    time .ci/sanitized_suite.sh
    time .ci/fuzz_readers.sh
    ;;
  sanitize)
    time .ci/sanitized_suite.sh
    time .ci/fuzz_readers.sh
    ;;
  run)
    if [ -x build/desktop/fa3 ]; then
      exec build/desktop/fa3 "${@:2}"
    fi
    exec build/tools/fa3calc run annuity press:1000
    ;;
  *)
    echo "usage: $0 [run|test|sanitize|web]" >&2
    exit 2
    ;;
esac
