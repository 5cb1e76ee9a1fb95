#!/bin/sh
# A picture of the apply dialog after a run with mixed results (a service
# added, one already on the output, one refused six times) against the
# simulated box, drawn on a virtual 1280 x 1024 X screen and saved as
# build/screenshots/apply-dialog.png; and the dialog laid out for each kind of
# input and output in English, Italian and French with the longest line a run
# writes, saved as build/screenshots/apply-<kind>-<language>.png.
#   tools/screenshot-apply.sh           (BUILD=other-folder to use another build)
set -e
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
if [ ! -f "$BUILD/build.ninja" ] && [ ! -f "$BUILD/Makefile" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" --target e2e_tests widgets_tests devsim configurator
OUT="$(pwd)/$BUILD/screenshots"
mkdir -p "$OUT"
CONFIGURATOR_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb CONFIGURATOR_COM1=/nonexistent/configurator-test-port \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/e2e_tests" --gtest_filter='*ApplyConfigE2ETest*MixedResults*'
CONFIGURATOR_SCREENSHOT_DIR="$OUT" QT_QPA_PLATFORM=xcb CONFIGURATOR_COM1=/nonexistent/configurator-test-port \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/widgets_tests" --gtest_filter='frmConfigLookTest.*'
ls "$OUT"/apply-*.png
