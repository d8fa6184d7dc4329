"""Main-page standing pictures: colour, and the locked dark-silhouette twin."""

import os

from PIL import Image, ImageChops, ImageFilter

import figure
import imgio
import palette

SIZE = (240, 480)
SS = 4

SIL_FILL = (18, 14, 26)
SIL_EDGE = (78, 70, 108)


def render_color(cid):
    big = imgio.supersampled(SIZE, SS)
    figure.draw(big, cid, ss=SS)
    return imgio.shrink(big, SIZE)


def silhouette(img):
    """Same outline, filled near-black, with a faint light rim so the shape still reads."""
    alpha = img.getchannel("A")
    inner = alpha.filter(ImageFilter.MinFilter(5))
    rim = ImageChops.subtract(alpha, inner).point(lambda v: v * 150 // 255)
    out = Image.new("RGBA", img.size, SIL_FILL + (0,))
    out.putalpha(alpha)
    edge = Image.new("RGBA", img.size, SIL_EDGE + (0,))
    edge.putalpha(ImageChops.multiply(rim, alpha))
    out.alpha_composite(edge)
    out.putalpha(alpha)
    return out


def generate(outdir):
    for cid in palette.CHARACTER_IDS:
        col = render_color(cid)
        base = os.path.join(outdir, "Sprites", "CGs", cid)
        imgio.save(col, base + "_color.png", quantize=True)
        imgio.save(silhouette(col), base + "_black.png", quantize=True)
