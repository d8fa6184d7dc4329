"""Interface pictures: joystick, panels, buttons, dialogue box, icons, title logo."""

import glob
import math
import os

from PIL import Image, ImageDraw, ImageFont

import imgio
from palette import rgb, mix, shade

SS = 4
INK = rgb("#2a1628")
ROSE = rgb("#d8475e")
ROSE_DK = rgb("#9a2c44")
TEAL = rgb("#2b7d94")
TEAL_LT = rgb("#5fc0cc")
GOLD = rgb("#e6b844")
GOLD_DK = rgb("#a67a1e")
CREAM = rgb("#fff6ea")
NIGHT = rgb("#1c1f34")

# 9-slice borders (pixels from each edge that must not stretch)
PANEL_BORDER = 24
BUTTON_BORDER = 40
TALKBOX_BORDER = 40

FONT_GLOB = "/usr/share/fonts/opentype/noto/NotoSansCJK-*.ttc"


def canvas(w, h):
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def done(img, w, h):
    return imgio.shrink(img, (w, h))


def S(v):
    return int(round(v * SS))


def rrect(d, box, r, fill=None, outline=None, width=0):
    d.rounded_rectangle([S(v) for v in box], radius=S(r), fill=fill, outline=outline, width=S(width))


def poly(d, pts, fill, outline=None, width=0):
    q = [(S(x), S(y)) for x, y in pts]
    d.polygon(q, fill=fill)
    if outline:
        d.line(q + [q[0]], fill=outline, width=S(width), joint="curve")


def circle(d, cx, cy, r, fill=None, outline=None, width=0):
    d.ellipse((S(cx - r), S(cy - r), S(cx + r), S(cy + r)), fill=fill, outline=outline, width=S(width))


def with_alpha(c, a):
    return c[:3] + (a,)


# ------------------------------------------------------------------ controls

def joystick_base():
    img, d = canvas(256, 256)
    circle(d, 128, 128, 122, fill=with_alpha(NIGHT, 70))
    circle(d, 128, 128, 122, outline=(255, 255, 255, 170), width=8)
    circle(d, 128, 128, 100, outline=(255, 255, 255, 60), width=3)
    for k in range(4):
        a = math.radians(k * 90 - 90)
        cx, cy = 128 + 84 * math.cos(a), 128 + 84 * math.sin(a)
        tip = (cx + 12 * math.cos(a), cy + 12 * math.sin(a))
        l = (cx + 10 * math.cos(a + 2.2), cy + 10 * math.sin(a + 2.2))
        r = (cx + 10 * math.cos(a - 2.2), cy + 10 * math.sin(a - 2.2))
        poly(d, [tip, l, r], (255, 255, 255, 150))
    return done(img, 256, 256)


def joystick_knob():
    img, d = canvas(128, 128)
    circle(d, 64, 68, 56, fill=(0, 0, 0, 60))
    circle(d, 64, 64, 56, fill=(255, 255, 255, 215), outline=with_alpha(TEAL, 230), width=5)
    circle(d, 64, 64, 40, fill=with_alpha(mix(TEAL_LT, CREAM, 0.6), 200))
    circle(d, 52, 50, 14, fill=(255, 255, 255, 200))
    return done(img, 128, 128)


def panel(dark=False):
    """96x96 frame; the outer PANEL_BORDER px are the 9-slice border."""
    n = 96
    img, d = canvas(n, n)
    if dark:
        fill, edge, inner = with_alpha(NIGHT, 235), GOLD, with_alpha(TEAL_LT, 200)
    else:
        fill, edge, inner = CREAM, ROSE, with_alpha(GOLD, 255)
    rrect(d, (2, 4, n - 2, n - 1), 20, fill=(0, 0, 0, 70))
    rrect(d, (2, 2, n - 2, n - 4), 20, fill=fill, outline=edge, width=6)
    rrect(d, (11, 11, n - 11, n - 13), 12, outline=inner, width=2)
    for cx, cy in ((11, 11), (n - 11, 11), (11, n - 13), (n - 11, n - 13)):
        circle(d, cx, cy, 4, fill=edge, outline=INK if not dark else None, width=1)
    return done(img, n, n)


