"""Writing PNGs small and byte-for-byte repeatable."""

import os

from PIL import Image

WRITTEN = []  # every path saved this run, for the README and the size check


def _exact_palette(img):
    """RGBA -> 'P' with per-entry alpha when it has <= 256 colours; None otherwise."""
    colours = img.getcolors(256)
    if colours is None:
        return None
    # Sort for a stable palette order, transparent first (some decoders like index 0 clear).
    uniq = sorted({c for _, c in colours}, key=lambda c: (c[3] != 0, c))
    index = {c: i for i, c in enumerate(uniq)}
    p = Image.new("P", img.size)
    p.putdata([index[c] for c in img.getdata()])
    pal = []
    for c in uniq:
        pal += c[:3]
    p.putpalette(pal + [0] * (768 - len(pal)))
    return p, bytes(c[3] for c in uniq)


def save(img, path, quantize=False):
    """Save as the smallest faithful PNG.

    Pixel art is stored with an exact palette. Big illustrations may be
    quantised to 256 colours (quantize=True) — they are flat-shaded, so the
    loss is invisible while the files shrink several times.
    """
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img = img.convert("RGBA")
    exact = _exact_palette(img)
    if exact is None and quantize:
        q = img.quantize(colors=256, method=Image.Quantize.LIBIMAGEQUANT, dither=Image.Dither.NONE)
        exact = _exact_palette(q.convert("RGBA"))
    if exact is not None:
        p, alpha = exact
        if all(a == 255 for a in alpha):
            p.save(path, optimize=True)
        else:
            p.save(path, optimize=True, transparency=alpha)
    else:
        img.save(path, optimize=True)
    WRITTEN.append(path)


def supersampled(size, factor, mode="RGBA", fill=(0, 0, 0, 0)):
    """A canvas `factor` times larger, to be shrunk with `shrink` for anti-aliasing."""
    return Image.new(mode, (size[0] * factor, size[1] * factor), fill)


def shrink(img, size):
    return img.resize(size, Image.Resampling.LANCZOS)
