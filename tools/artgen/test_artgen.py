"""Checks on the generated art: sizes, sprite conventions, outline, repeatability.

Run: /usr/bin/python3 -m unittest discover -s tools/artgen -p 'test_*.py'
"""

import colorsys
import json
import os
import sys
import tempfile
import unittest

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import characters  # noqa: E402
import palette  # noqa: E402

RES = os.path.normpath(os.path.join(HERE, "..", "..", "Assets", "Resources"))
SPRITE_IDS = palette.CHARACTER_IDS + ["enemy"]


def load(rel):
    return Image.open(os.path.join(RES, rel + ".png")).convert("RGBA")


def lum(c):
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]


class Sizes(unittest.TestCase):
    CASES = [
        ("Sprites/Charas/ro_m/idle_down_0", (32, 32)),
        ("Sprites/Charas/enemy/walk_right_3", (32, 32)),
        ("Sprites/Profiles/va_gb", (256, 256)),
        ("Sprites/CGs/ro_b_color", (240, 480)),
        ("Sprites/CGs/ro_b_black", (240, 480)),
        ("Sprites/CGs/end1", (1280, 720)),
        ("Sprites/CGs/end6", (1280, 720)),
        ("Sprites/UI/joystick_base", (256, 256)),
        ("Sprites/UI/joystick_knob", (128, 128)),
        ("Sprites/UI/button", (360, 110)),
        ("Sprites/UI/button_pressed", (360, 110)),
        ("Sprites/UI/icon_clock", (96, 96)),
        ("Sprites/UI/arrow_next", (96, 96)),
        ("Sprites/UI/white", (1, 1)),
        ("Sprites/Tiles/roof", (32, 32)),
        ("Sprites/Tiles/goal", (32, 32)),
    ]

    def test_sizes(self):
        for rel, size in self.CASES:
            with self.subTest(rel):
                self.assertEqual(load(rel).size, size)

    def test_opaque_where_it_must_be(self):
        for rel in ("Sprites/Tiles/roof", "Sprites/Tiles/floor_wood", "Sprites/Tiles/wall_front",
                    "Sprites/CGs/end3", "Sprites/UI/white"):
            with self.subTest(rel):
                self.assertEqual(load(rel).getchannel("A").getextrema(), (255, 255))


class SpriteConventions(unittest.TestCase):
    def test_every_frame_stands_on_the_bottom_centre_with_a_dark_outline(self):
        for sid in SPRITE_IDS:
            for state, facing, n in characters.frame_names():
                rel = "Sprites/Charas/%s/%s_%s_%d" % (sid, state, facing, n)
                with self.subTest(rel):
                    img = load(rel)
                    px = img.load()
                    solid = [(x, y) for y in range(32) for x in range(32) if px[x, y][3] == 255]
                    xs = [x for x, _ in solid]
                    self.assertLessEqual(abs((min(xs) + max(xs)) / 2 - 15.5), 2.5)
                    if sid == "enemy":
                        # it floats: the pivot is marked by its ground shadow instead
                        self.assertGreater(px[16, 30][3], 0)
                        self.assertGreaterEqual(max(y for _, y in solid), 24)
                    else:
                        self.assertGreaterEqual(max(y for _, y in solid), 30)  # shoe outline at the pivot
                    self.assertEqual(px[0, 0][3], 0)
                    for x, y in solid:
                        edge = any(not (0 <= x + dx < 32 and 0 <= y + dy < 32) or px[x + dx, y + dy][3] < 255
                                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                        if edge:
                            self.assertLess(lum(px[x, y]), 50, (x, y, px[x, y]))

    def test_controllers_point_at_real_frames(self):
        for sid in SPRITE_IDS:
            with self.subTest(sid):
                with open(os.path.join(RES, "Anim", sid + ".json")) as fh:
                    ctl = json.load(fh)
                self.assertEqual(ctl["pixelsPerUnit"], 32)
                self.assertEqual(ctl["pivot"], [0.5, 0.0])
                want = {"%s_%s" % (s, f) for s in ("idle", "walk") for f in ("down", "up", "left", "right")}
                self.assertEqual(set(ctl["clips"]), want)
                for name, clip in ctl["clips"].items():
                    self.assertGreaterEqual(len(clip["frames"]), 2 if name.startswith("walk") else 1)
                    for fr in clip["frames"]:
                        self.assertTrue(os.path.exists(os.path.join(RES, fr + ".png")), fr)

    def test_protagonists_read_warm_and_cool(self):
        # the hair/outfit hue tells ro (rose) from va (teal) at a glance
        for cid in palette.CHARACTER_IDS:
            with self.subTest(cid):
                px = load("Sprites/Charas/%s/idle_down_0" % cid).load()
                warm = cool = 0
                for y in range(32):
                    for x in range(32):
                        r, g, b, a = px[x, y]
                        if a < 255:
                            continue
                        h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
                        if s < 0.35 or v < 0.3:
                            continue
                        if h > 0.9 or h < 0.05:
                            warm += 1
                        elif 0.45 < h < 0.62:
                            cool += 1
                if cid.startswith("ro"):
                    self.assertGreater(warm, 2 * cool)
                else:
                    self.assertGreater(cool, 2 * warm)


class Pictures(unittest.TestCase):
    def test_silhouette_has_the_colour_picture_outline_and_is_dark(self):
        for cid in palette.CHARACTER_IDS:
            with self.subTest(cid):
                col, sil = load("Sprites/CGs/%s_color" % cid), load("Sprites/CGs/%s_black" % cid)
                ca, sa = col.getchannel("A"), sil.getchannel("A")
                diff = sum(abs(a - b) for a, b in zip(ca.getdata(), sa.getdata())) / (240 * 480)
                self.assertLess(diff, 2.0)
                body = [p for p in sil.getdata() if p[3] == 255]
                self.assertGreater(len(body), 20000)
                self.assertLess(sum(lum(p) for p in body) / len(body), 40)


class Repeatable(unittest.TestCase):
    def test_regenerating_reproduces_the_committed_output(self):
        import imgio
        import artgen
        with tempfile.TemporaryDirectory() as tmp:
            imgio.WRITTEN.clear()
            artgen.main([tmp, "--no-sheet"])
            made = [os.path.relpath(p, tmp) for p in imgio.WRITTEN]
            self.assertGreater(len(made), 250)
            for rel in made:
                with self.subTest(rel):
                    fresh, kept = os.path.join(tmp, rel), os.path.join(RES, rel)
                    if rel.endswith(".json"):
                        with open(fresh) as a, open(kept) as b:
                            self.assertEqual(json.load(a), json.load(b))
                    else:
                        a = Image.open(fresh).convert("RGBA")
                        b = Image.open(kept).convert("RGBA")
                        self.assertEqual(a.tobytes(), b.tobytes())


if __name__ == "__main__":
    unittest.main()
