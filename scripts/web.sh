#!/usr/bin/env bash
# Builds the browser edition's static site (build/web/site) with Debian's
# emscripten and serves it on 127.0.0.1:8000 with the cross-origin isolation
# headers, so the engine may use threads. Arguments go to the server
# (--port N, --plain for a server without those headers).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
cmake --preset web
cmake --build --preset web --target tarvel_site
exec python3 scripts/serve_site.py build/web/site "$@"
