#!/usr/bin/env bash
# Rewrites the golden hashes in tests/golden/ from the current build (scripts/setup.sh first).
# Only for a deliberate change of what the game does or draws, never to make a change made for
# speed pass: read docs/GRAPHICS.md ("Golden replays") first, and say in the commit why the
# pixels or the game's state changed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target test_golden
MARLOVEK_WRITE_GOLDENS=1 ./build/tests/test_golden
git status --short tests/golden
