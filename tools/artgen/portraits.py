"""Dialogue-box portraits: a bust crop of each character's illustrated figure."""

import os

import figure
import imgio
import palette

SIZE = 256
SCALE = 1.15          # figure units -> portrait pixels
TOP = 14              # figure y shown at the portrait's top edge (just above the hair)
SS = 4


def render(cid):
    big = imgio.supersampled((SIZE, SIZE), SS)
    ox = SIZE / 2 - 120 * SCALE
    oy = -TOP * SCALE
    figure.draw(big, cid, scale=SCALE, ox=ox, oy=oy, ss=SS)
    return imgio.shrink(big, (SIZE, SIZE))


def generate(outdir):
    for cid in palette.CHARACTER_IDS:
        imgio.save(render(cid), os.path.join(outdir, "Sprites", "Profiles", cid + ".png"), quantize=True)
