#!/usr/bin/env python3
"""Serves the browser edition's static site.

By default every answer carries the cross-origin isolation headers (COOP and
COEP), so the engine may use threads; --plain leaves them out, as an ordinary
static server would.
"""
import argparse
import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    isolated = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def end_headers(self):
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def make_server(site, port=0, isolated=True, host="127.0.0.1"):
    handler = type("Handler", (SiteHandler,), {"isolated": isolated})
    return http.server.ThreadingHTTPServer(
        (host, port), functools.partial(handler, directory=site))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--plain", action="store_true")
    args = parser.parse_args()
    server = make_server(args.site, args.port, not args.plain)
    print(f"tarvel in the browser: http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
