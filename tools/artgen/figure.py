"""The illustrated (flat, outlined) full-body figure of a character.

Portraits and standing pictures both crop this one drawing, so a character
looks the same in the dialogue box and on the main page. Coordinates are in
figure units: the whole figure fits 240 x 480, feet near y=470.
"""

import math

from PIL import ImageDraw

import palette


def bezier(p0, p1, p2, p3=None, n=14):
    """Points on a quadratic (3 args) or cubic (4 args) Bezier curve."""
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        if p3 is None:
            x = u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0]
            y = u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]
        else:
            x = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
            y = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
        pts.append((x, y))
    return pts


def arc(cx, cy, rx, ry, a0, a1, n=24):
    """Points along an ellipse from angle a0 to a1 (degrees, 0 = +x, 90 = +y)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


class Painter:
    """ImageDraw in figure units: X = x*scale + ox (all times the supersample factor)."""

    def __init__(self, img, scale, ox, oy, ss, outline):
        self.d = ImageDraw.Draw(img)
        self.k = scale * ss
        self.ox, self.oy = ox * ss, oy * ss
        self.ol = outline
        self.lw = 2.6 * ss * scale  # outer stroke, ~2.6 px at CG scale

    def P(self, pts):
        return [(x * self.k + self.ox, y * self.k + self.oy) for x, y in pts]

    def poly(self, pts, fill, stroke=1.0):
        q = self.P(pts)
        if fill is not None:
            self.d.polygon(q, fill=fill)
        if stroke:
            w = max(1, int(self.lw * stroke))
            self.d.line(q + [q[0]], fill=self.ol, width=w, joint="curve")
            for x, y in (q[0],):
                r = w / 2
                self.d.ellipse((x - r, y - r, x + r, y + r), fill=self.ol)

    def line(self, pts, color=None, width=0.5):
        q = self.P(pts)
        w = max(1, int(self.lw * width))
        self.d.line(q, fill=color or self.ol, width=w, joint="curve")
        for x, y in (q[0], q[-1]):
            r = w / 2
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=color or self.ol)

    def ellipse(self, cx, cy, rx, ry, fill, stroke=1.0):
        (x0, y0), (x1, y1) = self.P([(cx - rx, cy - ry), (cx + rx, cy + ry)])
        w = max(1, int(self.lw * stroke)) if stroke else 0
        self.d.ellipse((x0, y0, x1, y1), fill=fill, outline=self.ol if stroke else None, width=w)


def _mirror(pts):
    return [(240 - x, y) for x, y in pts]


# ------------------------------------------------------------------ parts

def _legs(p, c, cid, bare):
    legs = c["skin"] if bare else c["legs"]
    for side in (0, 1):
        pts = [(100, 330), (117, 330), (116, 400), (114, 452), (103, 452), (101, 400)]
        if side:
            pts = _mirror(pts)
        p.poly(pts, c["skin"] if not bare and cid.startswith("ro") else legs)
        if not bare and cid.startswith("ro"):
            sock = [(100.5, 372), (116.5, 372), (116, 400), (114, 452), (103, 452), (101, 400)]
            p.poly(_mirror(sock) if side else sock, legs)
        shoe = [(98, 446), (118, 446), (120, 470), (94, 470), (94, 460)]
        if side:
            shoe = _mirror(shoe)
        p.poly(shoe, c["shoes"])
        if cid == "ro_gb":
            bx = 108 if not side else 132
            p.ellipse(bx, 452, 4, 3, c["trim"], stroke=0.4)


def _trousers(p, c, cid, shorts):
    hem = 360 if shorts else 452
    left = [(92, 262), (121, 262), (121, 320), (119, hem), (97, hem), (93, 320)]
    for side in (0, 1):
        pts = _mirror(left) if side else left
        p.poly(pts, c["bottom"] if not side else c["bottom_sh"])
    p.line([(120, 268), (120, 318)], c["bottom_sh"], 0.5)
    if shorts:
        p.line([(97, 350), (119, 350)], c["bottom_sh"], 0.5)
        p.line([(121, 350), (143, 350)], palette.shade(c["bottom_sh"], -0.2), 0.5)


def _skirt(p, c, cid):
    hem_y = 338
    if cid == "ro_gb":
        # layered gothic skirt with a scalloped, gold-edged hem
        p.poly([(90, 256), (150, 256), (176, 344), (64, 344)], c["bottom"])
        sc = []
        for i in range(8):
            x0 = 64 + i * 14
            sc += bezier((x0, 344), (x0 + 7, 356), (x0 + 14, 344), n=6)
        p.poly([(64, 340)] + sc + [(176, 340)], c["trim"], stroke=0.6)
        p.poly([(90, 256), (150, 256), (170, 334), (70, 334)], c["bottom"])
        for x in (98, 120, 142):
            p.line([(x, 270), (x + (x - 120) * 0.4, 330)], c["bottom_sh"], 0.6)
        return
    pts = [(92, 256), (148, 256), (172, hem_y)] + bezier((172, hem_y), (120, hem_y + 10), (68, hem_y), n=10) + [(68, hem_y)]
    p.poly(pts, c["bottom"])
    # pleats
    for x in (84, 102, 120, 138, 156):
        top_x = 92 + (x - 68) / 104 * 56
        p.line([(top_x, 262), (x, hem_y + 2)], c["bottom_sh"], 0.55)
    if cid == "ro_s":
        p.line([(70, hem_y - 8)] + bezier((70, hem_y - 8), (120, hem_y + 2), (170, hem_y - 8), n=8)[1:],
               c["white"], 0.6)


def _torso(p, c, cid, who):
    wide = 4 if who == "va" else 0
    sh = 184
    body = [(86 - wide, sh + 8)] + bezier((86 - wide, sh + 8), (96, sh - 4), (120, sh - 4), n=6)[1:] + \
        bezier((120, sh - 4), (144, sh - 4), (154 + wide, sh + 8), n=6)[1:] + \
        [(150 + wide * 0.5, 230), (146, 268), (94, 268), (90 - wide * 0.5, 230)]
    p.poly(body, c["top"])
    # shading down the right side
    p.poly([(140, 196), (154 + wide, sh + 8), (150 + wide * 0.5, 230), (146, 268), (138, 268)], c["top_sh"], stroke=0)
    p.line([(154 + wide, sh + 8), (150 + wide * 0.5, 230), (146, 268)], None, 1.0)
    return body


def _arms(p, c, cid, who, sleeve):
    wide = 4 if who == "va" else 0
    for side in (0, 1):
        arm = [(88 - wide, 190), (74 - wide, 205), (68 - wide, 290), (84 - wide, 292), (92 - wide, 214)]
        hand = (76 - wide, 298)
        if side:
            arm = _mirror(arm)
            hand = (240 - hand[0], hand[1])
        col = c["top"] if not side else c["top_sh"]
        if sleeve == "none":
            col = c["skin"]
        p.poly(arm, col)
        if sleeve == "short":
            cut = [(88 - wide, 190), (74 - wide, 205), (72 - wide, 236), (90 - wide, 236), (92 - wide, 214)]
            low = [(72 - wide, 236), (90 - wide, 236), (84 - wide, 292), (68 - wide, 290)]
            if side:
                cut, low = _mirror(cut), _mirror(low)
            p.poly(low, c["skin"])
            p.poly(cut, col)
            p.line(cut[2:4], c["trim"], 1.2)
        elif sleeve == "long":
            cuff = [(68 - wide, 278), (85 - wide, 280), (84 - wide, 292), (68 - wide, 290)]
            p.poly(_mirror(cuff) if side else cuff, c["trim"], stroke=0.7)
        p.ellipse(hand[0], hand[1], 9, 10, c["skin"], stroke=0.8)


def _details(p, c, cid):
    """Theme-specific clothing marks on the torso."""
    if cid == "ro_m":
        p.poly([(104, 182), (120, 200), (136, 182), (142, 190), (120, 212), (98, 190)], c["trim"], stroke=0.7)
        _bow(p, 120, 204, c["accent"], 18)
        p.poly([(90, 252), (150, 252), (148, 264), (92, 264)], c["trim"], stroke=0.7)
    elif cid == "ro_s":
        collar = [(96, 184), (120, 232), (144, 184), (160, 196), (150, 220), (120, 246), (90, 220), (80, 196)]
        p.poly(collar, c["trim"])
        p.line([(86, 198), (120, 238), (154, 198)], c["white"], 0.5)
        p.poly([(108, 200), (120, 230), (132, 200)], c["top"], stroke=0.6)
        _bow(p, 120, 236, c["accent"], 20, tails=True)
    elif cid == "ro_gb":
        p.poly([(100, 182), (120, 196), (140, 182), (146, 192), (120, 206), (94, 192)], c["trim"], stroke=0.7)
        _bow(p, 120, 204, c["accent"], 16)
        for y in (222, 240, 258):
            p.ellipse(120, y, 4, 4, c["trim"], stroke=0.4)
        p.line([(92, 262), (148, 262)], c["trim"], 0.9)
    elif cid == "ro_b":
        # halter top: neckline shows skin, white trim, a little yellow flower
        p.poly([(100, 184), (140, 184), (134, 208), (120, 214), (106, 208)], c["skin"], stroke=0.6)
        p.line([(104, 206), (120, 214), (136, 206)], c["trim"], 0.8)
        for k in range(3):
            p.line([(94, 236 + k * 12), (146, 236 + k * 12)], c["trim"], 0.45)
        _flower(p, 136, 222, 7, c["accent"], c["white"])
    elif cid == "va_m":
        p.poly([(106, 184), (134, 184), (132, 268), (108, 268)], c["trim"], stroke=0.7)
        p.line([(120, 190), (120, 266)], c["trim_sh"], 0.4)
        for x in (112, 128):
            p.line([(x, 190), (x, 226)], c["trim_sh"], 0.5)
            p.ellipse(x, 228, 2.5, 2.5, c["trim_sh"], stroke=0.3)
        p.line([(106, 186), (96, 226), (108, 268)], None, 0.6)
        p.line([(134, 186), (144, 226), (132, 268)], None, 0.6)
    elif cid == "va_s":
        p.poly([(104, 182), (120, 212), (136, 182), (144, 190), (134, 268), (106, 268), (96, 190)], c["trim"], stroke=0.7)
        p.poly([(114, 196), (126, 196), (128, 250), (120, 260), (112, 250)], c["accent"], stroke=0.6)
        p.poly([(96, 188), (118, 230), (110, 268), (92, 268)], c["top"], stroke=0.7)
        p.poly([(144, 188), (122, 230), (130, 268), (148, 268)], c["top_sh"], stroke=0.7)
        for y in (240, 258):
            p.ellipse(112, y, 3.5, 3.5, c["extra"], stroke=0.4)
    elif cid == "va_gb":
        p.poly([(108, 184), (132, 184), (128, 206), (120, 214), (112, 206)], c["accent"], stroke=0.7)
        p.line([(112, 200), (120, 208), (128, 200)], c["trim"], 0.5)
        p.line([(106, 186), (110, 268)], c["trim"], 0.9)
        p.line([(134, 186), (130, 268)], c["trim"], 0.9)
        for y in (226, 246):
            p.ellipse(104, y, 3.5, 3.5, c["trim"], stroke=0.4)
            p.ellipse(136, y, 3.5, 3.5, c["trim"], stroke=0.4)
    elif cid == "va_b":
        p.poly([(106, 184), (120, 214), (134, 184)], c["skin"], stroke=0.6)
        p.poly([(100, 184), (120, 216), (108, 226), (94, 192)], c["top"], stroke=0.6)
        p.poly([(140, 184), (120, 216), (132, 226), (146, 192)], c["top_sh"], stroke=0.6)
        for (x, y, r) in ((100, 240, 7), (134, 248, 6), (116, 258, 5), (96, 206, 4), (146, 222, 5)):
            _flower(p, x, y, r, c["trim"], c["trim_sh"])
        p.ellipse(128, 232, 2.5, 2.5, c["accent"], stroke=0)


def _coat_tails(p, c):
    """va_gb's long coat falls over the trousers."""
    for side in (0, 1):
        tail = [(90, 262), (120, 262), (114, 372), (82, 366)]
        if side:
            tail = _mirror(tail)
        p.poly(tail, c["top"] if not side else c["top_sh"])
        edge = [(82, 366), (114, 372)]
        p.line(_mirror(edge) if side else edge, c["trim"], 0.9)
        p.line(_mirror([(114, 264), (114, 370)]) if side else [(114, 264), (114, 370)], c["trim"], 0.6)


