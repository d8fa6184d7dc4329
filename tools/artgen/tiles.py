"""32x32 map tiles and props in the sprites' pixel style.

Floors, walls and the roof are opaque and tile seamlessly; props (book,
plant, desk) are transparent with the same 1-px dark outline as characters.
"""

import os
import random

from PIL import Image

import imgio
from palette import rgb, mix, shade

N = 32
INK = rgb("#1e1424")


class Tile:
    def __init__(self, fill=None):
        self.img = Image.new("RGBA", (N, N), fill or (0, 0, 0, 0))
        self.px = self.img.load()

    def put(self, x, y, c):
        if 0 <= x < N and 0 <= y < N:
            self.px[x, y] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def hline(self, x0, x1, y, c):
        self.rect(x0, y, x1, y, c)

    def vline(self, x, y0, y1, c):
        self.rect(x, y0, x, y1, c)

    def outline(self, c=INK):
        """Dark 1-px edge around everything opaque (props only)."""
        src = self.img.copy().load()
        for y in range(N):
            for x in range(N):
                if src[x, y][3]:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < N and 0 <= ny < N and src[nx, ny][3]:
                        self.px[x, y] = c
                        break


# ------------------------------------------------------------------ floors

def floor_wood():
    rnd = random.Random(11)
    base = [rgb("#b27a4a"), rgb("#a86f42"), rgb("#bc8654"), rgb("#a2683e")]
    t = Tile()
    for row in range(4):
        y0 = row * 8
        c = base[row]
        t.rect(0, y0, N - 1, y0 + 7, c)
        t.hline(0, N - 1, y0 + 7, shade(c, -0.35))          # seam between planks
        t.hline(0, N - 1, y0, shade(c, 0.12))               # light top edge
        cut = (row * 13 + 5) % N                             # staggered plank ends
        t.vline(cut, y0, y0 + 6, shade(c, -0.35))
        for _ in range(5):                                   # grain
            gx, gy = rnd.randrange(N), y0 + rnd.randrange(2, 6)
            t.hline(gx, min(N - 1, gx + rnd.randrange(3, 8)), gy, shade(c, -0.12))
    return t.img


def floor_tile():
    t = Tile(rgb("#e8e2d6"))
    grout = rgb("#b8b0a4")
    for k in (0, 16):
        t.hline(0, N - 1, k, grout)
        t.vline(k, 0, N - 1, grout)
    for (x0, y0), c in (((1, 1), rgb("#eee8dc")), ((17, 17), rgb("#eee8dc")),
                        ((17, 1), rgb("#dcd4c6")), ((1, 17), rgb("#dcd4c6"))):
        t.rect(x0, y0, x0 + 14, y0 + 14, c)
        t.hline(x0, x0 + 14, y0, shade(c, 0.4))
        t.vline(x0, y0, y0 + 14, shade(c, 0.4))
        t.put(x0 + 3, y0 + 3, (255, 255, 255, 255))
    return t.img


def floor_carpet():
    red, dark, gold = rgb("#a8323e"), rgb("#7e2230"), rgb("#e0b04a")
    t = Tile(red)
    for y in range(N):
        for x in range(N):
            # diamond lattice repeating every 16 px, so the tile wraps
            u, v = (x + 8) % 16 - 8, (y + 8) % 16 - 8
            dd = abs(u) + abs(v)
            if dd == 7:
                t.put(x, y, gold)
            elif dd < 3:
                t.put(x, y, dark if dd else gold)
            elif (x + y) % 2 == 0 and dd > 7:
                t.put(x, y, shade(red, -0.08))
    return t.img


# ------------------------------------------------------------------ walls & structure

