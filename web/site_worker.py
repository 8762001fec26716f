#!/usr/bin/python3
"""Writes the site's service worker (sw.js) from its template: the list of every other file of
the site with the SHA-256 of its contents, and the version, the SHA-256 of that list. The same
files give the same worker, byte for byte; any changed file gives a new version.

Usage: site_worker.py TEMPLATE SITE_DIR"""

import hashlib
import json
import os
import sys
import tempfile

WORKER = "sw.js"


def main():
    template, site = sys.argv[1], sys.argv[2]
    files = {}
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name == WORKER or name.startswith(".") or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            files[name] = hashlib.sha256(f.read()).hexdigest()
    listing = json.dumps(files, indent=2, sort_keys=True)
    version = hashlib.sha256(listing.encode()).hexdigest()[:16]
    with open(template) as f:
        text = f.read().replace("@VERSION@", version).replace("@FILES@", listing)
    # Written beside its name, then renamed: a server never sends half a worker.
    fd, temporary = tempfile.mkstemp(prefix="." + WORKER + ".", dir=site)
    with os.fdopen(fd, "w") as f:
        f.write(text)
    os.chmod(temporary, 0o644)
    os.replace(temporary, os.path.join(site, WORKER))
    return 0


if __name__ == "__main__":
    sys.exit(main())
