"""The plane of a level: headings, the road as a polyline with rounded corners, and rectangles.

Axes are the scene's: +X right, +Z forward; a heading of 0 drives along +Z, 90 along +X."""
import math

from rules import *  # noqa: F401,F403

def forward(heading):
    a = math.radians(heading)
    return (math.sin(a), math.cos(a))


def right_of(heading):
    a = math.radians(heading)
    return (math.cos(a), -math.sin(a))


def heading_of(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360


def turn_at(prev_h, next_h):
    """+90 for a right turn, -90 for a left one."""
    d = (next_h - prev_h + 540) % 360 - 180
    assert abs(abs(d) - 90) < 1e-6, "every corner is a right angle"
    return d


class Road:
    """The centreline as straight segments, with distances measured from the spawn."""

    def __init__(self, nodes, spawn_along):
        self.nodes = nodes
        self.segments = []
        start = -spawn_along
        for a, b in zip(nodes, nodes[1:]):
            length = math.dist(a, b)
            self.segments.append(dict(a=a, b=b, h=heading_of(a, b), length=length, start=start))
            start += length
        self.length = start

    def corner_along(self, n):
        return self.segments[n]["start"]

    def at(self, along):
        """Point and heading on the centreline `along` metres from the spawn."""
        for s in self.segments:
            if along <= s["start"] + s["length"] or s is self.segments[-1]:
                t = along - s["start"]
                f = forward(s["h"])
                return (s["a"][0] + f[0] * t, s["a"][1] + f[1] * t), s["h"]
        raise AssertionError

    def rounded_line(self, start, end, step=12.0):
        """Waypoints from `start` to `end` along the road, each corner rounded by CORNER_RADIUS."""
        corners = [seg["start"] for seg in self.segments[1:] if start < seg["start"] < end]
        pieces, at = [], start
        for c in corners:
            pieces.append((at, c - CORNER_RADIUS))
            at = c + CORNER_RADIUS
        pieces.append((at, end))
        points = []
        for n, (lo, hi) in enumerate(pieces):
            count = max(1, math.ceil((hi - lo) / step))
            points += [self.at(lo + (hi - lo) * k / count)[0] for k in range(count + 1)]
            if n < len(corners):
                points += self.arc(corners[n])
        return points

    def arc(self, corner):
        """The inner points of a quarter circle from CORNER_RADIUS before a corner to as far after it."""
        p0, h0 = self.at(corner - CORNER_RADIUS)
        _, h1 = self.at(corner + CORNER_RADIUS)
        turn = turn_at(h0, h1)
        side = right_of(h0) if turn > 0 else tuple(-v for v in right_of(h0))
        centre = (p0[0] + side[0] * CORNER_RADIUS, p0[1] + side[1] * CORNER_RADIUS)
        # Round the centre, the radius turns as the heading does.
        a0 = math.atan2(p0[0] - centre[0], p0[1] - centre[1])
        out = []
        for k in range(1, 4):
            a = a0 + math.radians(turn) * k / 4
            out.append((centre[0] + math.sin(a) * CORNER_RADIUS, centre[1] + math.cos(a) * CORNER_RADIUS))
        return out

    def project(self, p):
        best = None
        for s in self.segments:
            f = forward(s["h"])
            t = max(0, min(s["length"], (p[0] - s["a"][0]) * f[0] + (p[1] - s["a"][1]) * f[1]))
            q = (s["a"][0] + f[0] * t, s["a"][1] + f[1] * t)
            d = math.dist(p, q)
            if best is None or d < best[0] - 1e-9:
                best = (d, s["start"] + t)
        return best[1]


# ---------------------------------------------------------------- rectangles (every heading is a multiple of 90)


def rect(centre, heading, along, across):
    """An axis-aligned rectangle (x0, z0, x1, z1) of a box `along` long in the heading and `across` wide."""
    if round(heading) % 180 == 0:
        hx, hz = across / 2, along / 2
    else:
        hx, hz = along / 2, across / 2
    return (centre[0] - hx, centre[1] - hz, centre[0] + hx, centre[1] + hz)


def overlaps(a, b, margin=0.0):
    return a[0] < b[2] + margin and b[0] < a[2] + margin and a[1] < b[3] + margin and b[1] < a[3] + margin
