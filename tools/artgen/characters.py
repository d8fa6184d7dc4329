"""World sprites (32x32 per frame) and their animation-controller JSON.

Frames are painted on a grid of palette role names, so one drawing routine
serves every theme. The sprite stands on the bottom edge, centred between
columns 15 and 16 (pivot bottom-centre), and gets a 1-px outline from its
silhouette at the end.
"""

import json
import os

from PIL import Image

import imgio
import palette

W = H = 32
FACINGS = ["down", "up", "left", "right"]
IDLE_FRAMES = 2
WALK_FRAMES = 4
IDLE_FPS = 3
WALK_FPS = 8

# Template legend: character -> palette role ('.' = leave as is).
LEGEND = {
    "H": "hair", "h": "hair_dk", "L": "hair_lt", "S": "skin", "s": "skin_sh",
    "E": "lash", "e": "eye", "W": "white", "B": "blush", "M": "mouth",
    "o": "outline", "x": "extra", "X": "extra_sh", "a": "accent",
    "t": "trim", "T": "trim_sh",
}

# Heads are 14 columns wide and sit at x=9..22; the first string is row `top`.
RO_HEAD = {
    "down": (3, [
        "....hhhhhh....",
        "..hhHHHLLHhh..",
        ".hHHHHLLHHHHh.",
        ".hHHHHHHHHHHh.",
        "hHHHHHHHHHHHHh",
        "hHHHHhHHhHHHHh",
        "hHHSHHSSHHSHHh",
        "hHSEESSSSEESHh",
        "hHSWeSSSSeWSHh",
        "hHSeeSSSSeeSHh",
        "hHSBSSMMSSBSHh",
        "hHosSSSSSSsoHh",
        "hh..........hh",
    ]),
    "up": (3, [
        "....hhhhhh....",
        "..hhHHHLLHhh..",
        ".hHHHHLLHHHHh.",
        ".hHHHHHHHHHHh.",
        "hHHHHHHHHHHHHh",
        "hHHHHHHHHHHHHh",
        "hHHHHHhHHHHHHh",
        "hHHHHHhHHHHHHh",
        "hHHHHHHhHHHHHh",
        "hHHHHHHhHHHHHh",
        "hhHHHHHhHHHHhh",
        ".hHHHHHHHHHHh.",
        ".hhHHHHHHHHhh.",
        "...hhHHHHhh...",
    ]),
    "left": (3, [
        "....hhhhhhh...",
        "..hhHHHLLHHhh.",
        ".hHHHHLLHHHHHh",
        ".hHHHHHHHHHHHh",
        "hHHHHHHHHHHHHh",
        "hHHhHHhHHHHHHh",
        "hSHHSHHHHHHHHh",
        "hSEESSSHHHHHHh",
        "SSWeSSSsHHHHHh",
        "SSeeSSSsHHHHHh",
        ".MSSBSsHHHHHHh",
        "..sSSSshHHHHh.",
        "....oo.hhHHh..",
        ".......hhHHh..",
        "........hhh...",
    ]),
}

VA_HEAD = {
    "down": (1, [
        "......h.......",
        "...h..hh..h...",
        "..hHh.hHhhHh..",
        ".hHHHhHLHHHHh.",
        ".hHHHHLLHHHHh.",
        "hHHHHHLHHHHHHh",
        "hHHHHHHHHHHHHh",
        "hHHHHhHHHHhHHh",
        "hHHSHHHSHHHSHh",
        "hHSEESHSSEESHh",
        "sSSWeSSSSWeSSs",
        ".SSSSSSSSSSSS.",
        ".sSSSSSMSSSSs.",
        "..ssSSSSSSss..",
    ]),
    "up": (1, [
        "......h.......",
        "...h..hh..h...",
        "..hHh.hHhhHh..",
        ".hHHHhHLHHHHh.",
        ".hHHHHLLHHHHh.",
        "hHHHHHLHHHHHHh",
        "hHHHHHHHHHHHHh",
        "hHHHHHHHHHHHHh",
        "hHHHHHHHHHHHHh",
        "hHHHHHHHHHHHHh",
        "sHHHHHHHHHHHHs",
        ".hHHHHHHHHHHh.",
        ".hHhHHhHHhHHh.",
        "..hSShSShSSh..",
        "....sSSSSs....",
    ]),
    "left": (1, [
        "........h.....",
        "....h..hh..h..",
        "...hHhhHHhhHh.",
        "..hHHHHHLHHHHh",
        ".hHHHHHLLHHHHHh",
        "hHHHHHHLHHHHHHh",
        "hHHHHHHHHHHHHh",
        "hHHhHHHHHHHHHHh",
        "hSHShHHHHHHHHh",
        "hSEESSShHHHHHh",
        "SSWeSSSsHHHHHh",
        "SSSSSSSsHHHHh.",
        ".SMSSSshHHHh..",
        "..sSSSshhhh...",
    ]),
}

