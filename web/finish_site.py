#!/usr/bin/env python3
"""Finishes the browser build's site folder after the game is linked into it.

    python3 web/finish_site.py SITE TITLE_PNG MADE...

- what the build no longer makes goes (a package renamed or dropped since the last build would
  otherwise be served, and kept offline, with the rest): every file but the MADE ones (the
  page, the game, its packages), those this script makes, and their compressed copies;
- icons: the house of the game's title, on the menu's night blue, for the home screen;
- sw.js: the service worker, from web/page/sw.template.js, with the site's file list and a
  version that is a digest of every file, so that a new build is taken whole or not at all;
- FILE.gz beside every file, for the server to send as it is (zopfli's when it is installed).
"""
import gzip
import hashlib
import shutil
import subprocess
import sys
from pathlib import Path

NIGHT = "#272340"  # the main page's background
ICONS = (192, 512)


def make_icons(site: Path, title: Path):
    # The house stands in the title picture's left quarter; it fills 70 % of the icon, inside
    # the round mask a phone may cut.
    for size in ICONS:
        house = int(size * 0.7)
        subprocess.run(["convert", str(title), "-crop", "250x350+25+20", "+repage", "-resize", f"{house}x{house}",
                        "-background", NIGHT, "-gravity", "center", "-extent", f"{size}x{size}",
                        str(site / f"icon-{size}.png")], check=True)


def write_service_worker(site: Path, template: Path):
    files = sorted(p.name for p in site.iterdir()
                   if p.is_file() and p.suffix != ".gz" and p.name != "sw.js" and not p.name.endswith(".part"))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    text = template.read_text(encoding="utf-8")
    text = text.replace("'@VERSION@'", repr(digest.hexdigest()[:16]))
    text = text.replace("'@FILES@'", "[" + ", ".join(repr(f) for f in ["./"] + files) + "]")
    (site / "sw.js").write_text(text, encoding="utf-8")


def compress(site: Path):
    # zopfli's gzip is some 5 % smaller than gzip -9 and any browser reads it; it takes
    # seconds, so a copy is made again only when its file changed.
    zopfli = shutil.which("zopfli")
    for path in site.iterdir():
        if path.is_file() and path.suffix != ".gz":
            gz = path.with_name(path.name + ".gz")
            if gz.exists() and gz.stat().st_mtime >= path.stat().st_mtime:
                continue
            if zopfli:
                with open(gz, "wb") as dst:
                    subprocess.run([zopfli, "--gzip", "-c", str(path)], stdout=dst, check=True)
                continue
            with open(path, "rb") as src, gzip.GzipFile(gz, "wb", compresslevel=9, mtime=0) as dst:
                dst.write(src.read())


def drop_stale(site: Path, made: set):
    ours = {f"icon-{size}.png" for size in ICONS} | {"sw.js"}
    for path in site.iterdir():
        name = path.name[:-3] if path.name.endswith(".gz") else path.name
        if path.is_file() and name not in made | ours:
            path.unlink()


def main():
    site, title, made = Path(sys.argv[1]), Path(sys.argv[2]), set(sys.argv[3:])
    if made:
        drop_stale(site, made)
    make_icons(site, title)
    write_service_worker(site, Path(__file__).parent / "page" / "sw.template.js")
    compress(site)


if __name__ == "__main__":
    main()
