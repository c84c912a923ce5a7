#!/usr/bin/env python3
"""Draws the game's icon, a bus seen from the side on a road sign's green, as an SVG.

Run from anywhere: python3 packaging/make_icon.py writes packaging/busroute.svg; with --check it
writes nothing and exits 1, naming the first line that differs, when the file is not what it writes.
The 256-pixel PNG beside it is rendered from that file (packaging/make_icon.sh).
"""
import sys
from pathlib import Path

SIZE = 256


def rect(x, y, w, h, fill, r=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"/>'


def circle(cx, cy, r, fill):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"/>'


def icon():
    parts = [
        rect(8, 8, 240, 240, "#2f7d46", 44),        # the plate
        rect(8, 184, 240, 28, "#3b3f44"),            # the road
        rect(28, 196, 36, 4, "#f2f2f2"), rect(110, 196, 36, 4, "#f2f2f2"), rect(192, 196, 36, 4, "#f2f2f2"),
        rect(30, 78, 196, 98, "#f5b82e", 18),        # the bus body
        rect(30, 150, 196, 12, "#d9901c"),           # its skirt
    ]
    for x in (44, 86, 128):                            # side windows
        parts.append(rect(x, 92, 34, 32, "#cfe8f7", 5))
    parts.append(rect(172, 92, 40, 58, "#cfe8f7", 5))  # the door
    parts.append(rect(192, 92, 2, 58, "#8fb3c9"))
    for cx in (70, 180):                               # wheels
        parts.append(circle(cx, 176, 20, "#22252a"))
        parts.append(circle(cx, 176, 8, "#9aa0a6"))
    parts.append(rect(216, 132, 10, 12, "#fff3b0", 3))  # headlight
    body = "\n  ".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n  {body}\n</svg>\n')


def main():
    out = Path(__file__).resolve().parent / "busroute.svg"
    if "--check" not in sys.argv:
        out.write_text(icon())
        print(f"wrote {out}")
        return 0
    shipped = out.read_text().split("\n") if out.exists() else []
    made = icon().split("\n")
    for n, (a, b) in enumerate(zip(shipped, made), 1):
        if a != b:
            print(f"packaging/busroute.svg line {n} is not what packaging/make_icon.py writes:\n    {a}\n  it writes\n    {b}")
            return 1
    if len(shipped) != len(made):
        print(f"packaging/busroute.svg has {len(shipped)} lines where packaging/make_icon.py writes {len(made)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