def button(pressed=False):
    w, h = 360, 110
    img, d = canvas(w, h)
    depth = 0 if pressed else 9
    top = 9 - depth
    body = shade(ROSE, -0.12) if pressed else ROSE
    rrect(d, (3, 12, w - 3, h - 2), 34, fill=(0, 0, 0, 70))
    rrect(d, (3, top + 3, w - 3, h - 4), 34, fill=ROSE_DK, outline=INK, width=4)
    rrect(d, (3, top, w - 3, h - 4 - depth), 34, fill=body, outline=INK, width=4)
    rrect(d, (12, top + 8, w - 12, top + 30), 14, fill=with_alpha(shade(body, 0.35), 255))
    if pressed:
        rrect(d, (12, top + 8, w - 12, top + 30), 14, fill=with_alpha(shade(body, 0.18), 255))
    return done(img, w, h)


def talkbox():
    w, h = 1200, 240
    img, d = canvas(w, h)
    rrect(d, (4, 8, w - 4, h - 2), 34, fill=(0, 0, 0, 80))
    rrect(d, (4, 4, w - 4, h - 6), 34, fill=with_alpha(NIGHT, 225), outline=(255, 255, 255, 230), width=5)
    rrect(d, (16, 16, w - 16, h - 18), 24, outline=with_alpha(GOLD, 200), width=2)
    # small diamond studs at the corners and mid-top
    for cx, cy in ((16, 16), (w - 16, 16), (16, h - 18), (w - 16, h - 18)):
        poly(d, [(cx, cy - 8), (cx + 8, cy), (cx, cy + 8), (cx - 8, cy)], GOLD, INK, 1.5)
    return done(img, w, h)


# ------------------------------------------------------------------ icons (96x96)

def icon_book():
    img, d = canvas(96, 96)
    poly(d, [(22, 18), (74, 14), (78, 76), (26, 82)], rgb("#f4ead8"), INK, 3)
    poly(d, [(18, 16), (70, 12), (74, 74), (22, 80)], ROSE, INK, 4)
    poly(d, [(18, 16), (28, 15), (32, 79), (22, 80)], ROSE_DK, INK, 3)
    poly(d, [(40, 30), (62, 28), (63, 44), (41, 46)], GOLD, INK, 2.5)
    circle(d, 51, 37, 4, fill=ROSE_DK)
    poly(d, [(70, 40), (80, 40), (80, 50), (71, 50)], GOLD, INK, 2.5)
    return done(img, 96, 96)


def icon_cheat():
    """A magic wand with sparkles: the 'help me' button."""
    img, d = canvas(96, 96)
    d.line((S(24), S(78), S(62), S(36)), fill=INK, width=S(14))
    d.line((S(24), S(78), S(62), S(36)), fill=rgb("#6a4a8a"), width=S(8))
    d.line((S(52), S(47), S(60), S(38)), fill=(255, 255, 255, 255), width=S(8))
    pts = []
    for k in range(10):
        a = math.radians(k * 36 - 90)
        r = 22 if k % 2 == 0 else 9
        pts.append((66 + r * math.cos(a), 30 + r * math.sin(a)))
    poly(d, pts, GOLD, INK, 3)
    for x, y, r in ((24, 26, 7), (84, 64, 6), (40, 14, 4)):
        poly(d, [(x, y - r), (x + r * 0.3, y - r * 0.3), (x + r, y), (x + r * 0.3, y + r * 0.3),
                 (x, y + r), (x - r * 0.3, y + r * 0.3), (x - r, y), (x - r * 0.3, y - r * 0.3)], TEAL_LT, INK, 1.5)
    return done(img, 96, 96)


def arrow(direction):
    img, d = canvas(96, 96)
    circle(d, 48, 51, 40, fill=(0, 0, 0, 70))
    circle(d, 48, 48, 40, fill=ROSE, outline=INK, width=4)
    pts = [(58, 24), (34, 48), (58, 72), (64, 64), (48, 48), (64, 32)]
    if direction == "right":
        pts = [(96 - x, y) for x, y in pts]
    poly(d, pts, CREAM, INK, 3)
    return done(img, 96, 96)


def arrow_next():
    img, d = canvas(96, 96)
    poly(d, [(22, 32), (74, 32), (48, 70)], CREAM, INK, 5)
    poly(d, [(32, 38), (50, 38), (41, 52)], (255, 255, 255, 255))
    return done(img, 96, 96)


