#!/usr/bin/env python3
"""Packs the game's data files for the page: one gzip file the page unpacks into /data.

    pack_data.py DATA_DIR OUT_FILE

The files of DATA_DIR (not its folders: the window's icons stay out), in name order, as
    u32 count, then per file: u16 name length, name (ASCII), u32 size, the bytes
(little-endian), compressed with gzip -9 and no time stamp, so the same data gives the same
bytes. The page reads it through the browser's DecompressionStream (web/site/page.js); it is
served as a plain binary file, so no server has to send it with a Content-Encoding.
"""
import gzip
import os
import struct
import sys


def main():
    if len(sys.argv) != 3:
        print("usage: pack_data.py DATA_DIR OUT_FILE", file=sys.stderr)
        return 2
    data_dir, out_path = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(data_dir) if os.path.isfile(os.path.join(data_dir, n)))
    if not names:
        print("pack_data.py: no data files in %s" % data_dir, file=sys.stderr)
        return 1
    parts = [struct.pack("<I", len(names))]
    for name in names:
        encoded = name.encode("ascii")
        with open(os.path.join(data_dir, name), "rb") as f:
            body = f.read()
        parts += [struct.pack("<H", len(encoded)), encoded, struct.pack("<I", len(body)), body]
    packed = gzip.compress(b"".join(parts), compresslevel=9, mtime=0)
    # Written beside its name and renamed when complete: a failed build leaves no half file.
    temp_path = out_path + ".tmp"
    with open(temp_path, "wb") as f:
        f.write(packed)
    os.replace(temp_path, out_path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