# Per-theme clothing shape: sleeves long/short/none, bottom skirt/trousers/shorts.
OUTFIT = {
    "ro_m": dict(sleeve="long", bottom="skirt"),
    "ro_s": dict(sleeve="short", bottom="skirt"),
    "ro_gb": dict(sleeve="long", bottom="skirt"),
    "ro_b": dict(sleeve="none", bottom="skirt"),
    "va_m": dict(sleeve="long", bottom="trousers"),
    "va_s": dict(sleeve="long", bottom="trousers"),
    "va_gb": dict(sleeve="long", bottom="trousers", coat=True),
    "va_b": dict(sleeve="short", bottom="shorts"),
}


class Grid:
    """32x32 cells of palette role names (None = empty)."""

    def __init__(self):
        self.c = [[None] * W for _ in range(H)]

    def put(self, x, y, role):
        if 0 <= x < W and 0 <= y < H and role:
            self.c[y][x] = role

    def get(self, x, y):
        if 0 <= x < W and 0 <= y < H:
            return self.c[y][x]
        return None

    def rect(self, x0, y0, x1, y1, role):
        """Inclusive rectangle."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, role)

    def hline(self, x0, x1, y, role):
        self.rect(x0, y, x1, y, role)

    def stamp(self, rows, x0, y0, legend=LEGEND):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch != ".":
                    self.put(x0 + i, y0 + j, legend[ch])

    def mirrored(self):
        g = Grid()
        for y in range(H):
            g.c[y] = list(reversed(self.c[y]))
        return g

    def to_image(self, pal, shadow=True):
        img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        px = img.load()
        for y in range(H):
            for x in range(W):
                r = self.c[y][x]
                if r:
                    px[x, y] = pal[r]
        # Outline every empty cell that touches the silhouette side-on.
        out = pal["outline"]
        filled = [[self.c[y][x] is not None for x in range(W)] for y in range(H)]
        for y in range(H):
            for x in range(W):
                if filled[y][x]:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < W and 0 <= ny < H and filled[ny][nx]:
                        px[x, y] = out
                        break
        if shadow:
            # A soft ground shadow reads as "standing here" on any floor.
            for y, (x0, x1) in ((30, (10, 21)), (31, (11, 20))):
                for x in range(x0, x1 + 1):
                    if px[x, y][3] == 0:
                        px[x, y] = (0, 0, 0, 70)
        return img


def _head_rows(who, facing):
    table = RO_HEAD if who == "ro" else VA_HEAD
    if facing == "right":
        top, rows = table["left"]
        return top, [r[::-1] for r in rows], True
    top, rows = table[facing]
    return top, rows, False


def _stamp_head(g, who, facing, dy):
    top, rows, flipped = _head_rows(who, facing)
    width = max(len(r) for r in rows)
    # Side heads may be one column wider (hair spikes); right-facing rows are reversed,
    # so re-align them to the same 9..22 box from the face side.
    x0 = 9 if not flipped else 9 + 14 - width
    if flipped:
        rows = [r.rjust(width, ".") for r in rows]
    else:
        rows = [r.ljust(width, ".") for r in rows]
    g.stamp(rows, x0, top + dy)


def _ro_tails(g, facing, dy):
    """Twin tails: the silhouette cue for ro, hanging clear of the arms."""
    if facing in ("down", "up"):
        for side in (0, 1):
            def px(x):
                return x if side == 0 else 31 - x
            # tie where the tail leaves the head
            for y in (7, 8):
                g.put(px(8), y + dy, "accent")
                g.put(px(7), y + dy, "accent")
            shape = {9: (6, 8), 10: (5, 7), 11: (5, 7), 12: (5, 7), 13: (4, 7), 14: (4, 7),
                     15: (4, 7), 16: (4, 7), 17: (4, 6), 18: (4, 6), 19: (5, 6), 20: (5, 6), 21: (5, 5)}
            for y, (a, b) in shape.items():
                for x in range(a, b + 1):
                    role = "hair"
                    if x == a:
                        role = "hair_dk"
                    if x == b and y > 10:
                        role = "hair_lt" if y % 4 == 1 else "hair"
                    g.put(px(x), y + dy, role)
    else:
        # Side view: the near tail hangs behind the back of the head.
        flip = facing == "right"

        def px(x):
            return 31 - x if flip else x
        g.put(px(20), 8 + dy, "accent")
        g.put(px(21), 8 + dy, "accent")
        g.put(px(20), 9 + dy, "accent")
        shape = {10: (20, 23), 11: (20, 23), 12: (21, 24), 13: (21, 24), 14: (21, 24), 15: (21, 24),
                 16: (21, 24), 17: (21, 24), 18: (22, 24), 19: (22, 24), 20: (22, 23), 21: (22, 23), 22: (23, 23)}
        for y, (a, b) in shape.items():
            for x in range(a, b + 1):
                role = "hair_dk" if x == b else ("hair_lt" if x == a + 1 and y % 4 == 2 else "hair")
                g.put(px(x), y + dy, role)


def _arm_roles(sleeve, n):
    """Roles for an arm of n cells from shoulder to hand."""
    if sleeve == "long":
        return ["top"] * (n - 2) + ["trim", "skin"]
    if sleeve == "short":
        return ["top", "trim"] + ["skin"] * (n - 2)
    return ["skin"] * n


def _legs_front(g, cid, outfit, pal_legs, bob, lift):
    """Legs for the down/up views. lift = -1 left leg up, +1 right leg up, 0 none."""
    bottom = outfit["bottom"]
    if bottom == "skirt":
        cols = [(13, 14), (17, 18)]
        shoe = [(12, 14), (17, 19)]
        top = 26 + bob
    elif bottom == "trousers":
        cols = [(12, 14), (17, 19)]
        shoe = [(12, 14), (17, 19)]
        top = 25 + bob
    else:  # shorts, bare legs below
        cols = [(13, 14), (17, 18)]
        shoe = [(12, 14), (17, 19)]
        top = 26 + bob
    for i, ((a, b), (sa, sb)) in enumerate(zip(cols, shoe)):
        up = (lift == -1 and i == 0) or (lift == 1 and i == 1)
        foot = 29 if up else 30
        legrole = "bottom" if bottom == "trousers" else pal_legs
        for y in range(top, foot):
            for x in range(a, b + 1):
                role = legrole
                if bottom == "trousers" and x == b and i == 1:
                    role = "bottom_sh"
                g.put(x, y, role)
        g.hline(sa, sb, foot, "shoes")
        if bottom == "skirt" and pal_legs != "skin":
            # bare knee above the sock line
            for x in range(a, b + 1):
                g.put(x, top, "skin")


def _torso_front(g, cid, outfit, facing, bob, arm):
    """Torso, arms and bottom garment for the down/up views."""
    b = bob
    sleeve = outfit["sleeve"]
    # bottom garment
    if outfit["bottom"] == "skirt":
        rows = {21: (11, 20), 22: (11, 20), 23: (10, 21), 24: (10, 21), 25: (10, 21)}
        for y, (x0, x1) in rows.items():
            for x in range(x0, x1 + 1):
                role = "bottom"
                if y == 25 or x == x1 or (y >= 23 and x in (12, 15, 18)):
                    role = "bottom_sh"
                g.put(x, y + b, role)
    else:
        last = 24 if outfit["bottom"] == "trousers" else 25
        for y in range(22, last + 1):
            for x in range(12, 20):
                g.put(x, y + b, "bottom_sh" if x >= 18 or y == last and outfit["bottom"] == "shorts" else "bottom")
        if outfit["bottom"] == "shorts":
            for y in (24, 25):  # split between the legs
                g.put(15, y + b, "bottom_sh")
                g.put(16, y + b, "bottom_sh")
    # torso
    for y in range(16, 23):
        x0, x1 = (12, 19) if y == 16 else (11, 20)
        for x in range(x0, x1 + 1):
            g.put(x, y + b, "top_sh" if x == x1 or y == 22 else "top")
    # neck
    g.hline(14, 17, 15 + b, "skin_sh")
    # arms: arm=+1 means left hand forward (lower), -1 right hand forward
    # A one-cell gap keeps each arm outlined apart from the torso.
    for side, x0 in ((0, 8), (1, 22)):
        n = 5
        swing = 0
        if arm:
            fwd = (arm == 1 and side == 0) or (arm == -1 and side == 1)
            swing = 1 if fwd else -1
        roles = _arm_roles(sleeve, n + swing)
        g.put(x0 + (1 if side == 0 else 0), 16 + b, "top" if sleeve != "none" else "skin")
        g.put(10 if side == 0 else 21, 16 + b, "top" if sleeve != "none" else "skin")
        for k, role in enumerate(roles):
            y = 17 + k + b
            outer = "top_sh" if role == "top" and side == 1 else role
            g.put(x0, y, outer)
            g.put(x0 + 1, y, "top_sh" if role == "top" and side == 1 else role)
    if outfit.get("coat"):
        for y in range(22, 26):
            x0, x1 = (11, 20) if y < 24 else (10, 21)
            for x in range(x0, x1 + 1):
                if facing == "down" and x in (15, 16):
                    continue
                g.put(x, y + b, "top_sh" if x == x1 or y == 25 else "top")
            if facing == "down":
                g.put(14, y + b, "trim")
                g.put(17, y + b, "trim")
        g.hline(10, 21, 25 + b, "trim")


def _details_front(g, cid, facing, bob):
    """Theme marks on the torso: collars, ribbons, ties, buttons, prints."""
    b = bob
    if facing == "down":
        if cid == "ro_m":
            g.rect(15, 16 + b, 16, 17 + b, "accent")
            g.put(14, 16 + b, "accent")
            g.put(17, 16 + b, "accent")
            g.hline(11, 20, 20 + b, "trim")  # waistband of the skirt
        elif cid == "ro_s":
            g.hline(12, 19, 16 + b, "trim")
            g.rect(11, 17 + b, 13, 17 + b, "trim")
            g.rect(18, 17 + b, 20, 17 + b, "trim")
            g.put(12, 18 + b, "trim")
            g.put(19, 18 + b, "trim")
            g.rect(14, 17 + b, 17, 18 + b, "accent")
            g.put(15, 19 + b, "accent")
            g.put(16, 19 + b, "accent")
        elif cid == "ro_gb":
            g.rect(14, 16 + b, 17, 16 + b, "trim")
            g.rect(15, 17 + b, 16, 17 + b, "accent")
            for y in (18, 20):
                g.put(15, y + b, "trim")
                g.put(16, y + b, "trim")
            g.hline(10, 21, 25 + b, "trim")
            g.hline(11, 20, 21 + b, "trim_sh")
        elif cid == "ro_b":
            g.hline(12, 19, 16 + b, "skin")
            g.put(13, 17 + b, "skin")
            g.put(18, 17 + b, "skin")
            g.hline(11, 20, 19 + b, "trim")
            g.put(15, 16 + b, "trim")
            g.put(16, 16 + b, "trim")
        elif cid == "va_m":
            for y in range(16, 23):
                g.put(15, y + b, "trim")
                g.put(16, y + b, "trim_sh" if y > 16 else "trim")
            g.put(14, 16 + b, "trim")
            g.put(17, 16 + b, "trim")
            g.put(13, 21 + b, "top_sh")
            g.put(18, 21 + b, "top_sh")
        elif cid == "va_s":
            g.rect(14, 16 + b, 17, 16 + b, "trim")
            g.put(14, 17 + b, "trim")
            g.put(17, 17 + b, "trim")
            for y in range(17, 21):
                g.put(15, y + b, "accent")
                g.put(16, y + b, "accent")
            g.put(13, 19 + b, "extra")
            g.put(13, 21 + b, "extra")
        elif cid == "va_gb":
            g.rect(14, 16 + b, 17, 17 + b, "accent")
            g.put(15, 18 + b, "accent")
            for y in range(18, 23):
                g.put(14, y + b, "trim")
                g.put(17, y + b, "trim")
            g.put(11, 21 + b, "trim")
            g.put(20, 21 + b, "trim")
        elif cid == "va_b":
            g.rect(14, 16 + b, 17, 16 + b, "skin")
            g.put(15, 17 + b, "skin")
            g.put(16, 17 + b, "skin")
            for (x, y, r) in ((12, 18, "trim"), (18, 17, "trim_sh"), (13, 21, "trim_sh"),
                              (17, 20, "trim"), (19, 21, "trim"), (11, 19, "accent"), (15, 20, "accent")):
                g.put(x, y + b, r)
    else:  # up: backs of garments
        if cid == "ro_s":
            g.rect(12, 16 + b, 19, 18 + b, "trim")
            g.hline(12, 19, 18 + b, "top")
            g.hline(12, 19, 17 + b, "trim_sh")
        elif cid == "ro_m":
            g.hline(11, 20, 20 + b, "trim")
            g.rect(15, 20 + b, 16, 21 + b, "accent")
        elif cid == "ro_gb":
            g.hline(10, 21, 25 + b, "trim")
            g.rect(14, 20 + b, 17, 20 + b, "accent")
        elif cid == "ro_b":
            g.hline(11, 20, 19 + b, "trim")
            g.rect(15, 16 + b, 16, 18 + b, "skin")
        elif cid == "va_m":
            g.rect(13, 16 + b, 18, 16 + b, "trim")
        elif cid == "va_s":
            g.hline(14, 17, 16 + b, "trim")
        elif cid == "va_gb":
            g.put(15, 22 + b, "trim")
            g.put(16, 22 + b, "trim")
        elif cid == "va_b":
            for (x, y, r) in ((12, 18, "trim"), (18, 17, "trim_sh"), (14, 21, "accent"), (17, 20, "trim")):
                g.put(x, y + b, r)


def _body_side(g, cid, outfit, bob, stride, arm):
    """Left-facing body. stride: 0 together, +1/-1 legs apart (which leg leads)."""
    b = bob
    sleeve = outfit["sleeve"]
    bottom = outfit["bottom"]
    # far leg (drawn first, darker) then near leg
    if stride == 0:
        legs = [(15, "far"), (15, "near")]
    else:
        legs = [(18 if stride == 1 else 12, "far"), (12 if stride == 1 else 18, "near")]
    top = (26 if bottom != "trousers" else 23) + b
    for lx, which in legs:
        width = 3 if bottom == "trousers" else 2
        for y in range(top, 30):
            for x in range(lx, lx + width):
                if bottom == "trousers":
                    role = "bottom_sh" if which == "far" else "bottom"
                else:
                    role = "legs"
                g.put(x, y, role)
        if bottom == "skirt" and palette.THEMES[cid]["legs"] != "skin":
            for x in range(lx, lx + width):
                g.put(x, top, "skin")
        g.hline(lx - 1, lx + width - 1, 30, "shoes")
    # bottom garment
    if bottom == "skirt":
        rows = {21: (12, 19), 22: (12, 19), 23: (11, 20), 24: (11, 20), 25: (11, 20)}
        for y, (x0, x1) in rows.items():
            for x in range(x0, x1 + 1):
                role = "bottom_sh" if y == 25 or x == x1 or (y >= 23 and x in (14, 17)) else "bottom"
                g.put(x, y + b, role)
    else:
        last = 24 if bottom == "trousers" else 25
        for y in range(22, last + 1):
            for x in range(13, 19):
                g.put(x, y + b, "bottom_sh" if x == 18 else "bottom")
    # torso (narrower in profile)
    for y in range(16, 23):
        x0, x1 = (13, 18) if y == 16 else (12, 19)
        for x in range(x0, x1 + 1):
            g.put(x, y + b, "top_sh" if x == x1 or y == 22 else "top")
    g.hline(14, 16, 15 + b, "skin_sh")
    if outfit.get("coat"):
        for y in range(22, 26):
            for x in range(12, 21 if y >= 24 else 20):
                g.put(x, y + b, "top_sh" if y == 25 or x >= 19 else "top")
        g.hline(12, 20, 25 + b, "trim")
    # near arm swings forward (towards -x) or back
    n = 5
    roles = _arm_roles(sleeve, n)
    for k, role in enumerate(roles):
        y = 17 + k + b
        off = 0 if k < 2 else max(-2, min(2, arm * (k - 1)))
        x = 15 - off
        g.put(x, y, role)
        g.put(x + 1, y, "top_sh" if role == "top" else role)
        # dark edge behind the arm so it reads against the torso
        if k >= 1:
            g.put(x + 2, y, "outline")


def _details_side(g, cid, bob):
    b = bob
    if cid == "ro_m":
        g.put(12, 16 + b, "accent")
        g.put(12, 17 + b, "accent")
        g.hline(12, 19, 20 + b, "trim")
    elif cid == "ro_s":
        g.rect(16, 16 + b, 19, 17 + b, "trim")
        g.put(12, 17 + b, "accent")
        g.put(12, 18 + b, "accent")
        g.put(13, 17 + b, "accent")
    elif cid == "ro_gb":
        g.put(12, 16 + b, "accent")
        g.hline(11, 20, 25 + b, "trim")
        g.put(12, 18 + b, "trim")
        g.put(12, 20 + b, "trim")
    elif cid == "ro_b":
        g.hline(12, 19, 19 + b, "trim")
        g.put(13, 16 + b, "skin")
    elif cid == "va_m":
        g.put(12, 16 + b, "trim")
        g.put(12, 17 + b, "trim")
        g.put(13, 16 + b, "trim")
    elif cid == "va_s":
        g.put(12, 16 + b, "trim")
        g.put(12, 17 + b, "accent")
        g.put(12, 18 + b, "accent")
    elif cid == "va_gb":
        g.put(12, 16 + b, "accent")
        g.put(12, 17 + b, "accent")
        for y in range(18, 23):
            g.put(12, y + b, "trim")
    elif cid == "va_b":
        g.put(12, 16 + b, "skin")
        for (x, y, r) in ((13, 18, "trim"), (18, 20, "trim_sh"), (17, 17, "accent"), (13, 21, "trim")):
            g.put(x, y + b, r)


def _accessory(g, cid, facing, dy):
    """Theme headwear, drawn last so it sits on the hair."""
    side = facing in ("left", "right")
    if cid == "ro_gb":
        # black lace headdress with a gold edge
        if not side:
            g.hline(11, 20, 4 + dy, "extra")
            g.hline(10, 21, 5 + dy, "extra")
            g.hline(10, 21, 6 + dy, "extra_sh")
            for x in (11, 14, 17, 20):
                g.put(x, 3 + dy, "extra")
        else:
            g.hline(13, 19, 3 + dy, "extra")
            g.hline(12, 19, 4 + dy, "extra")
            g.hline(12, 19, 5 + dy, "extra_sh")
    elif cid == "ro_b":
        # straw sun hat: a wide brim changes the outline but keeps the tails visible
        if not side:
            g.hline(12, 19, 1 + dy, "extra")
            g.rect(11, 2 + dy, 20, 4 + dy, "extra")
            g.hline(11, 20, 4 + dy, "top")
            g.hline(7, 24, 5 + dy, "extra")
            g.hline(7, 24, 6 + dy, "extra_sh")
            g.put(14, 2 + dy, "extra_sh")
            g.put(17, 3 + dy, "extra_sh")
        else:
            g.hline(12, 19, 1 + dy, "extra")
            g.rect(11, 2 + dy, 20, 4 + dy, "extra")
            g.hline(11, 20, 4 + dy, "top")
            g.hline(6, 23, 5 + dy, "extra")
            g.hline(7, 23, 6 + dy, "extra_sh")
    elif cid == "va_b":
        # sunglasses pushed up on the hair
        if facing == "down":
            g.rect(11, 5 + dy, 14, 6 + dy, "extra")
            g.rect(17, 5 + dy, 20, 6 + dy, "extra")
            g.hline(15, 16, 5 + dy, "extra")
            g.put(12, 5 + dy, "extra_sh")
            g.put(18, 5 + dy, "extra_sh")
        elif side:
            g.rect(10, 5 + dy, 12, 6 + dy, "extra")
            g.hline(13, 17, 5 + dy, "extra")
            g.put(11, 5 + dy, "extra_sh")
        else:
            g.hline(9, 22, 6 + dy, "extra")
    elif cid == "va_gb":
        # gold circlet pin in the hair
        if facing == "down":
            g.put(19, 5 + dy, "extra")
            g.put(20, 5 + dy, "extra")
            g.put(19, 6 + dy, "extra_sh")
        elif side:
            g.put(17, 5 + dy, "extra")
            g.put(18, 5 + dy, "extra")


def draw_frame(cid, facing, state, n):
    pal = palette.theme(cid)
    who = pal["who"]
    outfit = OUTFIT[cid]
    g = Grid()
    # Animation parameters.
    bob, lift, arm, stride, head_dy = 0, 0, 0, 0, 0
    if state == "idle":
        head_dy = n  # breathing: the head settles by one pixel
    else:
        phase = n % 4
        if phase in (0, 2):
            # contact frames sink one pixel; moving down (not up) keeps row 0 free for the outline
            bob = 1
            lift = -1 if phase == 0 else 1
            arm = 1 if phase == 0 else -1
            stride = 1 if phase == 0 else -1
    mirror = facing == "right"
    fac = "left" if mirror else facing
    if fac in ("down", "up"):
        if who == "ro":
            _ro_tails(g, fac, bob + head_dy)
        _legs_front(g, cid, outfit, "legs" if pal["legs"] != pal["skin"] else "skin", bob, lift)
        _torso_front(g, cid, outfit, fac, bob, arm)
        _details_front(g, cid, fac, bob)
    else:
        if who == "ro":
            _ro_tails(g, "left", bob + head_dy)
        _body_side(g, cid, outfit, bob, stride, -arm * 2)
        _details_side(g, cid, bob)
    _stamp_head(g, who, fac, bob + head_dy)
    _accessory(g, cid, fac, bob + head_dy)
    if mirror:
        g = g.mirrored()
    return g.to_image(pal)


# ---------------------------------------------------------------- enemy

def draw_enemy(facing, state, n):
    """A floating ghost in a guard's cap: patrols, never walks, so frames bob."""
    pal = palette.enemy()
    g = Grid()
    phase = n % 4 if state == "walk" else n
    lift = [0, -1, 0, 1][phase] if state == "walk" else (0 if n == 0 else -1)
    mirror = facing == "right"
    fac = "left" if mirror else facing
    b = lift
    # body: dome + sides, column range per row
    rows = {7: (12, 19), 8: (11, 20), 9: (10, 21), 10: (10, 21)}
    for y in range(11, 24):
        rows[y] = (9, 22)
    lean = 1 if fac == "left" and state == "walk" else 0
    for y, (x0, x1) in rows.items():
        sx = lean if y > 18 else 0
        for x in range(x0 + sx, x1 + 1 + sx):
            role = "body"
            if x >= x1 - 1 + sx:
                role = "body_sh"
            if y > 20 and (x - x0) % 4 == 3:
                role = "body_sh"
            g.put(x, y + b, role)
    # wavy hem that ripples while moving
    shift = (n % 2) * 2 if state == "walk" else 0
    for x in range(9 + lean, 23 + lean):
        k = (x - 9 + shift) % 4
        depth = [2, 1, 0, 1][k]
        for y in range(24, 24 + depth + 1):
            g.put(x, y + b, "body_sh" if y > 24 else "body")
    # little arms
    arm_y = 15 + b + (0 if phase % 2 == 0 else 1)
    if fac in ("down", "up"):
        g.rect(7, arm_y, 8, arm_y + 2, "body")
        g.rect(23, arm_y, 24, arm_y + 2, "body_sh")
    else:
        g.rect(7, arm_y, 8, arm_y + 1, "body")
        g.rect(4, arm_y, 5, arm_y + 2, "eye")  # lantern held out front
        g.put(4, arm_y, "eye_glow")
        g.put(6, arm_y + 1, "cap")
    # cap
    if fac == "down":
        g.rect(10, 3 + b, 21, 6 + b, "cap")
        g.hline(11, 20, 2 + b, "cap")
        g.hline(9, 22, 7 + b, "cap_sh")
        g.rect(15, 3 + b, 16, 4 + b, "badge")
        # eyes and mouth
        for ex in (12, 18):
            g.rect(ex, 11 + b, ex + 1, 13 + b, "eye")
            g.put(ex, 11 + b, "eye_glow")
        g.rect(15, 16 + b, 16, 17 + b, "mouth")
        g.put(10, 14 + b, "body_sh")
        g.put(21, 14 + b, "body_sh")
    elif fac == "up":
        g.rect(10, 3 + b, 21, 7 + b, "cap")
        g.hline(11, 20, 2 + b, "cap")
        g.hline(10, 21, 7 + b, "cap_sh")
    else:
        g.rect(11, 3 + b, 21, 6 + b, "cap")
        g.hline(12, 20, 2 + b, "cap")
        g.hline(7, 16, 7 + b, "cap_sh")
        g.put(12, 4 + b, "badge")
        g.rect(10, 11 + b, 11, 13 + b, "eye")
        g.put(10, 11 + b, "eye_glow")
        g.rect(14, 11 + b, 14, 13 + b, "eye")
        g.rect(10, 16 + b, 11, 17 + b, "mouth")
    if mirror:
        g = g.mirrored()
    img = g.to_image(pal, shadow=False)
    # The shadow stays on the ground while the ghost floats.
    px = img.load()
    width = 4 if lift < 0 else 5
    for y, half in ((30, width), (31, width - 1)):
        for x in range(16 - half - 1, 16 + half + 1):
            if px[x, y][3] == 0:
                px[x, y] = (0, 0, 0, 60)
    return img