def heart_pts(cx, cy, r):
    pts = []
    for k in range(72):
        t = 2 * math.pi * k / 72
        pts.append((cx + 16 * math.sin(t) ** 3 * r / 16,
                    cy - (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)) * r / 16))
    return pts


def icon_heart():
    img, d = canvas(96, 96)
    poly(d, heart_pts(48, 50, 40), rgb("#e8344a"), INK, 4)
    poly(d, heart_pts(48, 52, 28), rgb("#f0506a"))
    circle(d, 30, 34, 7, fill=(255, 255, 255, 230))
    return done(img, 96, 96)


def health_bar():
    """Three hearts in a row: drawn Filled Horizontal, a fill of 1, 0.66 and 0.33 shows 3, 2, 1."""
    img, d = canvas(288, 96)
    for k in range(3):
        cx = 48 + 96 * k
        poly(d, heart_pts(cx, 50, 40), rgb("#e8344a"), INK, 4)
        poly(d, heart_pts(cx, 52, 28), rgb("#f0506a"))
        circle(d, cx - 18, 34, 7, fill=(255, 255, 255, 230))
    return done(img, 288, 96)


def health_bar_empty():
    """The hearts' empty sockets, laid under the bar."""
    img, d = canvas(288, 96)
    for k in range(3):
        poly(d, heart_pts(48 + 96 * k, 50, 40), with_alpha(NIGHT, 200), INK, 4)
    return done(img, 288, 96)


def warning_glow():
    """A soft red ring that frames the countdown while time runs short (9-slice, border 32)."""
    n = 96
    img, d = canvas(n, n)
    for k, a in enumerate((60, 110, 170, 230)):
        rrect(d, (2 + 3 * k, 2 + 3 * k, n - 2 - 3 * k, n - 2 - 3 * k), 26 - 2 * k, outline=(232, 52, 74, a), width=4)
    return done(img, n, n)


def icon_clock():
    img, d = canvas(96, 96)
    for x in (24, 72):
        circle(d, x, 20, 12, fill=GOLD, outline=INK, width=3)
    d.line((S(26), S(84), S(20), S(90)), fill=INK, width=S(6))
    d.line((S(70), S(84), S(76), S(90)), fill=INK, width=S(6))
    circle(d, 48, 54, 36, fill=TEAL, outline=INK, width=4)
    circle(d, 48, 54, 27, fill=CREAM, outline=INK, width=2)
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 21 if k % 3 else 18
        d.line((S(48 + r0 * math.cos(a)), S(54 + r0 * math.sin(a)), S(48 + 25 * math.cos(a)), S(54 + 25 * math.sin(a))),
               fill=INK, width=S(2 if k % 3 else 3))
    d.line((S(48), S(54), S(48), S(36)), fill=INK, width=S(4))
    d.line((S(48), S(54), S(61), S(60)), fill=ROSE, width=S(4))
    circle(d, 48, 54, 4, fill=INK)
    return done(img, 96, 96)


def head_frame():
    """Round frame laid over a portrait's head; the centre is clear."""
    n = 256
    img, d = canvas(n, n)
    circle(d, 128, 128, 122, outline=INK, width=14)
    circle(d, 128, 128, 120, outline=ROSE, width=9)
    circle(d, 128, 128, 111, outline=GOLD, width=3)
    for k in range(8):
        a = math.radians(k * 45 - 90)
        cx, cy = 128 + 121 * math.cos(a), 128 + 121 * math.sin(a)
        circle(d, cx, cy, 8 if k % 2 == 0 else 5, fill=GOLD, outline=INK, width=2)
    return done(img, n, n)


def lock():
    img, d = canvas(96, 96)
    d.arc((S(26), S(10), S(70), S(58)), 180, 360, fill=INK, width=S(14))
    d.arc((S(29), S(13), S(67), S(55)), 180, 360, fill=rgb("#b8bcc8"), width=S(7))
    d.line((S(29), S(34), S(29), S(44)), fill=rgb("#b8bcc8"), width=S(7))
    d.line((S(67), S(34), S(67), S(44)), fill=rgb("#b8bcc8"), width=S(7))
    rrect(d, (16, 40, 80, 88), 10, fill=GOLD, outline=INK, width=4)
    rrect(d, (22, 45, 74, 54), 4, fill=rgb("#f4d67a"))
    circle(d, 48, 62, 7, fill=INK)
    poly(d, [(44, 64), (52, 64), (54, 78), (42, 78)], INK)
    return done(img, 96, 96)


