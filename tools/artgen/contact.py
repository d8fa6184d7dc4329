"""A one-page overview of everything generated, for eyeballing the look."""

import os

from PIL import Image, ImageDraw, ImageFont

import characters
import imgio
import palette

BG = (74, 72, 86, 255)
LABEL = (240, 236, 228, 255)
WIDTH = 80 + 24 * 97 + 16


def _font(size):
    try:
        return ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", size)
    except OSError:
        return ImageFont.load_default()


def _checker(w, h, a=(150, 142, 128, 255), b=(170, 162, 146, 255), cell=16):
    img = Image.new("RGBA", (w, h), a)
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range(0, w, cell):
            if (x // cell + y // cell) % 2:
                d.rectangle((x, y, x + cell - 1, y + cell - 1), fill=b)
    return img


def _load(root, rel):
    return Image.open(os.path.join(root, rel + ".png")).convert("RGBA")


def build(root, path):
    f, small = _font(28), _font(18)
    rows = []  # (height, painter)

    def section(title):
        rows.append((44, lambda d, img, y: d.text((16, y + 8), title, font=f, fill=LABEL)))

    # characters, every frame x3
    section("World sprites 32x32 (x3): idle 0-1, walk 0-3 for down / up / left / right")
    z = 3
    for sid in palette.CHARACTER_IDS + ["enemy"]:
        def paint(d, img, y, sid=sid):
            d.text((10, y + 36), sid, font=small, fill=LABEL)
            for i, (state, facing, n) in enumerate(characters.frame_names()):
                fr = _load(root, "Sprites/Charas/%s/%s_%s_%d" % (sid, state, facing, n))
                cell = _checker(32 * z, 32 * z, cell=z * 4)
                cell.alpha_composite(fr.resize((32 * z, 32 * z), Image.Resampling.NEAREST))
                img.alpha_composite(cell, (80 + i * (32 * z + 1), y))
        rows.append((32 * z + 4, paint))

    section("Portraits 256x256")

    def portraits(d, img, y):
        for i, cid in enumerate(palette.CHARACTER_IDS):
            cell = _checker(256, 256)
            cell.alpha_composite(_load(root, "Sprites/Profiles/" + cid))
            img.alpha_composite(cell, (16 + i * 296, y))
    rows.append((262, portraits))

    section("Standing pictures 240x480 (shown x0.6), colour and locked silhouette")

    def standing(d, img, y):
        for i, cid in enumerate(palette.CHARACTER_IDS):
            for k, kind in enumerate(("color", "black")):
                cell = _checker(240, 480)
                cell.alpha_composite(_load(root, "Sprites/CGs/%s_%s" % (cid, kind)))
                img.alpha_composite(cell.resize((144, 288), Image.Resampling.LANCZOS), (16 + (i * 2 + k) * 148, y))
    rows.append((294, standing))

    section("Endings 1280x720 (shown x0.3): end1 .. end6")

    def ends(d, img, y):
        for i in range(6):
            e = _load(root, "Sprites/CGs/end%d" % (i + 1)).resize((384, 216), Image.Resampling.LANCZOS)
            img.alpha_composite(e, (16 + i * 396, y))
    rows.append((222, ends))

    section("UI")
    ui_names = ["joystick_base", "joystick_knob", "panel", "panel_dark", "button", "button_pressed",
                "icon_book", "icon_cheat", "arrow_left", "arrow_right", "arrow_next", "icon_heart",
                "icon_clock", "lock"]

    def ui(d, img, y):
        x, rowh = 16, 0
        for n in ui_names:
            im = _load(root, "Sprites/UI/" + n)
            cell = _checker(im.width, im.height)
            cell.alpha_composite(im)
            img.alpha_composite(cell, (x, y))
            x += im.width + 12
            rowh = max(rowh, im.height)
        y += rowh + 12
        tb = _load(root, "Sprites/UI/talkbox")
        img.alpha_composite(tb, (16, y + 40))
        hf = _load(root, "Sprites/UI/head_frame")
        cell = _checker(hf.width, hf.height)
        cell.alpha_composite(hf)
        img.alpha_composite(cell, (16 + tb.width + 12, y + 32))
        logo = _load(root, "Sprites/UI/title")
        logo = logo.resize((logo.width * 4 // 5, logo.height * 4 // 5), Image.Resampling.LANCZOS)
        img.alpha_composite(logo, (16 + tb.width + 12 + hf.width + 12, y))
    rows.append((256 + 12 + 320 + 8, ui))

    section("Tiles 32x32 (x3)")
    from tiles import TILES

    def tiles(d, img, y):
        for i, n in enumerate(TILES):
            cell = _checker(96, 96, cell=12)
            cell.alpha_composite(_load(root, "Sprites/Tiles/" + n).resize((96, 96), Image.Resampling.NEAREST))
            img.alpha_composite(cell, (16 + i * 108, y))
            d.text((16 + i * 108, y + 100), n, font=_font(12), fill=LABEL)
    rows.append((124, tiles))

    height = sum(h for h, _ in rows) + 20
    img = Image.new("RGBA", (WIDTH, height), BG)
    d = ImageDraw.Draw(img)
    y = 10
    for h, paint in rows:
        paint(d, img, y)
        y += h
    imgio.save(img, path, quantize=True)
    imgio.WRITTEN.pop()  # the sheet is a check, not game output