def _bow(p, x, y, col, r, tails=False):
    if tails:
        p.poly([(x - 3, y), (x - 12, y + r * 1.3), (x - 4, y + r * 1.2)], col, stroke=0.6)
        p.poly([(x + 3, y), (x + 12, y + r * 1.3), (x + 4, y + r * 1.2)], col, stroke=0.6)
    p.poly([(x, y), (x - r, y - r * 0.6), (x - r, y + r * 0.6)], col, stroke=0.6)
    p.poly([(x, y), (x + r, y - r * 0.6), (x + r, y + r * 0.6)], col, stroke=0.6)
    p.ellipse(x, y, r * 0.28, r * 0.3, palette.shade(col, -0.15), stroke=0.5)


def _flower(p, x, y, r, petal, centre):
    for k in range(5):
        a = math.radians(k * 72 - 90)
        p.ellipse(x + math.cos(a) * r * 0.6, y + math.sin(a) * r * 0.6, r * 0.5, r * 0.5, petal, stroke=0)
    p.ellipse(x, y, r * 0.35, r * 0.35, centre, stroke=0)


def _face_shape():
    top = arc(120, 112, 47, 50, 180, 360, 20)
    right = bezier((167, 112), (166, 146), (136, 164), (120, 168), n=10)
    left = bezier((120, 168), (104, 164), (74, 146), (73, 112), n=10)
    return top + right[1:] + left[1:]


