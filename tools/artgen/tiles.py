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
    def __init__(self, fill=None, size=N):
        self.n = size
        self.img = Image.new("RGBA", (size, size), fill or (0, 0, 0, 0))
        self.px = self.img.load()

    def put(self, x, y, c):
        if 0 <= x < self.n and 0 <= y < self.n:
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


D = 2 * N  # a doorway is two tiles wide, through both rows of its wall
WALL_CAP = rgb("#4a3e5a")


def _doorway(t):
    """The wall around a doorway: the wall's cap on top, a wooden frame below it."""
    frame = rgb("#5a3a24")
    t.rect(0, 0, D - 1, D - 1, WALL_CAP)
    t.hline(0, D - 1, 0, shade(WALL_CAP, 0.25))
    t.rect(0, 22, D - 1, D - 1, rgb("#efe0c8"))
    t.hline(0, D - 1, 22, rgb("#3a2e4a"))
    t.rect(6, 20, D - 7, D - 1, frame)
    t.hline(6, D - 7, 20, rgb("#8a5a3a"))
    t.rect(8, 23, D - 9, D - 1, shade(frame, -0.2))


def door_closed():
    """A double door, closed: two panelled leaves with brass handles in the middle."""
    t = Tile(size=D)
    _doorway(t)
    leaf = rgb("#a8703e")
    for x0, x1 in ((9, 31), (32, 54)):
        t.rect(x0, 24, x1, D - 1, leaf)
        t.vline(x1, 24, D - 1, shade(leaf, -0.25))
        for y0, y1 in ((27, 41), (45, 60)):
            t.rect(x0 + 3, y0, x1 - 3, y1, shade(leaf, 0.1))
            t.hline(x0 + 3, x1 - 3, y1, shade(leaf, -0.3))
            t.vline(x1 - 3, y0, y1, shade(leaf, -0.3))
    for x in (28, 35):
        t.rect(x, 42, x + 1, 44, rgb("#e6b844"))
        t.put(x, 42, rgb("#fff0a0"))
    return t.img


def door_open():
    """The same doorway with both leaves swung in: warm light from the room beyond."""
    t = Tile(size=D)
    _doorway(t)
    dark = rgb("#1a1426")
    t.rect(9, 24, 54, D - 1, dark)
    for y in range(40, D):
        w = (y - 40) // 3
        t.hline(18 - w, 45 + w, y, mix(dark, rgb("#ffd77a"), 0.15 + (y - 40) * 0.012))
    leaf = rgb("#a8703e")
    for x0, x1 in ((9, 13), (50, 54)):
        t.rect(x0, 24, x1, D - 1, leaf)
        t.vline(x1 if x0 < 32 else x0, 24, D - 1, shade(leaf, -0.3))
    return t.img


def _lift_frame(t):
    t.rect(0, 0, D - 1, D - 1, WALL_CAP)
    t.hline(0, D - 1, 0, shade(WALL_CAP, 0.25))
    t.rect(0, 22, D - 1, D - 1, rgb("#efe0c8"))
    t.hline(0, D - 1, 22, rgb("#3a2e4a"))
    t.rect(5, 12, D - 6, D - 1, rgb("#6a7280"))
    t.rect(22, 14, 41, 19, rgb("#2a2a34"))
    for i in range(3):  # the lit arrow over the doors
        t.hline(29 - i, 34 + i, 15 + i, rgb("#7fe0a0"))


def elevator():
    """The old lift, doors shut: two brushed-metal halves."""
    t = Tile(size=D)
    _lift_frame(t)
    metal = rgb("#a8b0bc")
    t.rect(8, 22, 31, D - 1, metal)
    t.rect(32, 22, 55, D - 1, metal)
    t.vline(31, 22, D - 1, rgb("#4a505c"))
    t.vline(32, 22, D - 1, rgb("#d8dde4"))
    for x in (12, 36):
        t.vline(x, 25, D - 3, shade(metal, 0.25))
    return t.img


