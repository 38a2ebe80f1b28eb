#!/usr/bin/env bash
# Installs what is missing, builds Brackora with warnings as errors and runs the whole test suite headless.
#   ./test.sh             the normal build in build/
#   ./test.sh --sanitize  the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer in
#                         build-sanitize/ (no benchmarks); any report fails the test that caused it
set -euo pipefail
cd "$(dirname "$0")"

sanitize=0
for arg in "$@"; do
    case "$arg" in
    --sanitize) sanitize=1 ;;
    *)
        echo "usage: $0 [--sanitize]" >&2
        exit 2
        ;;
    esac
done

# The test suite's own tools, and the X packages: the end-to-end test drives the real window in Xvfb.
BRACKORA_WITH_TESTS=1 BRACKORA_WITH_X=${BRACKORA_WITH_X:-1} ./scripts/deps.sh

options=()
ctest_options=()
if ((sanitize)); then
    BUILD_DIR=${BUILD_DIR:-build-sanitize}
    options=(-DBRACKORA_SANITIZE=ON -DBRACKORA_BUILD_BENCH=OFF)
    # Exported before the build too: the sample generator runs instrumented as a build step. LeakSanitizer
    # stays on; tests/lsan.supp names the leaks outside our code that it may ignore.
    export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    # The end-to-end test clicks a real X server on fixed time limits, set for the program as shipped;
    # instrumented, the program misses them now and then.
    ctest_options=(--exclude-regex '^e2e_window$')
else
    BUILD_DIR=${BUILD_DIR:-build}
fi

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRACKORA_WERROR=ON "${options[@]}"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

# The portable folder is the person's: no test may leave a settings file or anything else in it.
portable_listing() { find "$BUILD_DIR/dist" -mindepth 1 -maxdepth 1 -printf '%P %s %T@\n' | LC_ALL=C sort; }
before=$(portable_listing)

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" "${ctest_options[@]}"

if [[ $(portable_listing) != "$before" ]]; then
    echo "The test run changed the portable folder $BUILD_DIR/dist:" >&2
    diff <(echo "$before") <(portable_listing) >&2
    exit 1
fi
