#!/usr/bin/env bash
# Installs what is missing, builds the plug-in in Release and installs the VST3 bundle into ~/.vst3.
# Usage: ./build.sh [--bench]
#   --bench   then measure speed and memory, directly and through the built bundle
set -euo pipefail
cd "$(dirname "$0")"

run_bench=false
if [[ "${1:-}" == "--bench" ]]; then
    run_bench=true
elif [[ $# -gt 0 ]]; then
    echo "usage: ./build.sh [--bench]" >&2
    exit 2
fi

scripts/install-packages.sh

build_dir=build/release
generator=()
if command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi

cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DK530_BUILD_TESTS=OFF
cmake --build "$build_dir" --parallel "$(nproc)"

bundle="$build_dir/K530ZRVTape_artefacts/Release/VST3/K530 ZRV Tape.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/K530 ZRV Tape.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/K530 ZRV Tape.vst3"

if $run_bench; then
    "$build_dir/tools/k530-bench" "$bundle"
fi
