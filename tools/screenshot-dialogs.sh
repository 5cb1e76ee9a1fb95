#!/bin/sh
# Shows the splash, the about box and the language wizard on a virtual
# 1280x1024 screen and saves a picture of each under build/screenshots/.
# Usage: tools/screenshot-dialogs.sh [build folder]
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target show-dialogs
mkdir -p "$BUILD/screenshots"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD/show-dialogs" "$BUILD/screenshots"
