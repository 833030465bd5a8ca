#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon file: make-ico.py OUT.ico IN.png..."""
import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG file")
    return struct.unpack(">II", data[16:24])


def main():
    out, pictures = sys.argv[1], [open(path, "rb").read() for path in sys.argv[2:]]
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, bodies = b"", b""
    for data in pictures:
        width, height = png_size(data)
        # 0 stands for 256; the pictures here are at most 32, of 16 colours.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(data),
                               offset)
        offset += len(data)
        bodies += data
    with open(out, "wb") as ico:
        ico.write(header + entries + bodies)


main()