def wall_top():
    """The top face of a wall seen from above: dark cap with a lighter rim."""
    c = rgb("#4a3e5a")
    t = Tile(c)
    for y in range(N):
        for x in range(N):
            if (x // 8 + y // 8) % 2 == 0:
                t.put(x, y, shade(c, -0.08))
    t.hline(0, N - 1, 0, shade(c, 0.25))
    t.hline(0, N - 1, N - 1, shade(c, -0.4))
    return t.img


def wall_front():
    """The visible face of a wall: wallpaper above, wood panelling below."""
    paper, stripe = rgb("#efe0c8"), rgb("#e2ccb0")
    t = Tile(paper)
    t.hline(0, N - 1, 0, rgb("#3a2e4a"))
    t.hline(0, N - 1, 1, rgb("#6a5a7a"))
    for x in range(0, N, 8):
        t.vline(x + 2, 2, 17, stripe)
        t.vline(x + 3, 2, 17, stripe)
        t.put(x + 6, 6, rgb("#d8475e"))
        t.put(x + 6, 13, rgb("#2b7d94"))
    wood = rgb("#8a5a3a")
    t.rect(0, 18, N - 1, N - 1, wood)
    t.hline(0, N - 1, 18, rgb("#b27a4a"))
    t.hline(0, N - 1, 19, rgb("#5a3a24"))
    for x in range(0, N, 16):
        t.rect(x + 2, 21, x + 13, 28, shade(wood, 0.1))
        t.hline(x + 2, x + 13, 28, shade(wood, -0.3))
        t.vline(x + 13, 21, 28, shade(wood, -0.3))
    t.hline(0, N - 1, 30, rgb("#4a2e1c"))
    t.hline(0, N - 1, 31, rgb("#2e1c12"))
    return t.img


def _door_frame(t):
    frame = rgb("#5a3a24")
    t.rect(0, 0, N - 1, N - 1, rgb("#efe0c8"))
    t.hline(0, N - 1, 0, rgb("#3a2e4a"))
    t.rect(3, 2, 28, 31, frame)
    t.rect(4, 3, 27, 31, shade(frame, -0.2))
    t.hline(3, 28, 2, rgb("#8a5a3a"))


def door_closed():
    t = Tile()
    _door_frame(t)
    leaf = rgb("#a8703e")
    t.rect(5, 4, 26, 31, leaf)
    t.vline(26, 4, 31, shade(leaf, -0.25))
    for y0, y1 in ((6, 15), (18, 29)):
        t.rect(8, y0, 23, y1, shade(leaf, 0.1))
        t.hline(8, 23, y1, shade(leaf, -0.3))
        t.vline(23, y0, y1, shade(leaf, -0.3))
    t.rect(22, 17, 23, 18, rgb("#e6b844"))
    t.put(22, 17, rgb("#fff0a0"))
    return t.img


def door_open():
    t = Tile()
    _door_frame(t)
    t.rect(5, 4, 26, 31, rgb("#1a1426"))
    # warm light spilling from the next room
    for y in range(20, 32):
        t.hline(8 - (y - 20) // 4, 23 + (y - 20) // 4, y, mix(rgb("#1a1426"), rgb("#ffd77a"), 0.18 + (y - 20) * 0.02))
    leaf = rgb("#a8703e")
    t.rect(5, 4, 8, 31, leaf)
    t.vline(8, 4, 31, shade(leaf, -0.3))
    t.put(7, 17, rgb("#e6b844"))
    return t.img


def roof():
    """Room cover seen from above: overlapping shingles, fully opaque."""
    base = rgb("#6a3a4a")
    t = Tile(base)
    for row in range(4):
        y0 = row * 8
        off = 0 if row % 2 == 0 else 4
        for k in range(-1, 4):
            x0 = k * 8 + off
            for y in range(y0, y0 + 8):
                for x in range(x0, x0 + 8):
                    xx = x % N
                    depth = y - y0
                    c = shade(base, 0.12 - depth * 0.03)
                    if x == x0 or depth == 7:
                        c = shade(base, -0.35)
                    t.put(xx, y, c)
            t.put((x0 + 2) % N, y0 + 1, shade(base, 0.3))
    return t.img


def stairs():
    t = Tile(rgb("#7a5a42"))
    steps = 6
    for k in range(steps):
        y0 = 2 + k * 5
        c = shade(rgb("#c89a68"), -0.07 * (steps - 1 - k))   # upper steps fade into the dark
        t.rect(4, y0, 27, y0 + 4, c)
        t.hline(4, 27, y0, shade(c, 0.25))
        t.hline(4, 27, y0 + 4, shade(c, -0.35))
    for x in (1, 2, 29, 30):
        t.vline(x, 0, N - 1, rgb("#5a3a24") if x in (1, 30) else rgb("#a8703e"))
    t.hline(0, N - 1, 0, rgb("#3a2418"))
    # an arrow hint: this leads to the other floor
    for i, w in enumerate((0, 1, 2)):
        t.hline(15 - w, 16 + w, 13 + i, rgb("#fff0c0"))
    return t.img


def elevator():
    metal, dark = rgb("#a8b0bc"), rgb("#6a7280")
    t = Tile(rgb("#efe0c8"))
    t.hline(0, N - 1, 0, rgb("#3a2e4a"))
    t.rect(3, 5, 28, 31, dark)
    t.rect(4, 6, 15, 31, metal)
    t.rect(16, 6, 27, 31, metal)
    t.vline(15, 6, 31, rgb("#4a505c"))
    t.vline(16, 6, 31, rgb("#d8dde4"))
    for x in (6, 18):
        t.vline(x, 8, 29, shade(metal, 0.25))
    t.rect(11, 1, 20, 4, rgb("#2a2a34"))
    for i in range(3):  # lit "up" arrow over the doors
        t.hline(13 - i + 2, 18 + i - 2, 1 + i, rgb("#7fe0a0"))
    return t.img


def goal():
    """The exit: a glowing green mat with an arrow pointing out."""
    t = Tile(rgb("#2e6a4a"))
    for y in range(N):
        for x in range(N):
            dd = max(abs(x - 15.5), abs(y - 15.5))
            if dd > 14:
                t.put(x, y, rgb("#1e4a34"))
            elif dd > 12:
                t.put(x, y, rgb("#7fe0a0"))
            elif (x + y) % 4 == 0:
                t.put(x, y, rgb("#3a7a56"))
    green = rgb("#e8fff0")
    for i in range(7):
        t.hline(15 - i, 16 + i, 6 + i, green)
    t.rect(12, 13, 19, 25, green)
    t.hline(12, 19, 25, rgb("#9ad8b0"))
    return t.img


# ------------------------------------------------------------------ props

def item_book():
    t = Tile()
    cover, dk, gold, page = rgb("#d8475e"), rgb("#9a2c44"), rgb("#e6b844"), rgb("#fff4e0")
    t.rect(8, 10, 23, 27, page)
    t.rect(7, 8, 22, 25, cover)
    t.vline(7, 8, 25, dk)
    t.vline(8, 8, 25, dk)
    t.hline(7, 22, 25, dk)
    t.rect(12, 12, 19, 17, gold)
    t.rect(14, 13, 17, 16, dk)
    t.put(15, 14, gold)
    t.hline(9, 21, 9, shade(cover, 0.3))
    t.outline()
    # sparkles: this can be picked up
    for x, y in ((26, 6), (4, 20), (25, 27)):
        t.put(x, y, (255, 255, 255, 255))
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            t.put(x + dx, y + dy, rgb("#fff0a0"))
    return t.img


def plant():
    t = Tile()
    leaf, leaf_dk, leaf_lt = rgb("#4aa85a"), rgb("#2e7a40"), rgb("#8ad878")
    pot, pot_dk = rgb("#c8683a"), rgb("#8a4424")
    for cx, cy, r in ((16, 9, 5), (10, 13, 5), (22, 13, 5), (13, 6, 4), (19, 6, 4), (16, 15, 5)):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    c = leaf if (x - cx) + (y - cy) < r // 2 else leaf_dk
                    t.put(x, y, c)
        t.put(cx - 1, cy - 2, leaf_lt)
        t.put(cx - 2, cy - 1, leaf_lt)
    t.rect(10, 20, 21, 29, pot)
    t.rect(9, 19, 22, 21, shade(pot, 0.15))
    t.vline(21, 22, 29, pot_dk)
    t.hline(10, 21, 29, pot_dk)
    t.hline(9, 22, 21, pot_dk)
    t.outline()
    return t.img


def desk():
    t = Tile()
    top, top_lt, side, leg = rgb("#b27a4a"), rgb("#cc9460"), rgb("#7a4e2e"), rgb("#5a3a24")
    t.rect(2, 8, 29, 19, top)
    t.hline(2, 29, 8, top_lt)
    t.rect(2, 20, 29, 23, side)
    t.rect(3, 24, 5, 30, leg)
    t.rect(26, 24, 28, 30, leg)
    t.rect(12, 21, 19, 22, rgb("#e6b844"))  # drawer handle strip
    # paper and a lamp on top
    t.rect(6, 11, 12, 16, rgb("#fff8ec"))
    t.hline(7, 11, 13, rgb("#c8c0b0"))
    t.hline(7, 10, 15, rgb("#c8c0b0"))
    t.rect(20, 4, 25, 7, rgb("#2b7d94"))
    t.rect(22, 8, 23, 13, rgb("#3a3a44"))
    t.rect(20, 13, 25, 14, rgb("#3a3a44"))
    t.hline(21, 24, 7, rgb("#ffe08a"))
    t.outline()
    return t.img


TILES = {
    "floor_wood": floor_wood, "floor_tile": floor_tile, "floor_carpet": floor_carpet,
    "wall_top": wall_top, "wall_front": wall_front, "door_closed": door_closed, "door_open": door_open,
    "roof": roof, "stairs": stairs, "elevator": elevator, "goal": goal,
    "item_book": item_book, "plant": plant, "desk": desk,
}


def generate(outdir):
    for name, fn in TILES.items():
        imgio.save(fn(), os.path.join(outdir, "Sprites", "Tiles", name + ".png"))
