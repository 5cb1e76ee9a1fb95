#!/bin/sh
# Pictures of the main window for the four kinds of device its layout tells
# apart (one satellite input with DVB-T output, two inputs on a
# remultiplexer, two inputs on one DVB-S output, terrestrial input with DVB-C
# output, ASI input with DVB-S output), each in English, Italian and French, drawn on a virtual
# 1280 x 1024 X screen and saved as build/screenshots/<device>-<language>.png.
#   tools/screenshot-main.sh            (BUILD=other-folder to use another build)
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
    "$BUILD/tests/widgets_tests" --gtest_filter='MainWindowLookTest.*'
ls "$OUT"/*.png
