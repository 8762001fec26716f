#!/usr/bin/python3
"""One frame of game work in the browser against the native build: the frame benchmark of
bench/ compiled for the web, run in headless Chromium, beside the native zx_bench.

Usage: frame_bench.py BENCH_SITE_DIR NATIVE_BUILD_DIR"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from browser_test import serve  # noqa: E402


def main():
    site, native = sys.argv[1], sys.argv[2]
    server = serve(os.path.abspath(site))
    browser = cdp.Browser("http://127.0.0.1:%d/frame_bench.html" % server.server_address[1])
    try:
        browser.wait_for("window.benchLines && benchLines.includes('benchmarks done')",
                         timeout=600, interval=0.5)
        lines = browser.eval("benchLines")
    finally:
        browser.close()
        server.shutdown()
    print("in the browser (Chromium):")
    for line in lines:
        print("  " + line)
    web = {}
    for line in lines:
        m = re.match(r"(BM_\w+)\s+(\d+)\s+(\d+)\s+(\d+)", line)
        if m:
            web[m.group(1)] = float(m.group(3))
    print("native:")
    r = subprocess.run([os.path.join(native, "bench", "zx_bench"),
                        "--benchmark_filter=BM_GameFrame|BM_PresentConversion|BM_LeastCost",
                        "--benchmark_format=csv"], stdout=subprocess.PIPE,
                       stderr=subprocess.DEVNULL, text=True, check=True)
    for line in r.stdout.splitlines():
        fields = line.split(",")
        name = fields[0].strip('"')
        if name.endswith("_median"):
            base = name[:-len("_median")].split("/")[0]
            ns = float(fields[2])  # real time, as the browser measures it
            ratio = web.get(base, 0) / ns if ns else 0
            print("  %-28s median %12.0f ns   browser/native %.2f" % (base, ns, ratio))
    return 0


if __name__ == "__main__":
    sys.exit(main())
