#!/bin/sh
# Pictures of the settings windows on a two-input box with a CAM (the
# working-mode dialog in both modes, the CAM module information window, the
# NIT identifiers, the CAM settings, the service channel dialog and the five
# tuning dialogs), each
# in English, Italian and French, drawn on a virtual 1280 x 1024 X screen and
# saved as build/screenshots/settings-<window>-<language>.png. A window is
# added by one line in tests/widgets/SettingsWindowsLookTest.cpp.
#   tools/screenshot-settings.sh            (BUILD=other-folder to use another build)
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
    "$BUILD/tests/widgets_tests" --gtest_filter='SettingsWindowsLookTest.*'
ls "$OUT"/settings-*.png