def _eyes(p, c, who):
    for side in (0, 1):
        cx = 98 if side == 0 else 142
        if who == "ro":
            cy, rx, ry = 124, 11.5, 14
        else:
            cy, rx, ry = 124, 10.5, 11.5
        p.ellipse(cx, cy, rx + 1.5, ry + 1, c["white"], stroke=0)
        p.ellipse(cx, cy + 1.5, rx, ry, c["eye"], stroke=0.45)
        p.ellipse(cx, cy + 4, rx * 0.55, ry * 0.55, palette.shade(c["eye"], -0.55), stroke=0)
        p.ellipse(cx, cy + ry * 0.6, rx * 0.7, ry * 0.25, palette.shade(c["eye"], 0.35), stroke=0)
        hx = cx - rx * 0.35 if side == 0 else cx - rx * 0.35
        p.ellipse(hx, cy - ry * 0.35, rx * 0.32, ry * 0.28, c["white"], stroke=0)
        p.ellipse(cx + rx * 0.4, cy + ry * 0.3, rx * 0.15, ry * 0.12, c["white"], stroke=0)
        # upper lash line: heavier and flicked for ro, flatter for va
        outer = -1 if side == 0 else 1
        if who == "ro":
            lash = bezier((cx - outer * (rx + 1), cy - ry * 0.8), (cx, cy - ry * 1.3),
                          (cx + outer * (rx + 3), cy - ry * 0.6), n=10)
            p.line(lash, c["lash"], 1.3)
            p.line([lash[-1], (cx + outer * (rx + 6), cy - ry * 0.85)], c["lash"], 0.8)
        else:
            lash = bezier((cx - outer * (rx + 1), cy - ry * 0.75), (cx, cy - ry * 1.25),
                          (cx + outer * (rx + 2), cy - ry * 0.6), n=10)
            p.line(lash, c["lash"], 1.2)
            brow = bezier((cx - outer * 10, cy - 24), (cx, cy - 29), (cx + outer * 12, cy - 25), n=8)
            p.line(brow, c["hair_dk"], 0.9)


