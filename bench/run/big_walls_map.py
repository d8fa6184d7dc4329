#!/usr/bin/env python3
# big_walls_map.py ASSETS OUT KIND N [COUNT]: a copy of ASSETS in OUT whose Floor1 map has big walls.
#   checker N: an N x N map, its Walls layer a checkerboard of solid tiles
#   polygon N [COUNT]: the Walls layer an object layer of COUNT (1) comb-shaped polygons of N points
import json, os, shutil, sys, math
assets, out, kind, n = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
if os.path.exists(out): shutil.rmtree(out)
shutil.copytree(assets + "/Scenes", out + "/Scenes")
os.system("cp -rs '%s/Resources' '%s/Resources'" % (os.path.abspath(assets), out))
shutil.rmtree(out + "/Resources/Maps")
shutil.copytree(assets + "/Resources/Maps", out + "/Resources/Maps")
p = out + "/Resources/Maps/Floor1.tmj"
j = json.load(open(p))
if kind == "checker":
    j["width"] = j["height"] = n
    for l in j["layers"]:
        l["width"] = l["height"] = n
        if l["name"] == "Walls":
            l["data"] = [4 if (x + y) % 2 == 0 else 0 for y in range(n) for x in range(n)]
        else:
            l["data"] = [1] * (n * n)
    if n > 1024: j["layers"] = [l for l in j["layers"] if l["name"] == "Walls"]  # within the size limit
else:
    # A comb: teeth along the top, so most corners are reflex in turn.
    pts = []
    teeth = (n - 2) // 4
    w = 8.0
    for i in range(teeth):
        x = i * w * 2
        pts += [{"x": x, "y": 0}, {"x": x + w, "y": 0}, {"x": x + w, "y": 200}, {"x": x + 2 * w, "y": 200}]
    pts += [{"x": teeth * 2 * w, "y": 400}, {"x": 0, "y": 400}]
    count = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    for l in j["layers"]:
        if l["name"] == "Walls":
            for k in ["data", "width", "height", "encoding", "compression"]: l.pop(k, None)
            l["type"] = "objectgroup"
            l["objects"] = [{"id": 1 + i, "x": 10, "y": 10 + 500 * i, "polygon": pts} for i in range(count)]
json.dump(j, open(p, "w"), separators=(",", ":"))
print(len(open(p).read()), "bytes;", len(pts) if kind != "checker" else n * n // 2, "walls/points")
