#!/usr/bin/env bash
# The game on a copy of its assets whose menu scene is cut short: headless, the run must print
# the scene's error line and end with status 1, not go on as if the game were working.
#   broken_scene_exit.sh <twofloors> <Assets folder>
set -uo pipefail
bin=$1 assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/assets/Scenes" "$work/data"
cp "$assets"/Scenes/*.json "$work/assets/Scenes/"
ln -s "$(cd "$assets/Resources" && pwd)" "$work/assets/Resources"
printf '{ "objects": [ { "name": "UIManager" ' > "$work/assets/Scenes/MainMenu.json"
"$bin" --headless --frames 120 --assets "$work/assets" --data-dir "$work/data" 2> "$work/stderr"
status=$?
cat "$work/stderr" >&2
if [ "$status" -ne 1 ]; then
  echo "expected exit status 1, got $status" >&2
  exit 1
fi
if ! grep -q "MainMenu.json" "$work/stderr"; then
  echo "expected an error line naming MainMenu.json" >&2
  exit 1
fi
echo "exit status 1 after: $(grep MainMenu.json "$work/stderr" | head -1)"