def _mouth(p, c, who):
    if who == "ro":
        p.poly(bezier((112, 150), (120, 158), (128, 150), n=8), c["mouth"], stroke=0.4)
    else:
        p.line(bezier((112, 151), (121, 155), (129, 149), n=8), c["mouth"], 0.55)
    p.line([(121, 138), (119, 141)], c["skin_sh"], 0.5)
    # opaque blend: ImageDraw replaces pixels, it does not composite
    blush = palette.mix(c["skin"], c["blush"], 0.55 if who == "ro" else 0.35)
    for x in (90, 150):
        p.ellipse(x, 142, 9, 4.5, blush, stroke=0)


# ------------------------------------------------------------------ hair

def _ro_back_hair(p, c):
    back = arc(120, 110, 58, 60, 160, 380, 24) + [(176, 210), (150, 226), (90, 226), (64, 210)]
    p.poly(back, c["hair_dk"])
    for side in (0, 1):
        outer = bezier((80, 76), (32, 96), (30, 220), (50, 330), n=18)
        inner = bezier((50, 330), (66, 262), (84, 200), (86, 104), n=18)
        tail = outer + inner[1:]
        if side:
            tail = _mirror(tail)
        p.poly(tail, c["hair"])
        for k, (a, b) in enumerate((((64, 110), (44, 240)), ((74, 130), (60, 280)), ((54, 120), (40, 200)))):
            s = bezier(a, ((a[0] + b[0]) / 2 - 10, (a[1] + b[1]) / 2), b, n=8)
            p.line(_mirror(s) if side else s, c["hair_dk"], 0.5)
        hl = bezier((50, 140), (42, 190), (48, 250), n=8)
        p.line(_mirror(hl) if side else hl, c["hair_lt"], 0.9)


