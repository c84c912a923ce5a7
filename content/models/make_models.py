#!/usr/bin/env python3
"""Writes the game's low-poly glTF 2.0 models into this folder, each one file with its buffer
inside (a base64 data URI), so a model never names a file beside it.

    python3 content/models/make_models.py

Models are in metres on the scene's axes (+X right, +Y up, +Z forward), centred on the object's
origin: the collider a scene gives the object fits around them.
"""
import base64
import json
import math
import os
import struct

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
    with open(os.path.join(HERE, name + ".gltf"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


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


if __name__ == "__main__":
    write("coin", coin())
    write("checkpoint_gate", gate(8, 4))
    write("finish_arch", gate(10, 5, 0.6))
    write("arrow", arrow())
    write("bus_underframe", bus_underframe())