def elevator_open():
    """The old lift with its doors open: a lit cabin."""
    t = Tile(size=D)
    _lift_frame(t)
    for y in range(22, D):
        t.hline(10, 53, y, mix(rgb("#ffe8b0"), rgb("#c8985a"), (y - 22) / 42))
    metal = rgb("#a8b0bc")
    t.rect(8, 22, 10, D - 1, metal)
    t.rect(53, 22, 55, D - 1, metal)
    t.rect(14, 26, 49, 28, rgb("#8a6a4a"))  # the cabin's handrail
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


def bookshelf():
    """A tall shelf of books against a wall: solid, seen from the front."""
    t = Tile()
    wood, wood_dk, wood_lt = rgb("#7a4e2e"), rgb("#5a3a24"), rgb("#a8703e")
    t.rect(3, 1, 28, 30, wood)
    t.vline(3, 1, 30, wood_lt)
    t.vline(28, 1, 30, wood_dk)
    spines = [rgb("#d8475e"), rgb("#2b7d94"), rgb("#e6b844"), rgb("#4aa85a"), rgb("#6a5a9a"), rgb("#efe0c8")]
    rnd = random.Random(23)
    for y0 in (3, 12, 21):
        t.rect(5, y0, 26, y0 + 7, shade(wood, -0.45))
        x = 5
        while x < 26:
            w = rnd.choice((2, 2, 3))
            h = rnd.choice((5, 6, 7))
            c = rnd.choice(spines)
            t.rect(x, y0 + 7 - h + 1, min(x + w - 1, 26), y0 + 7, c)
            t.vline(min(x + w - 1, 26), y0 + 7 - h + 1, y0 + 7, shade(c, -0.3))
            x += w + rnd.choice((0, 0, 1))
        t.hline(4, 27, y0 + 8, wood_lt)
    t.hline(3, 28, 1, wood_lt)
    t.outline()
    return t.img


def shelf_moved():
    """The secret room's bookshelf (two tiles by two) pushed to the left: the dark gap behind it."""
    t = Tile(size=D)
    t.rect(20, 4, D - 3, D - 1, rgb("#1a1426"))
    for y in range(34, D):  # a little light from inside
        t.hline(24, D - 6, y, mix(rgb("#1a1426"), rgb("#ffd77a"), 0.08 + (y - 34) * 0.01))
    shelf = bookshelf()
    for y in (0, N):
        t.img.alpha_composite(shelf.crop((11, 0, N, N)), (0, y))  # the right edge of the shelf still shows
    return t.img


