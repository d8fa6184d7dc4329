#!/usr/bin/python3
"""Writes the browser build's font: Noto Sans CJK SC cut down to the characters the game shows.

The full collection is some 20 MB; the page should not download that. The subset keeps ASCII,
CJK and full-width punctuation, and every non-ASCII character found in the game's text: all of
Assets/Resources/Datas (talk files have no extension), Assets/Scenes/*.json, Assets/Routes/*.json
and Assets/Scripts/*.cpp|*.h. With --common it also keeps the 3,755 level-1 characters of GB2312,
so text added later most likely still has its glyphs.

    web/subset_font.py OUT.otf [--common] [--font TTC] [--root REPO]

Needs Debian's fonts-noto-cjk and python3-fonttools (the fonttools package). The output is an
OpenType (CFF) font with one face: open it with index 0. Glyphs are drawn one at a time, so the
layout tables are dropped.
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

DEFAULT_TTC = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FACE = "Noto Sans CJK SC"


def gb2312_level1():
    """Rows 16-55 of GB2312: bytes 0xB0A1..0xD7F9 (row 55 ends at column 89)."""
    chars = []
    for hi in range(0xB0, 0xD8):
        for lo in range(0xA1, 0xFF):
            if hi == 0xD7 and lo > 0xF9:
                break
            chars.append(bytes((hi, lo)).decode("gb2312"))
    assert len(chars) == 3755, len(chars)
    return chars


def base_chars():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= {chr(c) for c in range(0x3000, 0x3040)}  # CJK symbols and punctuation
    chars |= {chr(c) for c in range(0xFF01, 0xFF66)}  # full-width ASCII forms and punctuation
    chars |= {chr(c) for c in range(0xFFE0, 0xFFE7)}  # full-width signs (yuan, pound...)
    chars |= {chr(c) for c in range(0x2010, 0x2027)}  # dashes, curly quotes, ellipsis
    chars |= set("\u00b7\u00d7\u00f7\u2030\u2103\u2190\u2191\u2192\u2193\u25cb\u25cf\u2605\u2606")
    return chars


def text_files(root):
    assets = root / "Assets"
    files = [p for p in (assets / "Resources" / "Datas").rglob("*") if p.is_file()]
    files += sorted((assets / "Scenes").glob("*.json"))
    files += sorted((assets / "Routes").glob("*.json"))
    files += sorted((assets / "Scripts").glob("*.cpp")) + sorted((assets / "Scripts").glob("*.h"))
    if not files:
        sys.exit(f"subset_font: no game text under {assets}")
    return sorted(files)


def used_chars(root):
    chars = set()
    for path in text_files(root):
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError as e:
            sys.exit(f"subset_font: {path}: not UTF-8 ({e})")
        chars |= {c for c in text if ord(c) >= 0x80}
    return chars


def face_index(ttc_path):
    fonts = TTCollection(ttc_path, lazy=True).fonts
    for i, font in enumerate(fonts):
        if font["name"].getDebugName(1) == FACE:
            return i
    sys.exit(f"subset_font: {ttc_path} has no face named {FACE!r}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("output", type=pathlib.Path)
    ap.add_argument("--common", action="store_true", help="add GB2312 level 1 (3,755 characters)")
    ap.add_argument("--font", default=DEFAULT_TTC, help="the Noto Sans CJK collection (.ttc)")
    ap.add_argument("--root", type=pathlib.Path,
                    default=pathlib.Path(__file__).resolve().parent.parent, help="the repository")
    args = ap.parse_args()

    if not pathlib.Path(args.font).is_file():
        sys.exit(f"subset_font: {args.font} missing (apt-get install fonts-noto-cjk)")
    used = used_chars(args.root)
    wanted = base_chars() | used
    if args.common:
        wanted |= set(gb2312_level1())

    index = face_index(args.font)
    options = subset.Options()
    options.font_number = index
    options.layout_features = []  # no shaping: glyphs are drawn one by one
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    options.recalc_bounds = True
    font = subset.load_font(args.font, options)
    cmap = font.getBestCmap()
    missing = sorted(c for c in used if c.isprintable() and ord(c) not in cmap)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in wanted])
    subsetter.subset(font)
    args.output.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(args.output), options)
    kept = len(font.getGlyphOrder())
    font.close()

    print(f"{args.output}: {FACE} (face {index} of {args.font}), {len(wanted)} characters asked, "
          f"{len(used)} from the game's text, {kept} glyphs, {args.output.stat().st_size} bytes",
          file=sys.stderr)
    if missing:
        # These would show as empty boxes: say so rather than leave it to be found on screen.
        print("subset_font: not in the font: " + " ".join(f"U+{ord(c):04X}" for c in missing),
              file=sys.stderr)


if __name__ == "__main__":
    main()