def _ro_front_hair(p, c):
    top = arc(120, 110, 53, 56, 180, 360, 24)
    # tips stay above the eyes so the brows read soft, not cross
    edge = [(173, 120), (164, 100), (158, 110), (148, 92), (138, 102), (128, 88), (120, 98),
            (112, 88), (102, 102), (92, 92), (82, 110), (76, 100), (67, 116)]
    p.poly(top + edge, c["hair"])
    # side locks framing the face
    for side in (0, 1):
        lock = [(72, 100), (84, 112)] + bezier((84, 112), (82, 150), (86, 176), n=8)[1:] + \
            bezier((86, 176), (72, 160), (66, 130), n=8)[1:]
        p.poly(_mirror(lock) if side else lock, c["hair"])
    for a, b in (((120, 60), (118, 112)), ((100, 66), (96, 118)), ((140, 66), (146, 116))):
        p.line(bezier(a, ((a[0] + b[0]) / 2 + 6, (a[1] + b[1]) / 2), b, n=6), c["hair_dk"], 0.45)
    p.line(arc(120, 104, 40, 38, 205, 245, 8), c["hair_lt"], 1.6)
    p.line(arc(120, 104, 40, 38, 260, 300, 8), c["hair_lt"], 1.6)
    # hair ties where the tails start
    for side in (0, 1):
        x = 76 if side == 0 else 164
        _bow(p, x, 82, c["accent"], 12)


def _va_back_hair(p, c):
    pts = []
    for k in range(15):
        a = 150 + k * (240 / 14)
        r = 62 if k % 2 == 0 else 50
        pts.append((120 + r * math.cos(math.radians(a)), 108 + r * 0.95 * math.sin(math.radians(a))))
    pts += [(156, 150), (84, 150)]
    p.poly(pts, c["hair_dk"])


def _va_front_hair(p, c):
    top = arc(120, 108, 51, 54, 180, 360, 24)
    # spikes across the crown give the boy his outline
    crown = []
    for k in range(9):
        a = 195 + k * (150 / 8)
        r = 66 if k % 2 == 1 else 52
        crown.append((120 + r * math.cos(math.radians(a)), 106 + r * math.sin(math.radians(a))))
    p.poly([(70, 112)] + crown + [(170, 112)], c["hair"])
    edge = [(171, 118), (166, 98), (158, 118), (150, 96), (140, 116), (134, 92), (124, 112),
            (114, 92), (108, 128), (98, 98), (88, 116), (80, 100), (69, 120)]
    p.poly(top + edge, c["hair"])
    # sideburns
    for side in (0, 1):
        sb = [(70, 104), (82, 108), (80, 140), (74, 130)]
        p.poly(_mirror(sb) if side else sb, c["hair"], stroke=0.8)
    # ahoge
    p.poly(bezier((118, 56), (112, 30), (132, 22), n=8) + bezier((132, 22), (120, 36), (128, 56), n=8)[1:],
           c["hair"], stroke=0.8)
    for a, b in (((118, 62), (114, 110)), ((140, 64), (136, 112)), ((98, 66), (100, 112))):
        p.line(bezier(a, ((a[0] + b[0]) / 2 - 6, (a[1] + b[1]) / 2), b, n=6), c["hair_dk"], 0.45)
    p.line(arc(120, 102, 38, 36, 215, 250, 8), c["hair_lt"], 1.5)
    p.line(arc(120, 102, 38, 36, 268, 296, 8), c["hair_lt"], 1.5)


