#!/usr/bin/env python3
"""Generate all of twofloors' art: python3 tools/artgen/artgen.py OUTDIR [--sheet PATH] [--no-sheet]

OUTDIR is the Resources folder; Sprites/ and Anim/ are written inside it.
"""

import argparse
import os
import sys


def _ensure_pil():
    """Re-run under the system interpreter when this one lacks PIL (e.g. a pyenv shim)."""
    try:
        import PIL  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            os.execv(system, [system] + sys.argv)
        sys.exit("artgen needs Pillow: apt-get install python3-pil")


_ensure_pil()
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cgs  # noqa: E402
import characters  # noqa: E402
import contact  # noqa: E402
import endings  # noqa: E402
import imgio  # noqa: E402
import portraits  # noqa: E402
import tiles  # noqa: E402
import ui  # noqa: E402


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Generate all of twofloors' art.")
    ap.add_argument("outdir", help="the Resources folder; Sprites/ and Anim/ are written inside it")
    ap.add_argument("--sheet", default=os.path.join(here, "contact_sheet.png"), help="contact sheet path")
    ap.add_argument("--no-sheet", action="store_true", help="skip the contact sheet")
    a = ap.parse_args(argv)
    out = a.outdir
    for module in (characters, portraits, cgs, endings, ui, tiles):
        module.generate(out)
    total = sum(os.path.getsize(p) for p in imgio.WRITTEN)
    print("artgen: %d files, %.2f MB in %s" % (len(imgio.WRITTEN), total / 1e6, out))
    if not a.no_sheet:
        contact.build(out, a.sheet)
        print("artgen: contact sheet %s" % a.sheet)


if __name__ == "__main__":
    main(sys.argv[1:])
