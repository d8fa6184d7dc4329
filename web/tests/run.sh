#!/usr/bin/env bash
# The browser build's tests, on the site in build-web/site (scripts/web.sh build) and the
# desktop build in build/ (to compare with): the routes under node, then the page in Debian's
# Chromium, headless, as a phone. Installs what is missing: Chromium, and the pinned npm
# package that drives it (package-lock.json).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
site=$root/build-web/site
[ -f "$site/twofloors.wasm" ] || { echo "web tests: no browser build in $site (scripts/web.sh build)" >&2; exit 1; }

if ! command -v chromium >/dev/null; then
  [ "$(id -u)" -eq 0 ] || { echo "web tests: install chromium: sudo apt-get install -y chromium" >&2; exit 1; }
  apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium >&2
fi
if [ ! -d "$here/node_modules/playwright-core" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

# The server picks a free port and says which.
log=$(mktemp)
python3 "$root/web/serve.py" "$site" --port 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 100); do
  grep -q 'serving' "$log" && break
  sleep 0.05
done
url=$(grep -o 'http://[^ ]*' "$log" | head -n 1)
[ -n "$url" ] || { cat "$log" >&2; exit 1; }

export TWOFLOORS_SITE=$site TWOFLOORS_URL=$url TWOFLOORS_CHROMIUM=$(command -v chromium)
export TWOFLOORS_DESKTOP=$root/build/App/twofloors TWOFLOORS_SAVE_TOOL=$root/build/tools/twofloors-save/twofloors-save
export TWOFLOORS_ROUTES=$root/Assets/Routes
cd "$here"
# The files given (routes.test.js, ...), or every one.
if [ $# -eq 0 ]; then set -- ./*.test.js; fi
# One file at a time: the page tests play in real time and want the cores to themselves.
node --test --test-concurrency=1 "$@"
