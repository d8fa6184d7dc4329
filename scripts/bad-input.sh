#!/usr/bin/env bash
# Bad input never crashes, hangs or passes silently: the game and the save inspector run
# against every kind of hostile input found so far (a broken or huge data file, a FIFO, a
# full disk, a bad number on the command line, no display, a signal), each on its own copy
# of the assets, each within a few seconds, and each must end with the exit status it names
# and, where it says one, the line on stderr that tells why.
#   scripts/bad-input.sh <twofloors> <Assets folder> [<twofloors-save>]
# Prints one line per case (pass or FAIL) and exits 1 when any failed.
set -uo pipefail
bin=$(realpath "$1")
assets=$(realpath "$2")
inspector=${3:+$(realpath "$3")}
python=/usr/bin/python3
work=$(mktemp -d)
children=()
cleanup() {
  for pid in "${children[@]}"; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# The table runs headless: no window, whatever the desktop.
export SDL_AUDIODRIVER=dummy
failures=0 cases=0

# --- running one case ---
# Each case gets $dir, its folder,: an Assets copy in $dir/assets whose Resources files
# are links to the real ones (so one can be replaced) and whose Routes are the real ones, and
# an empty data folder $dir/data.
new_case() {
  dir=$work/case$cases
  mkdir -p "$dir/assets/Scenes" "$dir/data"
  cp "$assets"/Scenes/*.json "$dir/assets/Scenes/"
  cp -rs "$assets/Resources" "$dir/assets/Resources"
  ln -s "$assets/Routes" "$dir/assets/Routes"
}

# expect NAME STATUS PATTERN -- COMMAND...: runs COMMAND (at most 10 s) in $dir, and
# checks its status and that stderr matches PATTERN (an extended regex; empty: anything).
# COMMAND `game ARGS` is the game headless on the case's assets and data folder.
expect() {
  local name=$1 want=$2 pattern=$3
  shift 4
  local command=("$@")
  [ "$1" != game ] || command=("$bin" --headless --assets "$dir/assets" --data-dir "$dir/data" "${@:2}")
  (cd "$dir" && timeout -k 2 10 "${command[@]}" > "$dir/stdout" 2> "$dir/stderr")
  local got=$? problem=""
  if [ "$got" -eq 124 ] || [ "$got" -eq 137 ]; then problem="timed out (a hang)"
  elif [ "$got" -ne "$want" ]; then problem="exit status $got, expected $want"
  elif [ -n "$pattern" ] && ! grep -Eq -- "$pattern" "$dir/stderr"; then problem="stderr lacks /$pattern/"
  fi
  report "$name" "$problem"
}

report() {
  cases=$((cases + 1))
  if [ -z "$2" ]; then
    echo "pass  $1"
  else
    failures=$((failures + 1))
    echo "FAIL  $1: $2"
    sed 's/^/        | /' "$dir/stderr" | tail -n 8
  fi
}

# Edits a scene of the case's copy with a Python expression on `j` (the parsed JSON).
edit_scene() {
  "$python" - "$dir/assets/Scenes/$1.json" "$2" <<'EOF'
import json, sys
path, code = sys.argv[1], sys.argv[2]
j = json.load(open(path, encoding="utf-8"))
def strip(o, t):
    o["components"] = [c for c in o.get("components", []) if c["type"] != t]
    for c in o.get("children", []): strip(c, t)
exec(code)
json.dump(j, open(path, "w", encoding="utf-8"), ensure_ascii=False)
EOF
}

# --- 1, 3, 13, 15: numbers, nesting and keys in scene files ---
new_case; sed -i -E '0,/"orthoSize": *[0-9.]+/s//"orthoSize": 1e400/' "$dir/assets/Scenes/Persistent.json"
expect "1 orthoSize 1e400 in a scene" 1 "Persistent.json.*orthoSize" -- game --frames 5
new_case; "$python" -c "
n = 100000
print('{\"objects\": [' + '{\"name\": \"a\", \"children\": [' * n + ']}' * n + ']}')" > "$dir/assets/Scenes/MainMenu.json"
expect "3 100000 nested children" 1 "MainMenu.json" -- game --frames 30
new_case; "$python" -c "
n = 100000
print('{\"objects\": [{\"name\": \"a\", \"components\": [{\"type\": \"Settings\", \"ranTime\": ' + '[' * n + ']' * n + '}]}]}')" > "$dir/assets/Scenes/MainMenu.json"
expect "3 a field of 100000 nested arrays" 1 "MainMenu.json" -- game --frames 30
new_case; sed -i -E '0,/"sortingOrder": *-?[0-9]+/s//"sortingOrder": 4294967305/' "$dir/assets/Scenes/Persistent.json"
expect "13 sortingOrder 4294967305" 1 "sortingOrder" -- game --frames 5
new_case; sed -i -E '0,/"name": *"([^"]*)"/s//"name": "\1", "name": "\1"/' "$dir/assets/Scenes/MainMenu.json"
expect "15 a key written twice in one object" 1 "MainMenu.json" -- game --frames 30

# --- 2, 14: images ---
new_case
sprite=$(cd "$assets/Resources" && find . -name '*.png' -path '*Sprite*' | head -n 1)
[ -n "$sprite" ] || sprite=$(cd "$assets/Resources" && find . -name '*.png' | head -n 1)
rm "$dir/assets/Resources/$sprite"
"$python" - "$dir/assets/Resources/$sprite" <<'EOF'
import struct, sys, zlib
# A 30000 x 30000 black PNG, one bit a pixel: about 110 KB on disk, 3.6 GB as pixels.
w = h = 30000
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
z = zlib.compressobj(9)
row = b"\0" * (1 + w // 8)
idat = b"".join(z.compress(row) for _ in range(h)) + z.flush()
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 1, 0, 0, 0, 0))
                              + chunk(b"IDAT", idat) + chunk(b"IEND", b""))
EOF
expect "2 a 30000x30000 sprite with --screenshot" 1 "$(basename "$sprite")" -- game --frames 30 --screenshot "$dir/shot.png"
new_case; rm "$dir/assets/Resources/$sprite"
expect "14 a sprite file removed" 1 "$(basename "$sprite" .png)" -- game --frames 30

# --- the floors' maps: read when a run starts and the first floor loads ---
start_run() { printf 'frames 60\ntap 460 965\nframes 300\n' > "$dir/start.txt"; }
# edit_map FILE PYTHON: replaces the link to a map or tileset with an edited copy (j is its JSON).
edit_map() {
  local file=$dir/assets/Resources/Maps/$1
  "$python" - "$(readlink -f "$file")" "$file.new" "$2" <<'EOF2'
import json, sys
j = json.load(open(sys.argv[1]))
exec(sys.argv[3])
open(sys.argv[2], "w").write(json.dumps(j))
EOF2
  rm "$file"; mv "$file.new" "$file"
}
new_case; start_run; rm "$dir/assets/Resources/Maps/Floor1.tmj"
expect "23 the first floor's map missing" 1 "Floor1.json: /Map: Tilemap.map: no map \"Maps/Floor1.tmj\"" -- game --script "$dir/start.txt"
new_case; start_run; edit_map Floor1.tmj "j = {'type': 'tileset'}"
expect "23 a map that is not a Tiled map" 1 "Floor1.tmj: is not a Tiled map" -- game --script "$dir/start.txt"
new_case; start_run; edit_map Floor1.tmj "j['infinite'] = True"
expect "23 an infinite map" 1 "Floor1.tmj: is an infinite map, which is not supported" -- game --script "$dir/start.txt"
new_case; start_run; edit_map Floor1.tmj "l = j['layers'][1]; l['encoding'] = 'base64'; l['compression'] = 'zlib'; l['data'] = 'eJw='"
expect "23 a compressed layer" 1 "Floor1.tmj: layer \"Walls\": is encoded as base64" -- game --script "$dir/start.txt"
new_case; start_run; edit_map building.tsj "j['image'] = '../Sprites/Tiles/nothere.png'"
expect "23 a tileset image that does not exist" 1 "building.tsj: image .*nothere.png cannot be opened" -- game --script "$dir/start.txt"
# --- 6: walls too big to load fast are refused; within the limits a floor loads at once ---
# comb N POINTS: the Walls layer as N polygons of POINTS points each, combs whose teeth make
# every other corner turn the other way.
comb() {
  edit_map Floor1.tmj "
teeth = ($2 - 2) // 4
pts = []
for i in range(teeth):
    x = i * 16
    pts += [{'x': x, 'y': 0}, {'x': x + 8, 'y': 0}, {'x': x + 8, 'y': 200}, {'x': x + 16, 'y': 200}]
pts += [{'x': teeth * 16, 'y': 400}, {'x': 0, 'y': 400}]
for l in j['layers']:
    if l['name'] == 'Walls':
        for k in ['data', 'width', 'height']: l.pop(k)
        l['type'] = 'objectgroup'
        l['objects'] = [{'id': 1 + i, 'x': 10, 'y': 10 + 500 * i, 'polygon': pts} for i in range($1)]"
}
new_case; start_run; comb 1 3002
expect "6 a polygon wall of 3002 points" 1 "Floor1.tmj: layer \"Walls\": a polygon cannot be a wall: a polygon may have at most 1024 points, found 3002" -- game --script "$dir/start.txt"
new_case; start_run; comb 190 1022
expect "6 190 polygon walls of 1022 points (64790 parts) load and play" 0 "" -- game --script "$dir/start.txt"
new_case; start_run
# 8 MB: within the size a map may have, but 2 million boxes.
edit_map Floor1.tmj "
n = 2048
j['width'] = j['height'] = n
j['layers'] = [l for l in j['layers'] if l['name'] == 'Walls']
j['layers'][0].update(width=n, height=n, data=[4 if (x + y) % 2 == 0 else 0 for y in range(n) for x in range(n)])"
expect "6 a 2048x2048 checkerboard of walls" 1 "Floor1.tmj: layer \"Walls\": needs more than 65536 wall shapes, and a map may have at most 65536" -- game --script "$dir/start.txt"
new_case; start_run; comb 190 1022
"$bin" --headless --trace --assets "$dir/assets" --data-dir "$dir/data" --script "$dir/start.txt" 2> "$dir/stderr" &
pid=$!
children+=("$pid")
for _ in $(seq 200); do grep -q "scene-unload MainMenu" "$dir/stderr" && break; sleep 0.02; done
kill -s TERM "$pid"
# A second; under the sanitizers, whose builds run several times slower, five.
grace=20
if ldd "$bin" 2> /dev/null | grep -q libasan; then grace=100; fi
ended=""
for _ in $(seq "$grace"); do
  if ! kill -0 "$pid" 2> /dev/null; then ended=1; break; fi
  sleep 0.05
done
problem=""
[ -n "$ended" ] || { problem="still running $((grace / 20)) s after SIGTERM"; kill -9 "$pid" 2> /dev/null; }
wait "$pid" 2> /dev/null
status=$?
[ -n "$problem" ] || [ "$status" -eq 143 ] || problem="exit status $status, expected 143"
report "6 SIGTERM while a floor of 190 big polygon walls loads" "$problem"

new_case; start_run; edit_map building.tsj "j['image'] = 'building.tsj'"
expect "16 a tileset image that is not an image" 1 "building.tsj: image .*building.tsj is not a PNG image" -- game --script "$dir/start.txt"
new_case; start_run; edit_map building.tsj "j['tileheight'] = 16777216"
expect "16 tiles 16777216 pixels tall" 1 "building.tsj: is more than 16777216 pixels wide or high" -- game --script "$dir/start.txt"
new_case; start_run; edit_map building.tsj "j['tileheight'] = 4096"
expect "16 tiles past the tileset's image" 1 "building.tsj: has 8 columns and 2 rows of 32x4096 tiles, 256x8192 pixels, past its image's 256x64" -- game --script "$dir/start.txt"
new_case; start_run; edit_map Floor1.tmj "j['layers'].append(dict(j['layers'][1], id=9))"
expect "16 a second Walls layer is named in a warning" 0 "^warning: .*Floor1.tmj: 2 layers are named \"Walls\"" -- game --script "$dir/start.txt"
new_case; start_run; head -c $(( (16 << 20) + 516 )) /dev/zero | tr '\0' ' ' > "$dir/big"; rm "$dir/assets/Resources/Maps/Floor1.tmj"; mv "$dir/big" "$dir/assets/Resources/Maps/Floor1.tmj"
expect "17 a map just past the size limit says its bytes" 1 "Floor1.tmj: the map file is 16777732 bytes, more than a map may hold \(16777216 bytes\)" -- game --script "$dir/start.txt"
new_case; start_run; edit_map Floor1.tmj "j['layers'][1]['data'][0] = 0x1FFFFFFF"
expect "17 a tile id is reported as written" 1 "Floor1.tmj: layer \"Walls\": tile id 536870911 .*is in no tileset" -- game --script "$dir/start.txt"

for manager in GameManager SceneControllerManager; do
  new_case; edit_scene Persistent "for o in j['objects']: strip(o, '$manager')"
  expect "14 $manager removed from the persistent scene" 1 "Persistent.json.*$manager" -- game --frames 30
done

# --- 4, 16: the save file ---
new_case; truncate -s 600M "$dir/data/savedata.txt"
expect "4 a 600 MB savedata.txt" 0 "savedata" -- game --frames 30
[ ! -e "$dir/data/savedata.txt" ] || [ "$(stat -c %s "$dir/data/savedata.txt")" -lt 1000000 ] ||
  report "4 the 600 MB save is set aside" "it is still in place"
for kind in folder fifo urandom loop; do
  new_case
  case $kind in
    folder) mkdir "$dir/data/savedata.txt" ;;
    fifo) mkfifo "$dir/data/savedata.txt" ;;
    urandom) ln -s /dev/urandom "$dir/data/savedata.txt" ;;
    loop) ln -s savedata.txt "$dir/data/savedata.txt" ;;
  esac
  expect "16 savedata.txt as a $kind" 0 "savedata" -- game --frames 30
  if [ -z "$(find "$dir/data" -maxdepth 1 -name 'savedata*' ! -name savedata.txt)" ]; then
    report "16 savedata.txt as a $kind is renamed aside" "nothing was set aside"
  fi
done

# --- 5, 8, 20: the save inspector ---
if [ -n "$inspector" ]; then
  new_case
  deep=$("$python" -c "print('{\"list\": ' + '[' * 60000 + ']' * 60000 + '}')")
  expect "5 inspector: encode 60000 nested arrays" 1 "." -- "$inspector" encode savedTimesEnd "$deep" "$dir/out.txt"
  new_case; mkfifo "$dir/fifo"
  expect "8 inspector: dump a FIFO" 1 "fifo" -- "$inspector" dump "$dir/fifo"
  expect "20 inspector: dump /dev/urandom" 1 "/dev/urandom" -- "$inspector" dump /dev/urandom
fi

# --- 8, 20: files that are not regular files ---
new_case; rm "$dir/assets/Scenes/MainMenu.json"; mkfifo "$dir/assets/Scenes/MainMenu.json"
expect "8 a FIFO as a scene file" 1 "MainMenu.json" -- game --frames 30
new_case; ln -sf /dev/zero "$dir/assets/Scenes/MainMenu.json"
expect "8 /dev/zero as a scene file" 1 "MainMenu.json" -- game --frames 30
new_case; mkfifo "$dir/script.txt"
expect "8 a FIFO as --script" 2 "script.txt" -- game --script "$dir/script.txt"
new_case
expect "8 /dev/zero as --script" 2 "/dev/zero" -- game --script /dev/zero
new_case; rm "$dir/assets/Scenes/MainMenu.json"; mkdir "$dir/assets/Scenes/MainMenu.json"
expect "20 a folder as a scene" 1 "MainMenu.json.*(folder|directory)" -- game --frames 30
new_case; printf '\xef\xbb\xbfframes 2\n' > "$dir/script.txt"
expect "20 a byte-order mark at the start of a script" 0 "" -- game --script "$dir/script.txt"

# --- 6, 11, 19, 20: numbers on the command line ---
new_case
for bad in "--fixed-step 1e-30" "--fixed-step 1e-9" "--seconds nan" "--frame-time nan" "--seconds inf" \
           "--frames 0" "--frames -1" "--frames abc" "--size 99999x99999" "--frame-time 1e-300"; do
  option=${bad%% *}
  # shellcheck disable=SC2086 # the option and its value are two words
  expect "6/11/19/20 $bad" 2 "^$option must be .*(from|at least|above)" -- game $bad
done
expect "19 --frames 0 says the range in words" 2 "^--frames must be a whole number of at least 1" -- game --frames 0

# --- 16, 17: empty names, screenshots and recordings ---
new_case
for option in --autoplay --record --screenshot --data-dir --script --assets --font; do
  expect "16/17 $option \"\"" 2 "^$option needs a name, not an empty one" -- game --frames 2 "$option" ""
done
expect "16 --headless --autoplay \"\" ends" 2 "^--autoplay needs a name" -- game --autoplay ""
expect "17 --screenshot x.bmp" 2 "^--screenshot must name a .png file \(got \"x.bmp\"\)" -- game --frames 2 --screenshot x.bmp
printf 'frames 2\nscreenshot x.bmp\n' > "$dir/script.txt"
expect "17 a script's screenshot x.bmp" 2 "script.txt:2: .*name a .png file" -- game --script "$dir/script.txt"
printf 'frames 2\nscreenshot /nonexistent/x.png\n' > "$dir/script.txt"
expect "17 a script's screenshot into a missing folder says why" 1 "cannot write the screenshot /nonexistent/x.png: .*No such file or directory" -- game --script "$dir/script.txt"
new_case
for i in $(seq 300); do printf 'move %d 500\nframes 1\n' "$i"; done > "$dir/moves.txt"  # a recording of some 6 KB
(cd "$dir" && trap '' XFSZ && ulimit -f 2 && timeout -k 2 10 "$bin" --headless --assets "$dir/assets" \
   --data-dir "$dir/data" --script "$dir/moves.txt" --record "$dir/run.txt" > /dev/null 2> "$dir/stderr")
status=$? problem=""
if [ "$status" -ne 1 ]; then problem="exit status $status, expected 1"
elif ! grep -q "cannot write the recording" "$dir/stderr"; then problem="no error line"
elif [ -e "$dir/run.txt" ] || [ -e "$dir/run.txt.part" ]; then problem="a recording or its .part is left"
fi
report "17 --record into a full filesystem leaves no .part" "$problem"

# --- 16, 17: the ending texts and the talks ---
# replace_resource PATH TEXT: the case's copy of a resource holds TEXT instead.
replace_resource() { rm "$dir/assets/Resources/$1"; printf '%b' "$2" > "$dir/assets/Resources/$1"; }
new_case; replace_resource Datas/list_endingTexts '[]'
expect "16 an empty list of ending texts" 0 "^error: 无法加载JSON文件捏: Datas/list_endingTexts: the list of ending texts is empty" -- game --frames 30
new_case; replace_resource Datas/list_endingTexts '[{"id": 0,, }]'
expect "17 the ending texts' error gives the file's own column" 0 "Datas/list_endingTexts: .*at line 1, column 11:" -- game --frames 30
new_case; start_run; rm "$dir/assets/Resources/Datas/TalkDatas/black_start"*
expect "17 a missing talk names it" 0 "^error: 无法加载JSON文件捏: no resource \"Datas/TalkDatas/black_start\"" -- game --script "$dir/start.txt"
new_case; start_run; replace_resource "Datas/TalkDatas/$(cd "$assets/Resources/Datas/TalkDatas" && ls | grep '^black_start')" '[{"talker": "va_m", "content": "\xe4\xbd"}]'
expect "17 a talk of broken UTF-8 says why" 0 "Datas/TalkDatas/black_start: .*UTF-8" -- game --script "$dir/start.txt"

# --- 16: no home for the saves ---
new_case
expect "16 with HOME and XDG_DATA_HOME unset the saves' folder is said" 0 \
  "^saves: neither XDG_DATA_HOME nor HOME is set; the save files go to $dir/.local/share/twofloors " -- \
  env -u HOME -u XDG_DATA_HOME "$bin" --headless --assets "$dir/assets" --frames 2

# --- 7: single-instance managers ---
new_case; edit_scene MainMenu "j['objects'].append({'name': 'Extra', 'components': [{'type': 'GameManager'}]})"
expect "7 a second GameManager in MainMenu.json" 1 "MainMenu.json: /Extra: GameManager: a second GameManager.*Persistent.json" -- game --frames 30

# --- 9: a full disk ---
new_case
(cd "$dir" && trap '' XFSZ && ulimit -f 2 && timeout -k 2 10 "$bin" --headless --trace --assets "$dir/assets" \
   --data-dir "$dir/data" --frames 2 --screenshot "$dir/shot.png" > /dev/null 2> "$dir/stderr")
status=$? problem=""
if [ "$status" -ne 1 ]; then problem="exit status $status, expected 1"
elif grep -q "\] screenshot " "$dir/stderr"; then problem="the trace still says screenshot"
elif ! grep -q "cannot write the screenshot" "$dir/stderr"; then problem="no error line"
elif [ -e "$dir/shot.png" ] || ls "$dir"/shot.png.* > /dev/null 2>&1; then problem="a partial file is left"
fi
report "9 --screenshot into a full filesystem" "$problem"

# --- a data folder that cannot be written: said once at start-up, no record claimed ---
# Route 3 up to its score page (the route itself waits for the record as its last step).
score_route() {
  rm "$dir/assets/Routes"; mkdir "$dir/assets/Routes"
  "$python" -c "
import json, sys
r = json.load(open(sys.argv[1])); r['steps'] = r['steps'][:-1]; r['steps'].append({'wait': 1})
json.dump(r, open(sys.argv[2], 'w'))" "$assets/Routes/3.json" "$dir/assets/Routes/score.json"
}
for kind in file below-a-file read-only full; do
  [ "$kind" != read-only ] || [ "$(id -u)" -ne 0 ] || continue  # root writes there all the same
  new_case; score_route
  data=$dir/data startup=1
  case $kind in
    file) rmdir "$data"; echo kept > "$data" ;;
    below-a-file) echo kept > "$dir/file"; data=$dir/file/data ;;
    read-only) chmod 555 "$data" ;;
    full) startup="" ;;  # seen only when a save fails
  esac
  # stderr through a pipe, which the file size limit of a full disk does not reach
  (cd "$dir" && trap '' XFSZ && { [ "$kind" != full ] || ulimit -f 0; } &&
   timeout -k 2 10 "$bin" --headless --trace --assets "$dir/assets" --data-dir "$data" --autoplay score 2>&1 > /dev/null) |
    cat > "$dir/stderr"
  status=${PIPESTATUS[0]} problem=""
  said=$(grep -c "^error: 存档文件夹无法写入" "$dir/stderr")
  if [ "$status" -ne 0 ]; then problem="exit status $status, expected 0"
  elif ! grep -q "\] ending-page score$" "$dir/stderr"; then problem="the score page never came"
  elif grep -q "\] record$" "$dir/stderr"; then problem="a record was claimed that was not kept"
  elif [ -n "$startup" ] && [ "$said" -ne 1 ]; then problem="the start-up said it $said times, expected once"
  elif [ -n "$startup" ] && ! grep -q "^error: 存档文件夹无法写入（$data）: .*[a-z]" "$dir/stderr"; then problem="the start-up line names no folder or reason"
  elif [ -z "$startup" ] && [ "$said" -ne 0 ]; then problem="a writable folder was said to be unwritable"
  elif ! grep -Eq "^error: savedEndings存档写入失败（$data/savedEndings.txt）: .+: [A-Z][a-z]+" "$dir/stderr"; then
    problem="no failure line naming the file and the reason"
  fi
  case $kind in
    file) [ "$(cat "$data")" = kept ] || problem="the file under the folder's name changed" ;;
    below-a-file) [ "$(cat "$dir/file")" = kept ] || problem="the file on the folder's way changed" ;;
  esac
  report "a data folder that cannot be written ($kind)" "$problem"
  [ "$kind" != read-only ] || chmod 755 "$data"
done

# --- 10: the menu scene ---
new_case; rm "$dir/assets/Scenes/MainMenu.json"
expect "10 MainMenu.json missing" 1 "MainMenu.json" -- game --frames 60
new_case; printf '{ "objects": [ { "name": "UIManager" ' > "$dir/assets/Scenes/MainMenu.json"
expect "10 MainMenu.json broken" 1 "MainMenu.json" -- game --frames 60

# --- 12: script counts and the trailing wait ---
new_case; printf 'frames 2\nframes 1e19\n' > "$dir/script.txt"
expect "12 a script's frames 1e19" 2 "script.txt:2: .*frames" -- game --script "$dir/script.txt"
new_case; printf 'frames 60\n' > "$dir/script.txt"
expect "12 a script ending on frames 60 waits for them" 0 "\[f61\]" -- game --trace --script "$dir/script.txt"
new_case; printf 'frames 2\nframe-time 1e-300\nframes 60\n' > "$dir/script.txt"
expect "12 a script's frame-time 1e-300, in which no game time would pass" 2 "script.txt:2: .*frame length" -- game --script "$dir/script.txt"

# --- files the run writes by name: only a regular file is replaced ---
# The targets are named .png, as a screenshot must be; the device is one made here (as root)
# or else /dev/full, which only --record can be pointed at (its name is no PNG).
for kind in fifo link folder device; do
  for option in --record --screenshot; do
    new_case
    target=$dir/out.png
    case $kind in
      fifo) mkfifo "$target" ;;
      link) echo kept > "$dir/kept.txt"; ln -s kept.txt "$target" ;;
      folder) mkdir "$target" ;;
      device)
        if [ "$(id -u)" -eq 0 ]; then mknod "$target" c 1 7
        elif [ "$option" = --record ]; then target=/dev/full
        else continue
        fi ;;
    esac
    before=$(stat -c '%F %i' "$target"; cat "$dir/kept.txt" 2> /dev/null)
    expect "$option onto a $kind is refused" 2 "^error: $option $target: is a" -- game "$option" "$target" --frames 2
    after=$(stat -c '%F %i' "$target"; cat "$dir/kept.txt" 2> /dev/null)
    [ "$before" = "$after" ] || report "$option onto a $kind leaves it as it was" "it changed: $before -> $after"
    if [ -n "$(find "$dir" -maxdepth 1 -name 'out.png?*')" ]; then
      report "$option onto a $kind leaves no file beside it" "$(ls "$dir")"
    fi
  done
done
new_case; mkfifo "$dir/out.png"; printf 'frames 2\nscreenshot %s\n' "$dir/out.png" > "$dir/script.txt"
expect "a script's screenshot onto a fifo is refused" 2 "screenshot $dir/out.png: is a FIFO" -- game --script "$dir/script.txt"

# --- closed standard descriptors: the log never goes into a file the game opens ---
new_case
(cd "$dir" && timeout -k 2 10 "$bin" --headless --assets "$dir/assets" --data-dir "$dir/data" --autoplay 3 \
   --record "$dir/rec.txt" 0<&- 1>&- 2>&-)
status=$? problem=""
if [ "$status" -ne 0 ]; then problem="exit status $status, expected 0"
elif grep -Eq '存档|error' "$dir/rec.txt"; then problem="log lines in the recording: $(grep -Em1 '存档|error' "$dir/rec.txt")"
elif ! (cd "$dir" && timeout -k 2 10 "$bin" --headless --assets "$dir/assets" --data-dir "$dir/data2" --script "$dir/rec.txt" \
          > /dev/null 2> "$dir/stderr"); then problem="the recording does not play back"
fi
report "closed stdin, stdout and stderr with --record" "$problem"

# --- a reader that goes away: the run goes on and its ending is saved ---
new_case
(cd "$dir" && timeout -k 2 10 "$bin" --headless --assets "$dir/assets" --data-dir "$dir/data" --trace --autoplay 3 2>&1 | head -n 1 > /dev/null
 exit "${PIPESTATUS[0]}")
status=$? problem=""
if [ "$status" -ne 0 ]; then problem="exit status $status, expected 0"
elif [ -n "$inspector" ] && [ "$("$inspector" dump "$dir/data/savedEndings.txt" 2> /dev/null)" != '{"list":[3]}' ]; then
  problem="ending 3 was not saved"
fi
report "--trace into a pipe closed after one line (SIGPIPE)" "$problem"

# --- a size too large for the memory there is ---
# Under AddressSanitizer no memory limit can be set (its shadow memory wants terabytes of
# address space): these cases are the normal build's.
limits=(800000 1100000 1400000)
if ldd "$bin" 2> /dev/null | grep -q libasan; then limits=(); fi
for limit in "${limits[@]}"; do
  new_case
  (cd "$dir" && ulimit -v "$limit" && timeout -k 2 10 "$bin" --headless --assets "$dir/assets" --data-dir "$dir/data" \
     --size 16384x16384 --screenshot "$dir/shot.png" > /dev/null 2> "$dir/stderr")
  status=$? problem=""
  if [ "$status" -ne 1 ]; then problem="exit status $status, expected 1"
  elif ! grep -q "^error: " "$dir/stderr"; then problem="no error line"
  elif grep -q "terminate called" "$dir/stderr"; then problem="an uncaught exception"
  fi
  report "--size 16384x16384 --screenshot within $((limit / 1000)) MB of memory" "$problem"
done

# --- 17: the camera size in the settings ---
if [ -n "$inspector" ]; then
  for size in 0 -6 2147483647; do
    new_case
    "$inspector" encode settingsData "{\"list\": [5, 3, 2, 100, 10, 10, $size]}" "$dir/data/settingsData.txt" 2> /dev/null
    expect "17 settings with camera size $size" 0 "camera: a lens size of" -- game --frames 30
  done
  # A bonus of the largest int: the countdown stays at the top instead of wrapping below zero.
  new_case
  "$inspector" encode settingsData '{"list": [400, 300, 2, 99, 2147483647, 15, 6]}' "$dir/data/settingsData.txt" 2> /dev/null
  expect "settings with a bonus of 2147483647 seconds" 0 "\] bonus 2147483647$" -- game --trace --autoplay 3
  if grep -q "\] ending 2$" "$dir/stderr"; then report "a bonus of 2147483647 seconds does not end the run" "ending 2"; fi
fi

# --- 18: fonts without the game's glyphs ---
latin=$(fc-match -f '%{file}' 'DejaVu Sans' 2> /dev/null)
if [ -f "$latin" ] && ! fc-list ':lang=zh-cn' file | grep -qF "$latin"; then
  new_case
  expect "18 --font a Latin-only font" 0 "font: .*$(basename "$latin").* has no glyphs" -- game --font "$latin" --screenshot "$dir/shot.png"
  new_case
  mkdir -p "$dir/fc"
  printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
    "$(dirname "$latin")" "$dir/fc/cache" > "$dir/fc/fonts.conf"
  expect "18 fontconfig offering no Chinese face" 0 "font: .* has no glyphs" -- \
    env FONTCONFIG_FILE="$dir/fc/fonts.conf" "$bin" --headless --assets "$dir/assets" --data-dir "$dir/data" --screenshot "$dir/shot.png"
fi

# --- 21: no display ---
new_case
expect "21 a window without a display" 1 "no display to open a window on: run under a desktop session, or use --headless" -- \
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --assets "$dir/assets" --data-dir "$dir/data" --frames 30

# --- 22: the sound libraries' own lines ---
new_case
expect "22 a window without a sound card says only the game's line" 0 "" -- \
  env -u SDL_AUDIODRIVER -u TWOFLOORS_AUDIO_DEBUG SDL_VIDEODRIVER=offscreen "$bin" --assets "$dir/assets" --data-dir "$dir/data" --frames 30
if grep -Eq "^(ALSA lib|AL lib)" "$dir/stderr"; then report "22 no ALSA or OpenAL lines on stderr" "they are there"; fi

# --- signals: a running game ends within a second ---
for mode in headless window; do
  for sig in TERM INT HUP; do
    new_case
    if [ "$mode" = headless ]; then
      "$bin" --headless --assets "$dir/assets" --data-dir "$dir/data" --seconds 600000 --record "$dir/rec.txt" 2> "$dir/stderr" &
    else
      SDL_VIDEODRIVER=offscreen "$bin" --assets "$dir/assets" --data-dir "$dir/data" --seconds 600000 2> "$dir/stderr" &
    fi
    pid=$!
    children+=("$pid")
    sleep 1.5
    kill -s "$sig" "$pid"
    ended=""
    for _ in $(seq 20); do
      if ! kill -0 "$pid" 2> /dev/null; then ended=1; break; fi
      sleep 0.05
    done
    problem=""
    if [ -z "$ended" ]; then
      problem="still running a second after SIG$sig"
      kill -9 "$pid" 2> /dev/null
    fi
    wait "$pid" 2> /dev/null
    status=$?
    want=$((128 + $(kill -l "$sig")))
    [ -n "$problem" ] || [ "$status" -eq "$want" ] || problem="exit status $status, expected $want"
    if [ -z "$problem" ] && [ "$mode" = headless ] && { [ ! -f "$dir/rec.txt" ] || [ -e "$dir/rec.txt.part" ]; }; then
      problem="the recording was not completed"
    fi
    report "SIG$sig ends a running $mode game" "$problem"
  done
done
new_case
"$bin" --headless --assets "$dir/assets" --data-dir "$dir/data" --fixed-step 0.001 --frame-time 1 --seconds 600000 2> "$dir/stderr" &
pid=$!
children+=("$pid")
sleep 1
kill -s TERM "$pid"
sleep 1
problem=""
if kill -0 "$pid" 2> /dev/null; then problem="still running"; kill -9 "$pid"; fi
wait "$pid" 2> /dev/null
report "SIGTERM ends a game whose frames each need 250 fixed steps" "$problem"

# Every game and inspector run above named a path in $work: none may be left running.
dir=$work
left=$(pgrep -f -- "$work" | grep -vx "$$" || true)
report "no process is left behind" "${left:+still running: $left}"

echo "$((cases - failures)) of $cases cases pass"
[ "$failures" -eq 0 ]
