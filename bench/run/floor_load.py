#!/usr/bin/env python3
# floor_load.py GAME ASSETS [TIMEOUT]: starts a run (the first floor loads), plays on a while, quits (the floor unloads);
# prints the seconds from start to "scene-load Floor1", to "scene-unload Floor1" (the unload done) and to exit.
import subprocess, sys, time, tempfile, os, re
game, assets = sys.argv[1], sys.argv[2]
timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 300
d = tempfile.mkdtemp()
open(d + "/s.txt", "w").write("frames 60\ntap 460 965\nframes 120\nquit\n")
t0 = time.monotonic()
p = subprocess.Popen([game, "--headless", "--trace", "--assets", assets, "--data-dir", d, "--script", d + "/s.txt"],
                     stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
marks = {}
try:
    for line in p.stderr:
        t = time.monotonic() - t0
        if "scene-load Floor1" in line and "load" not in marks: marks["load"] = t
        if "scene-unload Floor1" in line: marks["unload-start"] = t
        if "error" in line: print(line.strip()[:300])
        if t > timeout: p.kill(); marks["killed"] = t; break
    p.wait()
except KeyboardInterrupt: p.kill()
marks["exit"] = time.monotonic() - t0
print({k: round(v, 3) for k, v in marks.items()}, "status", p.returncode)
