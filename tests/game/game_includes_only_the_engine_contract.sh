#!/usr/bin/env bash
# Game code reaches the engine through its contract: every file under Assets/Scripts includes
# Platform/Engine.h and no other engine header; the registration file may also include
# Platform/Registration.h. Any other include is named with its file and line, status 1.
#   game_includes_only_the_engine_contract.sh <checkout>
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
scripts="$root/Assets/Scripts"
[ -d "$scripts" ] || { echo "no folder $scripts" >&2; exit 2; }
registration="Assets/Scripts/GameComponents.cpp"
bad=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  header=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1/' <<< "${rest#*:}")
  rel=${file#"$root"/}
  [ "$header" = "Platform/Engine.h" ] && continue
  [ "$rel" = "$registration" ] && [ "$header" = "Platform/Registration.h" ] && continue
  echo "$rel:${rest%%:*}: includes $header; game code includes Platform/Engine.h only (add what it needs there)" >&2
  bad=1
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Platform/' "$scripts")
if [ "$bad" -ne 0 ]; then exit 1; fi
echo "every file under Assets/Scripts reaches the engine through Platform/Engine.h"
