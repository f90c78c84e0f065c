#!/usr/bin/env bash
# Runs the whole test suite: installs missing Debian packages, builds, runs ctest.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
homeguard_setup all
ctest --test-dir build --output-on-failure -j"$(nproc 2>/dev/null || echo 2)"
