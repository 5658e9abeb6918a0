#!/usr/bin/env bash
# The pixel tests (tests/gfx, tests/render, tests/golden) on a build whose rasteriser uses only
# the scalar reference loops (MARLOVEK_SCALAR=ON, no Highway), in build-scalar/. They must give
# exactly the pixels of the vectorised build.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-scalar
cmake -S . -B build-scalar -G Ninja -DMARLOVEK_SCALAR=ON -DMARLOVEK_SDL=OFF -DMARLOVEK_BENCH=OFF \
    > build-scalar/configure.log 2>&1 || { cat build-scalar/configure.log; exit 1; }
cmake --build build-scalar --target test_gfx test_render test_golden
for t in gfx render golden; do
    echo "scalar build: test_$t"
    ./build-scalar/tests/test_$t --gtest_brief=1
done
