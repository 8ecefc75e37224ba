#!/usr/bin/env python3
"""Serves the web build's published folder on 127.0.0.1, as a school's web
server would: each file with its type (the .wasm as application/wasm, the
manifest as application/manifest+json), sent as its Brotli or gzip copy
where the browser accepts that encoding, with an entity tag so a browser
that has the file already is answered "not modified".

    python3 tools/web/serve.py FOLDER [PORT]

PORT 0 (the default) takes a free port. Prints the page's address on its
first line, then serves until it is ended, writing one line for each request
on the standard error: the status, the encoding sent, the path asked for and
the bytes of the body sent.
"""

import http.server
import os
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".ttf": "font/ttf", ".otf": "font/otf", ".woff": "font/woff",
         ".woff2": "font/woff2"}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    # HTTP/1.1, as a web server speaks it: browsers revalidate a kept copy by
    # its entity tag only with that.
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def log_answer(self, status, encoding=None, sent=0):
        sys.stderr.write(f"{status} {encoding or '-'} {self.path} {sent}\n")
        sys.stderr.flush()

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.log_answer(404)
            self.send_error(404)
            return
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        copies = [(name, path + suffix) for name, suffix in ENCODINGS if os.path.isfile(path + suffix)]
        encoding, sent = next(((name, copy) for name, copy in copies if name in accepted), (None, path))
        status = os.stat(sent)
        tag = f'"{status.st_size:x}-{status.st_mtime_ns:x}-{encoding or "identity"}"'
        common = [("Cache-Control", "no-cache"), ("ETag", tag)]
        if copies:
            common.append(("Vary", "Accept-Encoding"))
        if tag in [part.strip() for part in self.headers.get("If-None-Match", "").split(",")]:
            self.log_answer(304, encoding)
            self.send_response(304)
            for name, value in common:
                self.send_header(name, value)
            self.end_headers()
            return
        with open(sent, "rb") as f:
            body = f.read()
        self.log_answer(200, encoding, len(body) if with_body else 0)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        for name, value in common:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    folder = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0

    class InFolder(Handler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), InFolder)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
