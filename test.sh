#!/usr/bin/env bash
# Installs what is missing, builds the plug-in, its tools and tests, and runs every test.
# Usage: ./test.sh [--sanitize]
#   --sanitize   build and run the tests with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"

build_dir=build/test
options=(-DCMAKE_BUILD_TYPE=Release)
if [[ "${1:-}" == "--sanitize" ]]; then
    build_dir=build/sanitize
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DK530_SANITIZE=ON)
elif [[ $# -gt 0 ]]; then
    echo "usage: ./test.sh [--sanitize]" >&2
    exit 2
fi

scripts/install-packages.sh --tests

generator=()
if command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi

cmake -S . -B "$build_dir" "${generator[@]}" "${options[@]}"
cmake --build "$build_dir" --parallel "$(nproc)"

# The editor tests need a display; no test writes outside its own temporary folders.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
xvfb-run -a -s "-screen 0 1920x1200x24" \
    ctest --test-dir "$build_dir" --parallel "$(nproc)" --output-on-failure --timeout 900
