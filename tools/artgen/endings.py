"""The six ending illustrations (1280x720), flat shapes with stepped gradients."""

import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter

import figure
import imgio
import palette
from palette import rgb, mix

W, H = 1280, 720
SS = 2


# ------------------------------------------------------------------ helpers

def gradient(stops, bands=14, size=(W * SS, H * SS)):
    """Vertical gradient in flat bands: reads as an illustration and compresses well."""
    img = Image.new("RGBA", size)
    d = ImageDraw.Draw(img)
    w, h = size
    for i in range(bands):
        t = i / (bands - 1)
        # piecewise through the stops
        seg = min(len(stops) - 2, int(t * (len(stops) - 1)))
        lt = t * (len(stops) - 1) - seg
        col = mix(stops[seg], stops[seg + 1], lt)
        d.rectangle((0, int(h * i / bands), w, int(h * (i + 1) / bands) + 1), fill=col)
    return img


def S(v):
    return v * SS


def ell(d, cx, cy, rx, ry, fill, outline=None, width=0):
    d.ellipse((S(cx - rx), S(cy - ry), S(cx + rx), S(cy + ry)), fill=fill, outline=outline, width=S(width))


def poly(d, pts, fill, outline=None, width=0):
    q = [(S(x), S(y)) for x, y in pts]
    d.polygon(q, fill=fill)
    if outline:
        d.line(q + [q[0]], fill=outline, width=S(width), joint="curve")


