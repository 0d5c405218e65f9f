#!/usr/bin/env bash
# Sets everything up, builds the client and the service, and starts the application.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
exec "$here/build/release/tessarel" "$@"
