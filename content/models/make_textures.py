#!/usr/bin/env python3
"""Writes the game's small textures into this folder as palette PNGs.

    python3 content/models/make_textures.py           # rewrite them
    python3 content/models/make_textures.py --check   # exit 1 if a texture is not what this writes

--check compares the pictures (size, palette and pixels), not the compressed bytes, which another
zlib may pack differently.
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

DARK = (20, 20, 24)
AMBER = (255, 176, 0)


def chevrons(width=128, height=32, period=32, band=12):
    """Amber chevrons on dark, `width / period` of them across. Each points toward -u, the way a
    positive AnimatedUVs scrollSpeed moves the pattern (its offset is added to the texture
    coordinate), so a sign points the way it scrolls wherever it stands."""
    rows = []
    for y in range(height):
        # Rows further from the middle lie further along +u: the tip is at the middle row, at -u.
        lag = int(abs(y + 0.5 - height / 2) - 0.5)
        rows.append([1 if (x - lag) % period < band else 0 for x in range(width)])
    return [DARK, AMBER], rows


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(palette, rows):
    """One bit per pixel when two colours do, else eight."""
    depth = 1 if len(palette) <= 2 else 8
    width, height = len(rows[0]), len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        if depth == 8:
            raw += bytes(row)
        else:
            for x in range(0, width, 8):
                byte = 0
                for k, v in enumerate(row[x:x + 8]):
                    byte |= v << (7 - k)
                raw.append(byte)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0)) +
            chunk(b"PLTE", b"".join(bytes(c) for c in palette)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def picture(data):
    """What a PNG shows: its header, palette and unpacked rows, whatever the compression."""
    at, parts, idat = 8, {}, b""
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IDAT":
            idat += body
        elif kind in (b"IHDR", b"PLTE"):
            parts[kind] = body
        at += 12 + length
    return parts.get(b"IHDR"), parts.get(b"PLTE"), zlib.decompress(idat) if idat else b""


TEXTURES = {"sign_chevrons": chevrons}


def main():
    stale = []
    for name, make in TEXTURES.items():
        path = os.path.join(HERE, name + ".png")
        data = png(*make())
        if "--check" in sys.argv:
            try:
                with open(path, "rb") as f:
                    shipped = f.read()
            except OSError:
                shipped = b""
            if picture(shipped) != picture(data):
                stale.append(path)
            continue
        with open(path, "wb") as f:
            f.write(data)
    for path in stale[:1]:  # the first difference; the rest follow once it is fixed
        print("%s is not what content/models/make_textures.py writes (its pixels differ): change the texture there "
              "and run it" % os.path.relpath(path, os.path.join(HERE, "..", "..")))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