def overlay(base, draw_fn, alpha):
    """Draw onto a separate layer and blend it in at `alpha` (ImageDraw does not blend)."""
    layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(layer))
    a = layer.getchannel("A").point(lambda v: v * alpha // 255)
    layer.putalpha(a)
    base.alpha_composite(layer)


def rays(base, cx, cy, n, colour, alpha, spread=0.5, length=2000, phase=0.0):
    def fn(d):
        for k in range(n):
            a = phase + 2 * math.pi * k / n
            da = math.pi / n * spread
            pts = [(cx, cy), (cx + length * math.cos(a - da), cy + length * math.sin(a - da)),
                   (cx + length * math.cos(a + da), cy + length * math.sin(a + da))]
            poly(d, pts, colour)
    overlay(base, fn, alpha)


def glow(base, cx, cy, r, colour, alpha, blur=40):
    layer = Image.new("RGBA", base.size, colour[:3] + (0,))
    m = Image.new("L", base.size, 0)
    ImageDraw.Draw(m).ellipse((S(cx - r), S(cy - r), S(cx + r), S(cy + r)), fill=alpha)
    layer.putalpha(m.filter(ImageFilter.GaussianBlur(S(blur))))
    base.alpha_composite(layer)


def vignette(base, colour, strength):
    m = Image.new("L", base.size, strength)
    ImageDraw.Draw(m).ellipse((S(-60), S(-120), S(W + 60), S(H + 120)), fill=0)
    m = m.filter(ImageFilter.GaussianBlur(S(90)))
    layer = Image.new("RGBA", base.size, colour[:3] + (255,))
    layer.putalpha(m)
    base.alpha_composite(layer)


def place(base, cid, x, feet_y, height, dark=None, pal=None):
    """Composite a character's figure with its feet at (x, feet_y), `height` px tall."""
    s = height / 480.0
    w, h = int(math.ceil(240 * s)), int(math.ceil(480 * s))
    big = Image.new("RGBA", (w * 4, h * 4), (0, 0, 0, 0))
    figure.draw(big, cid, scale=s, ss=4, pal=pal)
    small = big.resize((S(w), S(h)), Image.Resampling.LANCZOS)
    if dark is not None:
        # a flat silhouette in the scene's shadow colour
        tint = Image.new("RGBA", small.size, dark[:3] + (0,))
        tint.putalpha(small.getchannel("A"))
        small = tint
    base.alpha_composite(small, (S(x) - small.width // 2, S(feet_y) - small.height + S(int(10 * s))))


def npc_palette(base_id, hair, top, bottom, eye=None):
    """A rescued character: a protagonist's build with other colours."""
    c = palette.theme(base_id)
    h = rgb(hair)
    c.update(hair=h, hair_dk=palette.shade(h, -0.35), hair_lt=palette.shade(h, 0.3),
             top=rgb(top), top_sh=palette.shade(rgb(top), -0.2),
             bottom=rgb(bottom), bottom_sh=palette.shade(rgb(bottom), -0.25),
             accent=palette.shade(h, -0.1), trim=palette.shade(rgb(top), 0.5), trim_sh=palette.shade(rgb(top), 0.2))
    if eye:
        c["eye"] = rgb(eye)
    return c


def building(d, x, y, w, h, wall, roof, window, door, lit=None, door_open=False, door_glow=None):
    """A two-storey house: the game's building seen from outside."""
    poly(d, [(x - 20, y), (x + w / 2, y - h * 0.32), (x + w + 20, y)], roof, rgb("#1c1420"), 3)
    d.rectangle((S(x), S(y), S(x + w), S(y + h)), fill=wall, outline=rgb("#1c1420"), width=S(3))
    d.line((S(x), S(y + h / 2), S(x + w), S(y + h / 2)), fill=palette.shade(wall, -0.25), width=S(4))
    ww = w / 7
    for floor in (0, 1):
        for k in (1, 3, 5):
            if floor == 1 and k == 3:
                continue
            wx, wy = x + k * ww, y + 18 + floor * h / 2
            col = window if lit is None or (k + floor) % 2 else lit
            d.rectangle((S(wx), S(wy), S(wx + ww), S(wy + h / 2 - 40)), fill=col, outline=rgb("#1c1420"), width=S(3))
            d.line((S(wx + ww / 2), S(wy), S(wx + ww / 2), S(wy + h / 2 - 40)), fill=rgb("#1c1420"), width=S(2))
    dx, dy = x + 3 * ww, y + h / 2 + 12
    if door_glow:
        d.rectangle((S(dx), S(dy), S(dx + ww), S(y + h)), fill=door_glow, outline=rgb("#1c1420"), width=S(3))
    if not door_open:
        d.rectangle((S(dx), S(dy), S(dx + ww), S(y + h)), fill=door, outline=rgb("#1c1420"), width=S(3))
    else:
        poly(d, [(dx, dy), (dx - ww * 0.5, dy + 10), (dx - ww * 0.5, y + h + 8), (dx, y + h)], door, rgb("#1c1420"), 3)


def ghost(d, cx, cy, r, body, shade_c, eye, cap, outline):
    """The patrolling ghost guard, large."""
    pts = figure.arc(cx, cy, r, r, 180, 360, 24)
    n = 6
    for k in range(n + 1):
        x = cx + r - 2 * r * k / n
        yy = cy + r * 1.25 + (r * 0.18 if k % 2 else 0)
        pts.append((x, yy))
    pts.append((cx - r, cy))
    poly(d, pts, body, outline, 5)
    poly(d, [(cx + r * 0.5, cy - r * 0.6), (cx + r, cy), (cx + r, cy + r * 1.2), (cx + r * 0.6, cy + r * 1.3)],
         shade_c)
    for ex in (-0.38, 0.38):
        ell(d, cx + ex * r, cy + r * 0.05, r * 0.13, r * 0.2, eye)
    ell(d, cx, cy + r * 0.55, r * 0.12, r * 0.16, outline)
    # guard's peaked cap: crown wider than the band, dark visor in front
    poly(d, [(cx - r * 0.72, cy - r * 0.62), (cx + r * 0.72, cy - r * 0.62), (cx + r * 1.0, cy - r * 1.12),
             (cx - r * 1.0, cy - r * 1.12)], cap, outline, 4)
    poly(d, [(cx - r * 0.74, cy - r * 0.62), (cx + r * 0.74, cy - r * 0.62), (cx + r * 0.74, cy - r * 0.76),
             (cx - r * 0.74, cy - r * 0.76)], palette.shade(cap, -0.3), outline, 3)
    poly(d, [(cx - r * 0.7, cy - r * 0.62), (cx + r * 0.7, cy - r * 0.62), (cx + r * 0.5, cy - r * 0.45),
             (cx - r * 0.5, cy - r * 0.45)], palette.shade(cap, -0.5), outline, 3)
    ell(d, cx, cy - r * 0.9, r * 0.1, r * 0.1, rgb("#f2c440"), outline, 2)


def _heart_pts(cx, cy, r):
    pts = []
    for k in range(60):
        t = 2 * math.pi * k / 60
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * r / 16, cy + y * r / 16))
    return pts


def heart(d, cx, cy, r, fill, outline=None, width=0):
    poly(d, _heart_pts(cx, cy, r), fill, outline, width)


def broken_heart(base, cx, cy, r, fill, outline, width):
    """A heart cut along a zig-zag crack, the halves drifting apart."""
    layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
    poly(ImageDraw.Draw(layer), _heart_pts(cx, cy, r), fill, outline, width)
    crack = [(cx, cy - r * 0.75), (cx - r * 0.2, cy - r * 0.3), (cx + r * 0.14, cy + r * 0.05),
             (cx - r * 0.12, cy + r * 0.45), (cx, cy + r * 1.3)]
    left = Image.new("L", base.size, 0)
    ImageDraw.Draw(left).polygon([(S(x), S(y)) for x, y in crack + [(cx - 2 * r, cy + 2 * r), (cx - 2 * r, cy - 2 * r)]],
                                 fill=255)
    right = left.point(lambda v: 255 - v)
    for mask, dx, rot in ((left, -r * 0.14, 8), (right, r * 0.14, -8)):
        half = Image.new("RGBA", base.size, (0, 0, 0, 0))
        half.paste(layer, (0, 0), mask)
        half = half.rotate(rot, center=(S(cx), S(cy + r)), resample=Image.Resampling.BICUBIC)
        base.alpha_composite(half, (int(S(dx)), 0))
    d = ImageDraw.Draw(base)
    for k in range(5):
        x, y = cx + (k - 2) * r * 0.12, cy + r * 0.9 + (k % 2) * 12
        poly(d, [(x, y), (x + 10, y + 6), (x + 2, y + 16)], fill, outline, 2)


def sparkle(d, x, y, r, col):
    poly(d, [(x, y - r), (x + r * 0.25, y - r * 0.25), (x + r, y), (x + r * 0.25, y + r * 0.25),
             (x, y + r), (x - r * 0.25, y + r * 0.25), (x - r, y), (x - r * 0.25, y - r * 0.25)], col)


def cloud(d, x, y, s, col):
    for dx, dy, r in ((0, 0, 40), (45, -18, 48), (95, 0, 38), (48, 12, 40)):
        ell(d, x + dx * s, y + dy * s, r * s, r * s * 0.8, col)


def finish(img):
    return imgio.shrink(img, (W, H)).convert("RGB")


# ------------------------------------------------------------------ scenes

def end1():
    """Everyone escapes together: bright day, open door, a happy crowd."""
    rnd = random.Random(101)
    img = gradient([rgb("#6ec6f0"), rgb("#a8e0f4"), rgb("#fff2cc")], bands=12)
    d = ImageDraw.Draw(img)
    rays(img, 1080, 110, 16, (255, 250, 210, 255), 60, spread=0.45)
    ell(d, 1080, 110, 70, 70, rgb("#fff3a6"), rgb("#ffd54a"), 6)
    for x, y, s in ((120, 110, 1.0), (520, 70, 0.8), (780, 160, 0.7)):
        cloud(d, x, y, s, rgb("#ffffff"))
    poly(d, [(0, 470), (420, 430), (900, 450), (1280, 420), (1280, 720), (0, 720)], rgb("#7fcf6a"))
    poly(d, [(0, 560), (640, 520), (1280, 560), (1280, 720), (0, 720)], rgb("#68b858"))
    building(d, 60, 180, 380, 300, rgb("#f2dcc2"), rgb("#c85a54"), rgb("#9fd8f0"), rgb("#8a5a3a"),
             door_open=True, door_glow=rgb("#fff4c0"))
    # path from the door to the viewer
    poly(d, [(220, 480), (275, 480), (560, 720), (380, 720)], rgb("#e8d4a0"))
    crowd = [("va_m", None), ("ro_m", None),
             ("ro_m", npc_palette("ro_m", "#f2c94c", "#9b7fe0", "#5a4aa0", "#6a5acd")),
             ("va_m", npc_palette("va_m", "#7a4a2c", "#f08a3c", "#3a5a3a", "#6a4020")),
             ("ro_s", npc_palette("ro_s", "#5a3a7a", "#ffffff", "#3a8a5a", "#4a8a4a")),
             ("va_s", npc_palette("va_s", "#d0d4dc", "#d84a4a", "#2a2a3a", "#8a2a2a"))]
    xs = [760, 880, 640, 1000, 540, 1120]
    order = sorted(range(len(crowd)), key=lambda i: abs(xs[i] - 820), reverse=True)
    for i in order:
        cid, pal = crowd[i]
        hgt = 330 if i < 2 else 290
        place(img, cid, xs[i], 660 if i < 2 else 640, hgt, pal=pal)
    d = ImageDraw.Draw(img)
    confetti = [rgb(c) for c in ("#ff6f8a", "#ffd54a", "#5fc0cc", "#9b7fe0", "#7fcf6a", "#ffffff")]
    for _ in range(70):
        x, y = rnd.uniform(460, 1260), rnd.uniform(40, 420)
        a = rnd.uniform(0, math.pi)
        r = rnd.uniform(5, 9)
        poly(d, [(x + r * math.cos(a), y + r * math.sin(a)), (x + r * 0.4 * math.cos(a + 1.6), y + r * 0.4 * math.sin(a + 1.6)),
                 (x - r * math.cos(a), y - r * math.sin(a)), (x - r * 0.4 * math.cos(a + 1.6), y - r * 0.4 * math.sin(a + 1.6))],
             rnd.choice(confetti))
    for x, y in ((600, 220), (650, 190), (700, 240)):
        d.line((S(x - 14), S(y), S(x), S(y + 8), S(x + 14), S(y)), fill=rgb("#3a3a4a"), width=S(3), joint="curve")
    return finish(img)


def end2():
    """Caught: the ghost looms over a broken heart in a dark red room."""
    rnd = random.Random(202)
    img = gradient([rgb("#2a0608"), rgb("#5a1016"), rgb("#3a080c")], bands=10)
    d = ImageDraw.Draw(img)
    # floor in perspective
    poly(d, [(0, 480), (1280, 480), (1280, 720), (0, 720)], rgb("#240406"))
    for k in range(-6, 7):
        d.line((S(640 + k * 60), S(480), S(640 + k * 260), S(720)), fill=rgb("#3c0a0e"), width=S(3))
    for y in (520, 580, 660):
        d.line((0, S(y), S(W), S(y)), fill=rgb("#3c0a0e"), width=S(3))
    glow(img, 820, 300, 320, rgb("#ff3040"), 70, blur=80)
    d = ImageDraw.Draw(img)
    ghost(d, 900, 250, 170, rgb("#6a4a7a"), rgb("#4a3060"), rgb("#ffd23a"), rgb("#1e1a3a"), rgb("#12060a"))
    glow(img, 836, 258, 30, rgb("#ffd23a"), 120, blur=16)
    glow(img, 964, 258, 30, rgb("#ffd23a"), 120, blur=16)
    d = ImageDraw.Draw(img)
    broken_heart(img, 420, 440, 130, rgb("#c0202c"), rgb("#12060a"), 6)
    d = ImageDraw.Draw(img)
    for _ in range(8):
        x, y = rnd.uniform(300, 540), rnd.uniform(580, 660)
        heart(d, x, y, rnd.uniform(10, 18), rgb("#8a1620"), rgb("#12060a"), 2)
    # the protagonists, dimmed, fallen back into shadow
    place(img, "ro_m", 200, 690, 260, dark=rgb("#1a0406"))
    place(img, "va_m", 640, 700, 270, dark=rgb("#1a0406"))
    d = ImageDraw.Draw(img)
    for _ in range(90):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        ell(d, x, y, 2.5, 6, rgb("#ff5060", 255) if rnd.random() < 0.3 else rgb("#8a2030"))
    vignette(img, rgb("#000000"), 210)
    return finish(img)


def end3():
    """Time ran out: a stopped clock over a grey-blue, emptied building."""
    rnd = random.Random(303)
    img = gradient([rgb("#2e3a4e"), rgb("#5a6a82"), rgb("#8a98ac")], bands=12)
    d = ImageDraw.Draw(img)
    building(d, 900, 330, 300, 300, rgb("#6a7688"), rgb("#4a5466"), rgb("#3a4456"), rgb("#3a4250"))
    building(d, 80, 360, 260, 270, rgb("#5e6a7c"), rgb("#465062"), rgb("#3a4456"), rgb("#3a4250"))
    poly(d, [(0, 620), (1280, 620), (1280, 720), (0, 720)], rgb("#4a5668"))
    glow(img, 640, 330, 300, rgb("#c8d4e8"), 90, blur=60)
    d = ImageDraw.Draw(img)
    cx, cy, r = 640, 330, 230
    ell(d, cx, cy, r + 26, r + 26, rgb("#3c4a60"), rgb("#1a2230"), 6)
    ell(d, cx, cy, r, r, rgb("#e6ecf4"), rgb("#1a2230"), 5)
    for k in range(60):
        a = math.radians(k * 6 - 90)
        r0 = r - (30 if k % 5 == 0 else 14)
        d.line((S(cx + r0 * math.cos(a)), S(cy + r0 * math.sin(a)),
                S(cx + (r - 6) * math.cos(a)), S(cy + (r - 6) * math.sin(a))),
               fill=rgb("#2a3446"), width=S(8 if k % 5 == 0 else 3))
    # both hands at twelve: time is up
    poly(d, [(cx - 12, cy), (cx, cy - r * 0.82), (cx + 12, cy)], rgb("#2a3446"))
    poly(d, [(cx - 16, cy), (cx, cy - r * 0.55), (cx + 16, cy)], rgb("#2a3446"))
    d.line((S(cx), S(cy + 40), S(cx + 4), S(cy - r * 0.9)), fill=rgb("#c84a4a"), width=S(4))
    ell(d, cx, cy, 18, 18, rgb("#c84a4a"), rgb("#1a2230"), 4)
    # a crack across the glass
    crack = [(cx - r * 0.9, cy - r * 0.2), (cx - r * 0.5, cy - r * 0.05), (cx - r * 0.35, cy + r * 0.2),
             (cx - r * 0.05, cy + r * 0.3), (cx + r * 0.3, cy + r * 0.55), (cx + r * 0.55, cy + r * 0.8)]
    d.line([(S(x), S(y)) for x, y in crack], fill=rgb("#1a2230"), width=S(5), joint="curve")
    d.line([(S(cx - r * 0.35), S(cy + r * 0.2)), (S(cx - r * 0.55), S(cy + r * 0.6))], fill=rgb("#1a2230"), width=S(4))
    # hourglass, run empty
    hx, hy = 1040, 560
    poly(d, [(hx - 50, hy - 110), (hx + 50, hy - 110), (hx + 6, hy), (hx + 50, hy + 110), (hx - 50, hy + 110), (hx - 6, hy)],
         rgb("#c8d4e4"), rgb("#1a2230"), 4)
    poly(d, [(hx - 44, hy + 104), (hx + 44, hy + 104), (hx, hy + 50)], rgb("#b89a6a"))
    d.rectangle((S(hx - 64), S(hy - 126), S(hx + 64), S(hy - 108)), fill=rgb("#4a3a2e"), outline=rgb("#1a2230"), width=S(3))
    d.rectangle((S(hx - 64), S(hy + 108), S(hx + 64), S(hy + 126)), fill=rgb("#4a3a2e"), outline=rgb("#1a2230"), width=S(3))
    place(img, "ro_m", 280, 700, 200, dark=rgb("#2a3446"))
    place(img, "va_m", 380, 700, 210, dark=rgb("#2a3446"))
    d = ImageDraw.Draw(img)
    for _ in range(120):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        ell(d, x, y, 2, 2, rgb("#dfe6f0"))
    vignette(img, rgb("#101820"), 150)
    return finish(img)


def end4():
    """A couple at sunrise: two silhouettes close together on a hill."""
    rnd = random.Random(404)
    img = gradient([rgb("#3a2a6a"), rgb("#a04a8a"), rgb("#ff8a6a"), rgb("#ffd08a")], bands=16)
    d = ImageDraw.Draw(img)
    for _ in range(40):
        ell(d, rnd.uniform(0, W), rnd.uniform(0, 160), 1.6, 1.6, rgb("#ffe8f0"))
    rays(img, 640, 520, 22, (255, 240, 200, 255), 50, spread=0.5)
    glow(img, 640, 520, 260, rgb("#fff0b0"), 140, blur=70)
    d = ImageDraw.Draw(img)
    ell(d, 640, 520, 150, 150, rgb("#fff1b8"))
    for y, h in ((400, 10), (440, 8), (470, 6)):
        d.rectangle((S(0), S(y), S(W), S(y + h)), fill=rgb("#ffb07a"))
    poly(d, [(0, 520)] + [(x, 520 - 40 * math.sin(x / 200.0)) for x in range(0, 1281, 40)] + [(1280, 720), (0, 720)],
         rgb("#6a2a5a"))
    hill = [(0, 720), (0, 650)] + figure.bezier((0, 650), (500, 520), (900, 560), (1280, 640), n=30) + [(1280, 720)]
    poly(d, hill, rgb("#2a1230"))
    place(img, "ro_m", 590, 610, 330, dark=rgb("#2a1230"))
    place(img, "va_m", 700, 606, 350, dark=rgb("#2a1230"))
    d = ImageDraw.Draw(img)
    for (x, y, r) in ((645, 230, 26), (700, 180, 16), (590, 170, 12), (740, 250, 10)):
        heart(d, x, y, r, rgb("#ff7a9a"), rgb("#2a1230"), 3)
    for x, y in ((200, 260), (250, 240), (1050, 300), (1100, 280)):
        d.line((S(x - 14), S(y), S(x), S(y + 8), S(x + 14), S(y)), fill=rgb("#2a1230"), width=S(3), joint="curve")
    return finish(img)


def end5():
    """Escaping alone: one small figure on a long road at dusk, the house left lit."""
    rnd = random.Random(505)
    img = gradient([rgb("#141a3a"), rgb("#2e3a6a"), rgb("#6a5a8a"), rgb("#c08a8a")], bands=14)
    d = ImageDraw.Draw(img)
    for _ in range(90):
        ell(d, rnd.uniform(0, W), rnd.uniform(0, 330), rnd.uniform(1, 2.4), rnd.uniform(1, 2.4), rgb("#f0f0ff"))
    ell(d, 230, 130, 52, 52, rgb("#f4f0d8"))
    ell(d, 252, 118, 50, 50, rgb("#1a2244"))
    poly(d, [(0, 460)] + [(x, 460 - 30 * math.sin(x / 170.0 + 1)) for x in range(0, 1281, 40)] + [(1280, 720), (0, 720)],
         rgb("#2a2a4e"))
    poly(d, [(0, 520), (1280, 500), (1280, 720), (0, 720)], rgb("#1e1e3a"))
    building(d, 860, 230, 330, 290, rgb("#2e2a48"), rgb("#201c36"), rgb("#1a1830"), rgb("#161428"),
             lit=rgb("#ffd77a"))
    glow(img, 1025, 380, 200, rgb("#ffd77a"), 50, blur=60)
    d = ImageDraw.Draw(img)
    # a long road running away to the horizon on the left
    poly(d, [(300, 720), (760, 720), (470, 498), (440, 498)], rgb("#3a3656"))
    for k in range(7):
        t0, t1 = k / 7.0, (k + 0.5) / 7.0
        y0, y1 = 720 - t0 * 222, 720 - t1 * 222
        x0, x1 = 530 - t0 * 75, 530 - t1 * 75
        d.line((S(x0), S(y0), S(x1), S(y1)), fill=rgb("#6a6690"), width=S(max(1, int(8 * (1 - t0)))))
    place(img, "ro_m", 500, 600, 120, dark=rgb("#0c0c1c"))
    d = ImageDraw.Draw(img)
    poly(d, [(500 - 14, 596), (500 + 14, 596), (560, 640), (530, 646)], rgb("#141428"))
    return finish(img)


def end6():
    """The true ending: the book opens in golden light between the two of them."""
    rnd = random.Random(606)
    img = gradient([rgb("#8a4a1a"), rgb("#e0a040"), rgb("#fff0b8")], bands=14)
    rays(img, 640, 380, 28, (255, 250, 220, 255), 70, spread=0.5, phase=0.1)
    glow(img, 640, 380, 330, rgb("#fff8d8"), 190, blur=90)
    d = ImageDraw.Draw(img)
    poly(d, [(0, 600), (1280, 600), (1280, 720), (0, 720)], rgb("#c88a3a"))
    d.rectangle((0, S(600), S(W), S(606)), fill=rgb("#fff0b8"))
    # the book: cover, two page blocks, spine
    bx, by = 640, 400
    poly(d, [(bx - 250, by - 10), (bx, by + 30), (bx + 250, by - 10), (bx + 240, by + 60), (bx, by + 100), (bx - 240, by + 60)],
         rgb("#7a1e2e"), rgb("#3a1a10"), 5)
    for side in (-1, 1):
        top = figure.bezier((bx, by + 10), (bx + side * 90, by - 60), (bx + side * 230, by - 40), n=16)
        bottom = figure.bezier((bx + side * 230, by + 40), (bx + side * 90, by + 20), (bx, by + 80), n=16)
        poly(d, top + bottom, rgb("#fff8e6"), rgb("#3a1a10"), 4)
        for k in range(1, 6):
            t = k / 6.0
            line = figure.bezier((bx + side * 26, by + 6 + 66 * t), (bx + side * 90, by - 50 + 66 * t),
                                 (bx + side * 200, by - 34 + 66 * t), n=10)
            d.line([(S(x), S(y)) for x, y in line], fill=rgb("#e8d4a8"), width=S(3), joint="curve")
    d.line((S(bx), S(by + 10), S(bx), S(by + 80)), fill=rgb("#3a1a10"), width=S(4))
    poly(d, [(bx - 40, by + 60), (bx - 30, by + 130), (bx - 20, by + 60)], rgb("#e6b844"))
    # light pouring upwards out of the pages
    def beam(dd):
        poly(dd, [(bx - 200, by - 20), (bx + 200, by - 20), (bx + 340, -20), (bx - 340, -20)], rgb("#fffbe8"))
    overlay(img, beam, 90)
    d = ImageDraw.Draw(img)
    for k in range(6):
        x = bx + rnd.uniform(-260, 260)
        y = rnd.uniform(80, 300)
        a = rnd.uniform(-0.5, 0.5)
        w, h = 30, 38
        pts = [(x + w * math.cos(a) - h * math.sin(a) * 0, y + w * math.sin(a)), (x, y), (x - h * math.sin(a), y + h * math.cos(a)),
               (x + w * math.cos(a) - h * math.sin(a), y + w * math.sin(a) + h * math.cos(a))]
        poly(d, [pts[1], pts[0], pts[3], pts[2]], rgb("#fff8e6"), rgb("#b88a3a"), 2)
    for _ in range(50):
        sparkle(d, rnd.uniform(60, 1220), rnd.uniform(30, 560), rnd.uniform(5, 14), rgb("#ffffff"))
    place(img, "ro_gb", 250, 700, 420)
    place(img, "va_gb", 1030, 700, 440)
    return finish(img)


SCENES = [end1, end2, end3, end4, end5, end6]


def generate(outdir):
    for i, fn in enumerate(SCENES, 1):
        imgio.save(fn(), os.path.join(outdir, "Sprites", "CGs", "end%d.png" % i), quantize=True)
