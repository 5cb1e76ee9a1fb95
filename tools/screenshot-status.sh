#!/bin/sh
# Pictures of the main window with live values: a one-input satellite device
# with a DVB-T output, an ASI input with a DVB-T output, and a two-input
# remultiplexer (satellite and
# terrestrial inputs, DVB-C and DVB-S outputs), each tab of each in English,
# Italian and French, drawn on a virtual 1280 x 1024 X screen and saved as
# build/screenshots/live-<device>-<language>-<tab>.png.
#   tools/screenshot-status.sh            (BUILD=other-folder to use another build)
set -e
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
if [ ! -f "$BUILD/build.ninja" ] && [ ! -f "$BUILD/Makefile" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" --target widgets_tests
OUT="$(pwd)/$BUILD/screenshots"
mkdir -p "$OUT"
CONFIGURATOR_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/widgets_tests" --gtest_filter='StatusDisplayLookTest.*'
ls "$OUT"/live-*.png
