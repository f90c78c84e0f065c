#!/usr/bin/env bash
# Runs the whole test suite: installs missing Debian packages, builds, runs ctest,
# then builds the browser version (libraries from the cache when present) and drives
# it in headless Chromium, and runs the golden sim scripts under node against the
# native build. HOMEGUARD_SKIP_WEB=1 leaves the browser part out.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
homeguard_setup all
jobs=$(nproc 2>/dev/null || echo 2)
ctest --preset dev -j"$jobs"
if [ -z "${HOMEGUARD_SKIP_WEB:-}" ]; then
  HOMEGUARD_WERROR=ON HOMEGUARD_JOBS=$jobs ./web.sh
  (cd web/test && npm ci --no-audit --no-fund --loglevel=error && node --test canvas_scale.test.mjs framebuffer_checks.test.mjs browser.test.mjs site.test.mjs wake_lock.test.mjs sim.test.mjs)
fi
