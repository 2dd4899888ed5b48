#!/usr/bin/env python3
"""Serves a folder (build/web) on 127.0.0.1 only, .wasm as application/wasm, as a plain static
host would: the page needs no special headers. With --isolated it adds the cross-origin isolation
headers, under which the browser's timers keep their full resolution (5 us, against 100 us), for
the page's frame figures.

serve.py FOLDER [PORT] [--isolated]   (port 0: any free one; the address is printed on the first
                                       line)
"""
import functools
import http.server
import sys


class StaticHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}
    isolated = False

    def end_headers(self):
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    args = [a for a in sys.argv[1:] if a != "--isolated"]
    folder = args[0]
    port = int(args[1]) if len(args) > 1 else 8680

    class Handler(StaticHandler):
        isolated = "--isolated" in sys.argv[1:]

    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
