#!/usr/bin/env bash
# Installs what is missing, builds Brackora with the sample catalogue into build/dist/ and starts the browser.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

exec "$BUILD_DIR/dist/brackora"