# ---------------------------------------------------------------- files

def frame_names():
    names = []
    for f in FACINGS:
        names += [("idle", f, i) for i in range(IDLE_FRAMES)]
        names += [("walk", f, i) for i in range(WALK_FRAMES)]
    return names


def controller(sprite_id):
    clips = {}
    for state, count, fps in (("idle", IDLE_FRAMES, IDLE_FPS), ("walk", WALK_FRAMES, WALK_FPS)):
        for f in FACINGS:
            clips["%s_%s" % (state, f)] = {
                "fps": fps,
                "loop": True,
                "frames": ["Sprites/Charas/%s/%s_%s_%d" % (sprite_id, state, f, i) for i in range(count)],
            }
    return {"pixelsPerUnit": 32, "pivot": [0.5, 0.0], "clips": clips}


def generate(outdir):
    for sid in palette.CHARACTER_IDS + ["enemy"]:
        for state, facing, i in frame_names():
            if sid == "enemy":
                img = draw_enemy(facing, state, i)
            else:
                img = draw_frame(sid, facing, state, i)
            imgio.save(img, os.path.join(outdir, "Sprites", "Charas", sid, "%s_%s_%d.png" % (state, facing, i)))
        path = os.path.join(outdir, "Anim", sid + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            json.dump(controller(sid), fh, indent=1, sort_keys=True)
            fh.write("\n")
        imgio.WRITTEN.append(path)
