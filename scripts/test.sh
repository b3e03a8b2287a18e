#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UndefinedBehaviorSanitizer, and runs
# every test: the unit tests, the scenario scripts, the workload checks, the screenshot checks of
# the OpenGL ES build and the bounded fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

# LeakSanitizer exits without flushing stdout in some runners: keep the output line-buffered.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_AUDIODRIVER=dummy

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# The phone's renderer: the GLES build of the host and the render checks only (release, not every
# test twice), drawn on Mesa's OpenGL ES 3 context.
cmake --preset gles >/dev/null
cmake --build --preset gles -j "$jobs" --target deepquad render_smoke render_shadow render_contact_shadow
ctest --test-dir build/dist -R '_offscreen$' -j "$jobs" --output-on-failure

# The fuzz targets need clang's libFuzzer: a separate, small build.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_targets
ctest --test-dir build/fuzz -R '^fuzz_' -j 2 --output-on-failure