def _ears(p, c):
    for side in (0, 1):
        x = 72 if side == 0 else 168
        p.ellipse(x, 128, 7, 11, c["skin"], stroke=0.8)
        p.ellipse(x, 128, 3, 6, c["skin_sh"], stroke=0)


# ------------------------------------------------------------------ accessories

def _accessory_back(p, c, cid):
    if cid == "ro_b":
        p.ellipse(120, 70, 96, 22, c["extra"], stroke=1.0)


def _accessory(p, c, cid):
    if cid == "ro_b":
        # straw hat crown + band in front of the hair
        crown = arc(120, 70, 50, 44, 180, 360, 20) + [(170, 74), (70, 74)]
        p.poly(crown, c["extra"])
        p.poly([(71, 58), (169, 58), (170, 74), (70, 74)], c["top"], stroke=0.7)
        p.line(arc(120, 70, 44, 38, 210, 250, 6), c["extra_sh"], 0.8)
        p.line(bezier((28, 72), (120, 104), (212, 72), n=12), c["extra_sh"], 0.8)
        _flower(p, 152, 64, 9, c["white"], c["accent"])
    elif cid == "ro_gb":
        band = arc(120, 110, 60, 62, 200, 340, 16)
        inner = arc(120, 112, 50, 50, 340, 200, 16)
        p.poly(band + inner, c["extra"])
        p.line(arc(120, 110, 60, 62, 200, 340, 16), c["extra_sh"], 0.9)
        for k in range(7):
            a = math.radians(205 + k * 21.5)
            x, y = 120 + 60 * math.cos(a), 110 + 62 * math.sin(a)
            p.ellipse(x, y, 6, 6, c["extra"], stroke=0.6)
        p.ellipse(120, 50, 8, 8, c["accent"], stroke=0.7)
        p.ellipse(120, 50, 3, 3, c["trim"], stroke=0)
    elif cid == "va_b":
        for side in (0, 1):
            x = 102 if side == 0 else 138
            p.poly([(x - 16, 70), (x + 16, 70), (x + 13, 86), (x - 13, 86)], c["extra"], stroke=0.9)
            p.line([(x - 10, 74), (x - 4, 74)], c["extra_sh"], 0.8)
        p.line([(118, 74), (122, 74)], None, 0.9)
    elif cid == "va_gb":
        p.poly([(150, 74), (160, 66), (164, 78), (156, 86)], c["extra"], stroke=0.6)
        p.ellipse(157, 76, 3, 3, c["accent"], stroke=0)


# ------------------------------------------------------------------ whole figure

def draw(img, cid, scale=1.0, ox=0.0, oy=0.0, ss=4, pal=None):
    """Paint character `cid` onto img (already ss times the target size)."""
    c = pal or palette.theme(cid)
    who = c["who"]
    p = Painter(img, scale, ox, oy, ss, c["outline"])
    sleeve = {"ro_m": "long", "ro_s": "short", "ro_gb": "long", "ro_b": "none",
              "va_m": "long", "va_s": "long", "va_gb": "long", "va_b": "short"}[cid]
    if who == "ro":
        _ro_back_hair(p, c)
    else:
        _va_back_hair(p, c)
    _accessory_back(p, c, cid)
    bare = cid.endswith("_b")
    _legs(p, c, cid, bare)
    if who == "ro":
        _skirt(p, c, cid)
    else:
        _trousers(p, c, cid, shorts=bare)
    p.poly([(110, 150), (130, 150), (131, 186), (120, 192), (109, 186)], c["skin_sh"], stroke=0.8)
    _torso(p, c, cid, who)
    _details(p, c, cid)
    if cid == "va_gb":
        _coat_tails(p, c)
    _arms(p, c, cid, who, sleeve)
    if who == "va":
        _ears(p, c)
    p.poly(_face_shape(), c["skin"])
    _eyes(p, c, who)
    _mouth(p, c, who)
    if who == "ro":
        _ro_front_hair(p, c)
    else:
        _va_front_hair(p, c)
    _accessory(p, c, cid)