def crates():
    """Two stacked storage boxes: solid."""
    t = Tile()
    board, dk, lt = rgb("#c89a68"), rgb("#8a5a3a"), rgb("#e2b884")
    for x0, y0, x1, y1 in ((3, 14, 20, 30), (12, 3, 28, 17)):
        t.rect(x0, y0, x1, y1, board)
        t.hline(x0, x1, y0, lt)
        t.hline(x0, x1, y1, dk)
        t.vline(x1, y0, y1, dk)
        t.hline(x0 + 1, x1 - 1, (y0 + y1) // 2, dk)
        for x in range(x0 + 3, x1 - 1, 5):
            t.vline(x, y0 + 1, y1 - 1, shade(board, -0.12))
    t.outline()
    return t.img


def rug():
    """A worn rug lying on the floor: only decoration, walked over."""
    t = Tile()
    red, gold, dark = rgb("#9a3a4e"), rgb("#e6b844"), rgb("#6a2438")
    t.rect(1, 4, 30, 27, red)
    t.rect(1, 4, 30, 5, gold)
    t.rect(1, 26, 30, 27, gold)
    for y in range(8, 24):
        for x in range(4, 28):
            dd = abs(x - 15.5) + abs(y - 15.5)
            if int(dd) % 6 == 0:
                t.put(x, y, gold)
            elif int(dd) % 6 == 3:
                t.put(x, y, dark)
    for x in range(1, 31, 3):  # fringe
        t.vline(x, 2, 3, rgb("#efe0c8"))
        t.vline(x, 28, 29, rgb("#efe0c8"))
    return t.img


def rug_large():
    """A whole rug three tiles by two, laid on a room's floor: only decoration, walked over."""
    w, h = 3 * N, 2 * N
    t = Tile(size=w)
    red, gold, dark, fringe = rgb("#9a3a4e"), rgb("#e6b844"), rgb("#6a2438"), rgb("#efe0c8")
    t.rect(2, 4, w - 3, h - 5, red)
    t.rect(2, 4, w - 3, 5, gold)
    t.rect(2, h - 6, w - 3, h - 5, gold)
    t.rect(2, 4, 3, h - 5, gold)
    t.rect(w - 4, 4, w - 3, h - 5, gold)
    t.rect(7, 9, w - 8, h - 10, dark)
    t.rect(8, 10, w - 9, h - 11, red)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    for y in range(12, h - 12):
        for x in range(10, w - 10):
            dd = abs(x - cx) / 1.6 + abs(y - cy)
            if int(dd) % 7 == 0:
                t.put(x, y, gold)
            elif int(dd) % 7 == 3:
                t.put(x, y, dark)
    for x in range(3, w - 3, 3):  # fringe at both ends
        t.vline(x, 1, 3, fringe)
        t.vline(x, h - 4, h - 2, fringe)
    return t.img.crop((0, 0, w, h))


def marker():
    """A bobbing arrow that points down at something worth walking to."""
    t = Tile()
    c, lt = rgb("#ffe08a"), rgb("#fff8d8")
    for i in range(8):
        t.hline(8 + i, 23 - i, 12 + i, c)
    t.rect(12, 3, 19, 12, c)
    t.vline(13, 4, 11, lt)
    t.outline()
    return t.img


def lantern_light():
    """A watchman's lantern light lying on the floor: warm and soft towards the middle, with a
    brighter rim, and nothing outside the circle, so that its edge is where the lantern reaches.
    Drawn one unit across (pixelsPerUnit 64); the scene scales it to the guard's reach."""
    n = 64
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    px = img.load()
    warm = rgb("#ffd98a")
    for y in range(n):
        for x in range(n):
            r = (((x + 0.5 - n / 2) ** 2 + (y + 0.5 - n / 2) ** 2) ** 0.5) / (n / 2)
            if r > 1:
                continue
            a = 0.20 + 0.30 * (1 - r * r)
            if r > 0.9:
                a = 0.62  # the rim: the line a touch must not cross
            px[x, y] = (warm[0], warm[1], warm[2], int(a * 255) // 8 * 8)
    return img


TILES = {
    "floor_wood": floor_wood, "floor_tile": floor_tile, "floor_carpet": floor_carpet,
    "wall_top": wall_top, "wall_front": wall_front, "door_closed": door_closed, "door_open": door_open,
    "roof": roof, "stairs": stairs, "elevator": elevator, "goal": goal,
    "item_book": item_book, "plant": plant, "desk": desk,
    "bookshelf": bookshelf, "shelf_moved": shelf_moved, "crates": crates, "rug": rug, "rug_large": rug_large,
    "elevator_open": elevator_open, "marker": marker, "lantern_light": lantern_light,
}

# The tileset the floors' maps are drawn with (Maps/building.tsj), eight tiles a row; the
# order is the tile ids the maps hold, so new tiles only ever go at the end.
ATLAS = ["floor_wood", "floor_tile", "floor_carpet", "wall_top", "wall_front", "desk", "plant",
         "bookshelf", "crates", "rug", "stairs"]


def atlas():
    cols = 8
    rows = (len(ATLAS) + cols - 1) // cols
    img = Image.new("RGBA", (cols * N, rows * N), (0, 0, 0, 0))
    for i, name in enumerate(ATLAS):
        img.alpha_composite(TILES[name](), ((i % cols) * N, (i // cols) * N))
    return img


def generate(outdir):
    for name, fn in TILES.items():
        imgio.save(fn(), os.path.join(outdir, "Sprites", "Tiles", name + ".png"))
    imgio.save(atlas(), os.path.join(outdir, "Sprites", "Tiles", "building.png"))
