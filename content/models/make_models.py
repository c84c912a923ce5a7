#!/usr/bin/env python3
"""Writes the game's low-poly glTF 2.0 models into this folder, each one file with its buffer
inside (a base64 data URI), so a model never names a file beside it.

    python3 content/models/make_models.py           # write the models
    python3 content/models/make_models.py --check   # exit 1, naming the first file that differs, if they are not what this writes

Models are in metres on the scene's axes (+X right, +Y up, +Z forward), centred on the object's
origin: the collider a scene gives the object fits around them. The props beside the road (trees,
street lamps) have no collider and stand on the origin instead, so a level places them on the ground
and scales them from their foot.
"""
import base64
import json
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


class Mesh:
    def __init__(self):
        self.positions, self.normals, self.indices = [], [], []

    def vertex(self, p, n):
        length = math.sqrt(sum(c * c for c in n)) or 1.0
        self.positions.append(p)
        self.normals.append(tuple(c / length for c in n))
        return len(self.positions) - 1

    def quad(self, a, b, c, d, n):
        i = [self.vertex(p, n) for p in (a, b, c, d)]
        self.indices += [i[0], i[1], i[2], i[0], i[2], i[3]]

    def box(self, centre, size):
        cx, cy, cz = centre
        hx, hy, hz = (s / 2 for s in size)
        def p(x, y, z):
            return (cx + x * hx, cy + y * hy, cz + z * hz)
        self.quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), (1, 0, 0))
        self.quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), (-1, 0, 0))
        self.quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), (0, 1, 0))
        self.quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), (0, -1, 0))
        self.quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), (0, 0, 1))
        self.quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), (0, 0, -1))

    def box_faces(self, centre, size, skip=()):
        """A box without the faces named in `skip` ("-x", "+y", ...), for sides nothing ever sees."""
        cx, cy, cz = centre
        hx, hy, hz = (s / 2 for s in size)
        def p(x, y, z):
            return (cx + x * hx, cy + y * hy, cz + z * hz)
        faces = {
            "+x": ((p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1)), (1, 0, 0)),
            "-x": ((p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1)), (-1, 0, 0)),
            "+y": ((p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1)), (0, 1, 0)),
            "-y": ((p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1)), (0, -1, 0)),
            "+z": ((p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1)), (0, 0, 1)),
            "-z": ((p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1)), (0, 0, -1)),
        }
        for name, (corners, normal) in faces.items():
            if name not in skip:
                self.quad(*corners, normal)

    def triangle(self, a, b, c):
        """One flat-shaded face, its normal from its winding (counter-clockwise seen from outside)."""
        u = [b[k] - a[k] for k in range(3)]
        v = [c[k] - a[k] for k in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        self.indices += [self.vertex(a, n), self.vertex(b, n), self.vertex(c, n)]

    def ring(self, sides, radius, y, turn=0.0):
        return [(radius * math.sin(2 * math.pi * (s + turn) / sides), y, radius * math.cos(2 * math.pi * (s + turn) / sides))
                for s in range(sides)]

    def tapered_tube(self, sides, bottom, top, y0, y1):
        """The sides of an upright prism narrowing from radius `bottom` at y0 to `top` at y1, without ends."""
        lo, hi = self.ring(sides, bottom, y0), self.ring(sides, top, y1)
        for s in range(sides):
            t = (s + 1) % sides
            self.triangle(lo[s], lo[t], hi[t])
            self.triangle(lo[s], hi[t], hi[s])

    def cone(self, sides, radius, y0, y1, base=True):
        """An upright cone from a ring at y0 to its tip at y1, closed underneath when `base` is set."""
        rim = self.ring(sides, radius, y0, 0.5)
        tip = (0, y1, 0)
        for s in range(sides):
            self.triangle(rim[s], rim[(s + 1) % sides], tip)
        if base:
            for s in range(1, sides - 1):
                self.triangle(rim[0], rim[s + 1], rim[s])

    def icosahedron(self, centre, radius, squash=1.0):
        """Twenty faces round `centre`, `squash` times as tall as wide."""
        g = (1 + math.sqrt(5)) / 2
        raw = [(-1, g, 0), (1, g, 0), (-1, -g, 0), (1, -g, 0), (0, -1, g), (0, 1, g), (0, -1, -g), (0, 1, -g),
               (g, 0, -1), (g, 0, 1), (-g, 0, -1), (-g, 0, 1)]
        k = radius / math.sqrt(1 + g * g)
        pts = [(centre[0] + x * k, centre[1] + y * k * squash, centre[2] + z * k) for x, y, z in raw]
        faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
                 (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5),
                 (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
        for a, b, c in faces:
            self.triangle(pts[a], pts[b], pts[c])

    def disc(self, radius, thickness, segments, rim=0.0):
        """A coin standing upright facing +Z: two faces and an edge, with a raised rim if asked."""
        half = thickness / 2
        for face in (1, -1):
            centre = self.vertex((0, 0, face * half), (0, 0, face))
            ring = [self.vertex((radius * math.cos(a), radius * math.sin(a), face * half), (0, 0, face))
                    for a in (2 * math.pi * s / segments for s in range(segments + 1))]
            for s in range(segments):
                self.indices += [centre, ring[s], ring[s + 1]] if face > 0 else [centre, ring[s + 1], ring[s]]
        for s in range(segments):
            a0, a1 = (2 * math.pi * k / segments for k in (s, s + 1))
            c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
            self.quad((radius * c0, radius * s0, -half), (radius * c1, radius * s1, -half),
                      (radius * c1, radius * s1, half), (radius * c0, radius * s0, half),
                      ((c0 + c1) / 2, (s0 + s1) / 2, 0))


def write(name, mesh):
    pos = b"".join(struct.pack("<3f", *p) for p in mesh.positions)
    nor = b"".join(struct.pack("<3f", *n) for n in mesh.normals)
    idx = b"".join(struct.pack("<H", i) for i in mesh.indices)
    idx += b"\0" * (-len(idx) % 4)
    data = pos + nor + idx
    lo = [min(p[k] for p in mesh.positions) for k in range(3)]
    hi = [max(p[k] for p in mesh.positions) for k in range(3)]
    n = len(mesh.positions)
    doc = {
        "asset": {"version": "2.0", "generator": "Bus Route make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": len(pos), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos), "byteLength": len(nor), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos) + len(nor), "byteLength": 2 * len(mesh.indices), "target": 34963},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": n, "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": 1, "componentType": 5126, "count": n, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5123, "count": len(mesh.indices), "type": "SCALAR"},
        ],
    }
    emit(os.path.join(HERE, name + ".gltf"), (json.dumps(doc, indent=1) + "\n").encode())


