#!/usr/bin/env python3
"""Serves the browser build's site folder, compressed.

    python3 web/serve.py SITE [--port 8080] [--host 127.0.0.1]

Every file is sent gzip-compressed to a browser that accepts it, from a FILE.gz made beside
it by the build (or made here on first request and kept), with its proper type (wasm as
application/wasm, so the browser compiles it while it downloads) and the page's
Content-Security-Policy. Only files inside SITE are served; nothing is ever written but the
compressed copies.
"""
import argparse
import gzip
import http.server
import os
import sys
from pathlib import Path

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".data": "application/octet-stream",
    ".json": "application/json", ".webmanifest": "application/manifest+json; charset=utf-8", ".png": "image/png",
}
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; "
          "connect-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'")


def compressed(path: Path) -> Path:
    gz = path.with_name(path.name + ".gz")
    if not gz.exists() or gz.stat().st_mtime < path.stat().st_mtime:
        tmp = gz.with_name(gz.name + ".part")
        with open(path, "rb") as src, gzip.open(tmp, "wb", compresslevel=9) as dst:
            dst.write(src.read())
        os.replace(tmp, gz)
    return gz


class Handler(http.server.BaseHTTPRequestHandler):
    site: Path

    def do_HEAD(self):
        self.send(head_only=True)

    def do_GET(self):
        self.send(head_only=False)

    def send(self, head_only: bool):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        if name.endswith("/"):
            name += "index.html"
        target = (self.site / name.lstrip("/")).resolve()
        if self.site not in target.parents or not target.is_file() or target.suffix == ".gz":
            self.send_error(404)
            return
        body = target
        encoding = None
        if "gzip" in self.headers.get("Accept-Encoding", "") and target.suffix in TYPES:
            body, encoding = compressed(target), "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(target.suffix, "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(body.stat().st_size))
        self.send_header("Content-Security-Policy", POLICY)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if not head_only:
            with open(body, "rb") as f:
                self.wfile.write(f.read())

    def log_message(self, fmt, *args):
        if os.environ.get("TWOFLOORS_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    a = parser.parse_args()
    Handler.site = Path(a.site).resolve()
    if not (Handler.site / "index.html").is_file():
        sys.exit(f"serve.py: {Handler.site} has no index.html: build it first (scripts/web.sh build)")
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    print(f"twofloors: serving {Handler.site} at http://{a.host}:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