# ------------------------------------------------------------------ title

def _cjk_font(size):
    for path in sorted(glob.glob(FONT_GLOB)):
        if "Bold" in path and "Sans" in path:
            try:
                return ImageFont.truetype(path, size, index=2)  # index 2 = Simplified Chinese
            except OSError:
                pass
    return None


def title():
    """Logo: a two-storey house mark and 双层楼, or the mark alone when no CJK font exists."""
    w, h = 960, 400
    img, d = canvas(w, h)
    # house mark on the left: two floors, one rose, one teal
    hx, hy = 150, 205
    poly(d, [(hx - 112, hy - 70), (hx, hy - 170), (hx + 112, hy - 70)], GOLD, INK, 8)
    rrect(d, (hx - 92, hy - 74, hx + 92, hy + 10), 10, fill=ROSE, outline=INK, width=8)
    rrect(d, (hx - 92, hy + 10, hx + 92, hy + 150), 10, fill=TEAL, outline=INK, width=8)
    for x in (hx - 58, hx + 30):
        rrect(d, (x, hy - 52, x + 30, hy - 14), 4, fill=rgb("#ffe8a0"), outline=INK, width=5)
    rrect(d, (hx - 58, hy + 34, hx - 28, hy + 72), 4, fill=rgb("#ffe8a0"), outline=INK, width=5)
    rrect(d, (hx + 10, hy + 60, hx + 58, hy + 150), 6, fill=rgb("#6a3a2a"), outline=INK, width=6)
    circle(d, hx + 48, hy + 108, 4, fill=GOLD)
    font = _cjk_font(S(190))
    if font is not None:
        text = "双层楼"
        # centre the ink, not the em box: CJK fonts carry a tall ascent
        x0, y0, x1, y1 = d.textbbox((0, 0), text, font=font, stroke_width=S(16))
        tx = S(300) - x0 + (S(640) - (x1 - x0)) // 2
        ty = (S(h) - (y1 - y0)) // 2 - y0 - S(8)
        # drop shadow, thick outline, fill, then a top highlight band
        d.text((tx + S(10), ty + S(12)), text, font=font, fill=with_alpha(TEAL, 255),
               stroke_width=S(16), stroke_fill=with_alpha(TEAL, 255))
        d.text((tx, ty), text, font=font, fill=CREAM, stroke_width=S(16), stroke_fill=INK)
        d.text((tx, ty), text, font=font, fill=CREAM, stroke_width=S(9), stroke_fill=ROSE)
        d.text((tx, ty), text, font=font, fill=CREAM)
    else:
        for k, col in enumerate((ROSE, TEAL, GOLD)):
            rrect(d, (320 + k * 200, 150, 480 + k * 200, 250), 30, fill=col, outline=INK, width=8)
    for x, y, r in ((290, 60, 14), (930, 330, 12), (900, 60, 10)):
        poly(d, [(x, y - r), (x + r * 0.3, y - r * 0.3), (x + r, y), (x + r * 0.3, y + r * 0.3),
                 (x, y + r), (x - r * 0.3, y + r * 0.3), (x - r, y), (x - r * 0.3, y - r * 0.3)], GOLD, INK, 2)
    return done(img, w, h)


def generate(outdir):
    out = os.path.join(outdir, "Sprites", "UI")
    items = {
        "joystick_base": joystick_base(), "joystick_knob": joystick_knob(),
        "panel": panel(False), "panel_dark": panel(True),
        "button": button(False), "button_pressed": button(True),
        "talkbox": talkbox(),
        "icon_book": icon_book(), "icon_cheat": icon_cheat(),
        "arrow_left": arrow("left"), "arrow_right": arrow("right"), "arrow_next": arrow_next(),
        "icon_heart": icon_heart(), "icon_clock": icon_clock(),
        "health_bar": health_bar(), "health_bar_empty": health_bar_empty(), "warning_glow": warning_glow(),
        "head_frame": head_frame(), "lock": lock(), "title": title(),
        "white": Image.new("RGBA", (1, 1), (255, 255, 255, 255)),
    }
    for name, img in items.items():
        imgio.save(img, os.path.join(out, name + ".png"), quantize=name in ("title", "talkbox"))