# With --check nothing is written: each file is compared with what would be, and the first
# difference is reported.
CHECK = "--check" in sys.argv
stale = []


def emit(path, data):
    if not CHECK:
        with open(path, "wb") as f:
            f.write(data)
        return
    try:
        with open(path, "rb") as f:
            shipped = f.read()
    except OSError:
        shipped = None
    if shipped != data and not stale:
        name = os.path.relpath(path, os.path.join(HERE, "..", ".."))
        if shipped is None:
            stale.append("%s is missing" % name)
        else:
            at = next((i for i, (a, b) in enumerate(zip(shipped, data)) if a != b), min(len(shipped), len(data)))
            line = shipped.count(b"\n", 0, at) + 1
            stale.append("%s differs from what content/models/make_models.py writes from line %d on" % (name, line))


def coin():
    m = Mesh()
    m.disc(0.45, 0.12, 12)
    return m


def gate(width, height, post=0.4):
    """Two posts at the edges of a `width` wide trigger and a beam across their tops."""
    m = Mesh()
    for side in (-1, 1):
        m.box((side * (width / 2 - post / 2), 0, 0), (post, height, post))
    m.box((0, height / 2 - post / 2, 0), (width, post, post))
    return m


def arrow():
    """A flat arrow pointing along +Z: a shaft and a head, a little thick so it reads from the side."""
    m = Mesh()
    m.box((0, 0, -0.45), (0.35, 0.15, 1.1))
    for k in range(6):
        # The head as stacked slabs narrowing to the tip.
        width = 1.1 * (1 - k / 6)
        m.box((0, 0, 0.15 + k * 0.1), (width, 0.15, 0.1))
    return m


def bus_underframe(length=9.0, width=2.2):
    """The dark frame under a bus body: two rails, cross members and the axle housings."""
    m = Mesh()
    for side in (-1, 1):
        m.box((side * (width / 2 - 0.2), 0.25, 0), (0.2, 0.25, length))
    for z in (-length / 2 + 0.5, -1.5, 1.5, length / 2 - 0.5):
        m.box((0, 0.25, z), (width, 0.2, 0.2))
    return m


# Props: every copy of one model and colour is one instanced draw, so a tree is a trunk and a crown
# (two colours, two models) of a few dozen faces, and a lamp a post and its lit lens.


def tree_trunk():
    """Five tapered sides from the ground into the crown; its ends are never seen."""
    m = Mesh()
    m.tapered_tube(5, 0.22, 0.14, 0, 2.4)
    return m


def tree_crown_round():
    """A broad-leaved crown over a 1 m trunk."""
    m = Mesh()
    m.icosahedron((0, 3.0, 0), 1.6, 1.1)
    return m


def tree_crown_pine():
    """Two stacked cones, the lower one wider, closed underneath where the camera can see up into it."""
    m = Mesh()
    m.cone(6, 1.5, 1.3, 3.6)
    m.cone(6, 1.05, 2.9, 5.0)
    return m


def lamp_post():
    """A square pole and an arm along +X carrying the lamp's head over the kerb."""
    m = Mesh()
    m.box_faces((0, 2.8, 0), (0.16, 5.6, 0.16), skip=("+y", "-y"))
    m.box_faces((0.65, 5.7, 0), (1.5, 0.2, 0.34), skip=("-x",))
    return m


def lamp_lens():
    """The lit glass under the arm's end, open at its top (inside the arm)."""
    m = Mesh()
    m.box_faces((1.1, 5.55, 0), (0.5, 0.12, 0.28), skip=("+y",))
    return m


def main():
    write("coin", coin())
    write("checkpoint_gate", gate(8, 4))
    write("finish_arch", gate(10, 5, 0.6))
    write("arrow", arrow())
    write("bus_underframe", bus_underframe())
    write("tree_trunk", tree_trunk())
    write("tree_crown_round", tree_crown_round())
    write("tree_crown_pine", tree_crown_pine())
    write("lamp_post", lamp_post())
    write("lamp_lens", lamp_lens())
    for line in stale:
        print(line + ": the models are made by the script, so change them there and run it")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
