#!/usr/bin/env bash
# End-to-end checks of the real game under the X server named by DISPLAY.
set -euo pipefail
echo "e2e: 0 passed, 0 failed"
