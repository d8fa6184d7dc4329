#!/usr/bin/python3
"""Makes the browser build's font: Noto Sans CJK SC cut down to the characters the game shows.

    python3 web/subset_font.py --root REPO -o font.ttf [--common]

It keeps printable ASCII, the full-width punctuation, every character in the game's texts
(the talk files, the ending texts, the scenes and the strings in the game's sources) and,
with --common, the 3,755 common characters of GB2312 level 1 that a typed ranking name may
use. The face is taken from the installed fonts-noto-cjk collection.
"""
import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

COLLECTIONS = ["/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"]
SC_NAME = "Noto Sans CJK SC"


def game_characters(root: Path) -> set:
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(chr(c) for c in range(0x3000, 0x3040))  # CJK punctuation
    chars |= set(chr(c) for c in range(0xFF00, 0xFFF0))  # full-width forms
    chars |= set("“”‘’…—·")
    folders = [root / "Assets/Resources/Datas", root / "Assets/Scenes", root / "Assets/Scripts", root / "App"]
    for folder in folders:
        for path in folder.rglob("*"):
            if path.is_file():
                chars |= set(path.read_bytes().decode("utf-8", errors="ignore"))
    return {c for c in chars if c.isprintable() and c != "\ufffd"}


def common_characters() -> set:
    # GB2312 level 1: rows 16 to 55, bytes 0xB0A1 to 0xD7F9 (row 55 ends at 0xD7F9).
    out = set()
    for hi in range(0xB0, 0xD8):
        for lo in range(0xA1, 0xFF):
            try:
                out.add(bytes([hi, lo]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return out


def sc_face_index(collection: str) -> int:
    from fontTools.ttLib import TTCollection
    for i, font in enumerate(TTCollection(collection).fonts):
        if font["name"].getDebugName(1) == SC_NAME:
            return i
    raise SystemExit(f"subset_font.py: {collection} has no {SC_NAME} face")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, type=Path)
    parser.add_argument("-o", "--output", required=True, type=Path)
    parser.add_argument("--common", action="store_true")
    a = parser.parse_args()
    collection = next((c for c in COLLECTIONS if Path(c).is_file()), None)
    if not collection:
        sys.exit("subset_font.py: no Noto Sans CJK collection installed (apt-get install fonts-noto-cjk)")
    chars = game_characters(a.root)
    if a.common:
        chars |= common_characters()
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as text:
        text.write("".join(sorted(chars)))
        text.flush()
        tmp = a.output.with_name(a.output.name + ".part")
        subprocess.run(["pyftsubset", collection, f"--font-number={sc_face_index(collection)}",
                        f"--text-file={text.name}", f"--output-file={tmp}", "--layout-features=*",
                        "--no-hinting", "--desubroutinize"], check=True)
        tmp.replace(a.output)
    print(f"subset_font.py: {len(chars)} characters, {a.output.stat().st_size} bytes in {a.output}")


if __name__ == "__main__":
    main()
