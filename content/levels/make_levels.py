#!/usr/bin/env python3
"""Builds the gameplay scene's levels and buses from the route plans below, each level into a file of
its own (content/levels/levelNN.scene.json), the buses into content/vehicles/buses.scene.json and
the showrooms' buses into content/vehicles/showroom/busN.scene.json. The hand-made scenes
(content/scenes/gameplay.scene.json, menu.scene.json) include them; this only checks that they do.

    python3 content/levels/make_levels.py           # write the files
    python3 content/levels/make_levels.py --check   # exit 1, with the first difference, if they are not what this writes

A level is a road through a town: straight stretches joined by right-angled corners, with kerbs,
pavements and buildings beside it, checkpoint gates, coins on the driving line, bus stops with
passengers waiting and guarded areas that fail the level when the bus leaves them. The script is
deterministic (its random numbers come from a fixed seed per level), so the scene it writes only
changes when a plan or a rule here does.

Axes are the scene's: +X right, +Y up, +Z forward; a heading of 0 drives along +Z, 90 along +X.
"""
import glob
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, "..", "scenes", "gameplay.scene.json")
MENU = os.path.join(HERE, "..", "scenes", "menu.scene.json")

PICKUP_LAYER = 11
COIN_LAYER = 13

KERB_WIDTH = 0.3
KERB_HEIGHT = 0.18
PAVEMENT_WIDTH = 3.5
PAVEMENT_HEIGHT = 0.15
SETBACK = 1.5           # from the pavement's back edge to the buildings
# The road's surface stands just above the ground the window draws at y = 0, so the two never flicker.
ROAD_TOP = 0.04
CORNER_RADIUS = 12.0    # the driving line's rounding of a corner
GATE_AFTER_CORNER = 16.0

# ---------------------------------------------------------------- the plans
#
# Levels rise in difficulty: longer routes with more corners, narrower roads, more stops, a bridge
# to stay on, and less time to spare.
#
# nodes: the road's centreline, from its start (behind the spawn at the origin) to its end (past
# the finish); every inner node is a right-angled corner. Distances along the road are metres
# from the spawn.
# gates: where the checkpoints stand, by distance; "corner N" puts one GATE_AFTER_CORNER past the
# Nth corner, so the way from gate to gate never strays far from the road (`busroute check` holds
# every waypoint within 20 m of it).
# pickups: (distance, passengers) of each bus stop. coins: how many lie on the driving line.
# time: the level's limit in seconds. cruise: the driving line's speed in km/h. bridge: the last
# stretch crosses water, guarded so that a bus leaving it fails the level.
LEVELS = [
    dict(name="Level1", seed=11, time=240, width=10, cruise=45, coins=24,
         nodes=[(0, -25), (0, 170), (130, 170), (130, 320)],
         gates=[90, "corner 1", "corner 2"], pickups=[(135, 2)], bridge=False),
    dict(name="Level2", seed=22, time=200, width=10, cruise=45, coins=26,
         nodes=[(0, -25), (0, 150), (-110, 150), (-110, 300), (40, 300), (40, 420)],
         gates=["corner 1", "corner 2", "corner 3", "corner 4"], pickups=[(90, 1), (330, 3)], bridge=False),
    dict(name="Level3", seed=33, time=180, width=9, cruise=45, coins=28,
         nodes=[(0, -25), (0, 120), (100, 120), (100, 240), (-30, 240), (-30, 380), (130, 380)],
         gates=["corner 1", "corner 2", "corner 3", "corner 4", "corner 5"], pickups=[(70, 2), (420, 2)],
         bridge=True),
    dict(name="Level4", seed=44, time=190, width=9, cruise=48, coins=30,
         nodes=[(0, -25), (0, 180), (-120, 180), (-120, 330), (60, 330), (60, 470), (-100, 470)],
         gates=["corner 1", "corner 2", "corner 3", "corner 4", "corner 5"],
         pickups=[(110, 3), (380, 2), (700, 1)], bridge=True),
    dict(name="Level5", seed=55, time=170, width=8, cruise=48, coins=32,
         nodes=[(0, -25), (0, 140), (110, 140), (110, 260), (-20, 260), (-20, 400), (150, 400), (150, 560)],
         gates=["corner 1", "corner 2", "corner 3", "corner 4", "corner 5", "corner 6"],
         pickups=[(80, 2), (440, 3), (700, 2)], bridge=True),
]
# The finish stands this far before the road's end; the driving line ends LINE_PAST_FINISH past it.
FINISH_BEFORE_END = 45
LINE_PAST_FINISH = 15

# The six buses: the showroom's vehicles, in its order. Length, height, wheels, mass (kg), engine
# torque per driven wheel (N m), top speed (km/h, as the menu's cards say) and the body colours.
BUSES = [
    dict(name="Bus0", length=11, height=3.2, wheels=4, mass=8000, torque=3000, top=60,
         body=(0.95, 0.55, 0.1), stripe=(0.95, 0.95, 0.95)),
    dict(name="Bus1", length=12, height=3.2, wheels=4, mass=7500, torque=3250, top=66,
         body=(1.0, 0.8, 0.05), stripe=(0.1, 0.1, 0.1)),
    dict(name="Bus2", length=13, height=3.4, wheels=6, mass=11000, torque=2100, top=72,
         body=(0.2, 0.4, 0.8), stripe=(0.9, 0.9, 0.95)),
    dict(name="Bus3", length=11, height=4.3, wheels=4, mass=11500, torque=3750, top=78,
         body=(0.8, 0.1, 0.1), stripe=(0.95, 0.9, 0.7)),
    dict(name="Bus4", length=12, height=3.2, wheels=4, mass=9500, torque=4000, top=84,
         body=(0.15, 0.6, 0.3), stripe=(0.95, 0.95, 0.95)),
    dict(name="Bus5", length=13, height=3.5, wheels=6, mass=12500, torque=2550, top=90,
         body=(0.12, 0.12, 0.14), stripe=(0.85, 0.7, 0.3)),
]

# ---------------------------------------------------------------- small helpers


def r(v, digits=3):
    v = round(v, digits)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def vec(*v):
    return [r(c) for c in v]


def mesh(kind, colour, emissive=None, model=False):
    fields = {"model" if model else "mesh": kind, "color": vec(*colour)}
    if emissive:
        fields["emissive"] = vec(*emissive)
    return {"type": "MeshRenderer", "fields": fields}


def box_collider(size=None, centre=None, trigger=False):
    fields = {}
    if centre:
        fields["center"] = vec(*centre)
    if size:
        fields["size"] = vec(*size)
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, active=True, layer=None,
        tag=None, template=None):
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None and any(rotation):
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    if layer is not None:
        o["layer"] = layer
    if tag is not None:
        o["tag"] = tag
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def solid(name, centre, size, colour, heading=0):
    """A static box that is drawn as itself: the object's scale sizes both the mesh and the collider."""
    return obj(name, position=centre, rotation=(0, heading, 0), scale=size,
               components=[mesh("box", colour), box_collider((1, 1, 1))])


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


# ---------------------------------------------------------------- one level

# A guarded area is not seen: a mesh of its own, fully transparent, keeps the window from drawing
# its volume as a box the whole town would sit in.
UNSEEN = {"type": "MeshRenderer", "fields": {"mesh": "plane", "color": [0, 0, 0, 0]}}

# Props beside the road, scenery without colliders. Their colours stay clear of the coins' yellow,
# the gates' bright green, the stops' blue and the orange bus: muted foliage, a brown trunk, grey
# posts and a cold white lens.
# Each row of trees: metres behind the pavement to its nearest crown edge, and the share of its
# places left empty, so rows do not read as a grid. The front rows fill the gaps between buildings
# and the empty lots the road passes; the last stands behind the buildings, seen only through their
# gaps and across the corners, so it is thin: every tree costs its triangles in the shadow map and
# the view whether or not a building hides it.
TREE_ROWS = ((0.3, 0.3), (5.5, 0.3), (11.0, 0.3), (18.5, 0.65))
TREE_SPACING = 8.0
TREE_RETRY_STEP = 1.0
TREE_CROWN_RADIUS = 1.5        # the widest crown model's, at a scale of 1
LEAF_CROWN = (0.33, 0.5, 0.17)
PINE_CROWN = (0.12, 0.34, 0.2)
TRUNK = (0.4, 0.28, 0.18)
LAMP_SPACING = 36.0            # along each side; the sides take turns
LAMP_FROM_KERB = 0.45
LAMP_CLEAR_OF_GATE = 8.0
LAMP_ARM = 1.1                 # from the post to the middle of its lens
LAMP_POST = (0.3, 0.32, 0.35)
LAMP_LENS = (0.92, 0.95, 1.0)
LAMP_GLOW = (0.75, 0.8, 0.85)
# The chevron board ahead of the spawn, over the pavement on the outside of the first bend, its
# chevrons pointing the way the road turns: this far from the road's middle and up, and this far
# along (a right bend's on the left at 30 m; a left bend's on the right at 40 m, clear of the lamp
# there at 29 m). Its size, texture and scroll are those of the scene's first board.
SIGN_FROM_MIDDLE = 7.0
SIGN_HEIGHT = 4.0
SIGN_ALONG = {"right": 30.0, "left": 40.0}
SIGN_POST = (0.4, 0.4, 0.42)
SIGN_CLEAR_OF_LAMP = 5.0
SIGN_INTO_PAVEMENT = 1.0       # a corner's board: from the far kerb's back edge
# Around each stop, by distance along the road from it: the bus held 6 m short of it, the boarding
# camera out ahead of its door, the shelter and passengers between.
STOP_CLEAR_BEHIND = 22.0
STOP_CLEAR_AHEAD = 14.0
# What the generator's own check holds props to: from a stop's volume, its held bus's pose and its
# passengers; a lamp from a gate's middle (its posts stand at the road's edges); and a lamp's head
# from the driving line (half a bus with its roof kite, and some).
PROP_CLEAR_OF_STOP = 10.0
PROP_CLEAR_OF_GATE = 7.0
BUS_HALF_CLEARANCE = 2.5


class LevelBuilder:
    def __init__(self, plan):
        self.plan = plan
        self.rng = random.Random(plan["seed"])
        self.width = plan["width"]
        spawn_along = math.dist(plan["nodes"][0], (0, 0))
        self.road = Road(plan["nodes"], spawn_along)
        self.road_rects = []
        self.taken = []  # rectangles buildings may not overlap

    # The road, its kerbs and pavements, segment by segment.
    def streets(self):
        w = self.width
        segs = self.road.segments
        out = []
        for i, s in enumerate(segs):
            turn_in = turn_at(segs[i - 1]["h"], s["h"]) if i > 0 else None
            turn_out = turn_at(s["h"], segs[i + 1]["h"]) if i + 1 < len(segs) else None
            f, rt = forward(s["h"]), right_of(s["h"])
            bridge = self.plan["bridge"] and i == len(segs) - 1
            parts = []
            # The slab runs on into each corner's square, so the corner is paved.
            ext0 = w / 2 if turn_in is not None else 0
            ext1 = w / 2 if turn_out is not None else 0
            length = s["length"] + ext0 + ext1
            mid = (s["length"] + ext1 - ext0) / 2
            c = (s["a"][0] + f[0] * mid, s["a"][1] + f[1] * mid)
            road_colour = (0.45, 0.42, 0.38) if bridge else (0.22, 0.22, 0.24)
            parts.append(solid("Road", (c[0], ROAD_TOP - 0.1, c[1]), (w, 0.2, length), road_colour, s["h"]))
            self.road_rects.append(rect(c, s["h"], length, w))
            parts.append(obj("Marking", position=(c[0], ROAD_TOP + 0.005, c[1]), rotation=(0, s["h"], 0),
                             scale=(0.15, 1, length - 2 * w), components=[mesh("plane", (0.95, 0.95, 0.85))]))
            edges = [("Kerb", w / 2 + KERB_WIDTH / 2, KERB_WIDTH, KERB_HEIGHT, (0.75, 0.75, 0.72))]
            if not bridge:
                edges.append(("Pavement", w / 2 + KERB_WIDTH + PAVEMENT_WIDTH / 2, PAVEMENT_WIDTH, PAVEMENT_HEIGHT,
                              (0.6, 0.58, 0.55)))
            for side in (-1, 1):
                def reach(turn):
                    """0 at the road's own end, -1 where this side is a corner's inside, +1 its outside."""
                    if turn is None:
                        return 0
                    return -1 if (turn > 0) == (side > 0) else 1
                k0, k1 = reach(turn_in), reach(turn_out)
                for name, off, width, height, colour in edges:
                    # The inside stops at the crossing road's edge; the outside runs round the corner
                    # to meet the next stretch's outside.
                    start = {0: 0, -1: w / 2, 1: -(off + width / 2)}[k0]
                    end = s["length"] + {0: 0, -1: -w / 2, 1: off + width / 2}[k1]
                    m = (start + end) / 2
                    pc = (s["a"][0] + f[0] * m + rt[0] * side * off, s["a"][1] + f[1] * m + rt[1] * side * off)
                    parts.append(solid(name + ("Right" if side > 0 else "Left"), (pc[0], height / 2, pc[1]),
                                       (width, height, end - start), colour, s["h"]))
                if bridge:
                    # Water beside the bridge, drawn only: the guarded area fails a bus that leaves.
                    start = {0: 0, -1: w / 2, 1: -(w / 2)}[k0] + 2
                    m = (start + s["length"]) / 2
                    off = w / 2 + KERB_WIDTH + 20
                    wc = (s["a"][0] + f[0] * m + rt[0] * side * off, s["a"][1] + f[1] * m + rt[1] * side * off)
                    parts.append(obj("Water" + ("Right" if side > 0 else "Left"), position=(wc[0], 0.02, wc[1]),
                                     rotation=(0, s["h"], 0), scale=(40, 1, s["length"] - start),
                                     components=[mesh("plane", (0.15, 0.35, 0.6), (0.0, 0.05, 0.12))]))
                    self.taken.append(rect(wc, s["h"], s["length"] - start, 40))
            out.append(obj("Street%d" % (i + 1), children=parts))
        # The ends of the road: a barrier across each.
        for name, seg, end, inward in (("BarrierAhead", segs[-1], segs[-1]["b"], -1),
                                       ("BarrierBehind", segs[0], segs[0]["a"], 1)):
            f = forward(seg["h"])
            e = (end[0] + f[0] * 0.5 * inward, end[1] + f[1] * 0.5 * inward)
            out.append(solid(name, (e[0], 0.6, e[1]), (w + 1, 1.2, 0.6), (0.85, 0.2, 0.15), seg["h"]))
        return out

    def buildings(self):
        w = self.width
        segs = self.road.segments
        out = []
        colours = [(0.78, 0.7, 0.6), (0.65, 0.5, 0.42), (0.55, 0.6, 0.68), (0.85, 0.82, 0.74), (0.6, 0.65, 0.55),
                   (0.7, 0.45, 0.4), (0.5, 0.52, 0.56)]
        back = w / 2 + KERB_WIDTH + PAVEMENT_WIDTH + SETBACK
        placed = list(self.taken)
        n = 0
        for i, s in enumerate(segs):
            if self.plan["bridge"] and i == len(segs) - 1:
                continue
            f, rt = forward(s["h"]), right_of(s["h"])
            for side in (-1, 1):
                t = 2.0
                while t < s["length"] - 6:
                    length = self.rng.uniform(10, 22)
                    depth = self.rng.uniform(10, 16)
                    height = self.rng.choice([6, 8, 9, 12, 15, 18, 24])
                    colour = self.rng.choice(colours)
                    m = t + length / 2
                    t += length + self.rng.uniform(3, 8)
                    off = back + depth / 2
                    c = (s["a"][0] + f[0] * m + rt[0] * side * off, s["a"][1] + f[1] * m + rt[1] * side * off)
                    box = rect(c, s["h"], length, depth)
                    # Clear of every road with its pavements, and of one another.
                    if any(overlaps(box, road, back - w / 2 - 0.01) for road in self.road_rects):
                        continue
                    if any(overlaps(box, other, 1.0) for other in placed):
                        continue
                    placed.append(box)
                    n += 1
                    out.append(solid("Building%d" % n, (c[0], height / 2, c[1]), (depth, height, length), colour,
                                     s["h"]))
        self.lots = placed
        return out

    def build(self):
        plan = self.plan
        road = self.road
        finish = road.length - FINISH_BEFORE_END
        line_end = finish + LINE_PAST_FINISH

        # Gates.
        gate_alongs = []
        for g in plan["gates"]:
            if isinstance(g, str):
                n = int(g.split()[1])
                gate_alongs.append(road.corner_along(n) + GATE_AFTER_CORNER)
            else:
                gate_alongs.append(g)
        assert gate_alongs == sorted(gate_alongs) and gate_alongs[-1] < finish
        checkpoints = []
        for k, a in enumerate(gate_alongs):
            p, h = road.at(a)
            checkpoints.append(obj("CP%d" % (k + 1), template="Checkpoint", position=(p[0], 0, p[1]),
                                   rotation=(0, h, 0), active=(k == 0)))
        fp, fh = road.at(finish)

        # The driving line.
        line = road.rounded_line(0, line_end)
        waypoints = [obj("W%d" % (k + 1), position=(p[0], 0, p[1])) for k, p in enumerate(line)]

        # Coins on the line's straight stretches, clear of the gates, the stops and the corners.
        blocked = [(a - 4, a + 4) for a in gate_alongs] + [(finish - 4, line_end + 10)]
        # A long bus leaving a corner swings wide for a while: coins wait until it is straight again.
        blocked += [(road.corner_along(n) - CORNER_RADIUS - 3, road.corner_along(n) + CORNER_RADIUS + 22)
                    for n in range(1, len(road.segments))]
        blocked += [(a - 18, a + 8) for a, _ in plan["pickups"]]
        spots = [a for a in range(15, int(finish), 5) if not any(lo <= a <= hi for lo, hi in blocked)]
        want = plan["coins"]
        assert len(spots) >= want, "%s: room for %d coins only" % (plan["name"], len(spots))
        chosen = [spots[round(k * (len(spots) - 1) / (want - 1))] for k in range(want)]
        coins = []
        for a in chosen:
            p, h = road.at(a)
            coins.append(obj("Coin%d" % (len(coins) + 1), template="Coin", position=(p[0], 0.5, p[1]),
                             rotation=(0, h, 0)))
        assert len(coins) >= 20, plan["name"] + " needs 20 coins or more"

        pickups = [self.pickup(k, a, n) for k, (a, n) in enumerate(plan["pickups"])]
        guards = self.guards(line_end)

        sp, sh = road.at(0)
        return obj(plan["name"], active=False, components=[{"type": "LevelProperties", "fields": {
            "playerTransform": "./Spawn", "timedata": plan["time"],
            "checkPoint": ["./Checkpoints/CP%d" % (k + 1) for k in range(len(checkpoints))],
            "finishLine": "./Finish"}}], children=[
            obj("Spawn", position=(sp[0], 0, sp[1]), rotation=(0, sh, 0)),
            obj("Checkpoints", children=checkpoints),
            obj("Finish", template="Finish", position=(fp[0], 0, fp[1]), rotation=(0, fh, 0)),
            obj("DrivingLine", components=[{"type": "DrivingLine", "fields": {"cruiseSpeed": plan["cruise"]}}],
                children=waypoints),
            obj("Coins", children=coins),
            obj("Pickups", children=pickups),
            obj("Guards", children=guards),
            obj("Streets", children=self.streets()),
            obj("Buildings", children=self.buildings()),
            obj("Town", children=[obj("Trees", children=self.trees()),
                                  obj("Lamps", children=self.lamps(gate_alongs + [finish])),
                                  obj("Signs", children=self.signs())]),
        ])

    def signs(self):
        """Chevron boards on their posts: one ahead of the spawn, over the pavement on the outside of
        the first bend (see SIGN_ALONG), and one at every corner but a bridge's, on the far pavement
        straight ahead of the road coming in, each pointing the way the road turns."""
        segments = self.road.segments

        def board(name, post_name, x, z, heading, right):
            # Turned a quarter about the view's axis, the board's long side lies across the road;
            # the other quarter turns its texture round, chevrons and their scrolling pointing left.
            return [obj(name, position=(x, SIGN_HEIGHT, z), rotation=(0, heading, 90 if right else -90),
                        scale=(1.2, 6, 0.2), components=[
                            {"type": "MeshRenderer", "fields": {"mesh": "box", "texture": "sign_chevrons",
                                                                 "emissive": [0.2, 0.15, 0.0]}},
                            {"type": "AnimatedUVs", "fields": {"scrollSpeed": 0.5}}]),
                    obj(post_name, position=(x, 1.7, z), scale=(0.2, 3.4, 0.2),
                        components=[mesh("cylinder", SIGN_POST)])]

        right = turn_at(segments[0]["h"], segments[1]["h"]) > 0
        p, h = self.road.at(SIGN_ALONG["right" if right else "left"])
        rt = right_of(h)
        side = -1 if right else 1  # the outside of the bend
        out = board("ChevronSign", "SignPost", p[0] + rt[0] * side * SIGN_FROM_MIDDLE,
                    p[1] + rt[1] * side * SIGN_FROM_MIDDLE, h, right)
        beyond = self.width / 2 + KERB_WIDTH + SIGN_INTO_PAVEMENT
        for n in range(1, len(segments)):
            if self.plan["bridge"] and n == len(segments) - 1:
                continue  # beyond the corner onto the bridge lies water
            h_in = segments[n - 1]["h"]
            corner, f = segments[n]["a"], forward(h_in)
            out += board("Corner%dChevrons" % n, "Corner%dPost" % n, corner[0] + f[0] * beyond,
                         corner[1] + f[1] * beyond, h_in, turn_at(h_in, segments[n]["h"]) > 0)
        return out

    def pickup(self, k, along, passengers):
        """A stop on the road: its volume, where the bus is held, and the passengers on the pavement."""
        road, w = self.road, self.width
        p, h = road.at(along)
        f, rt = forward(h), right_of(h)
        name = "Stop%d" % (k + 1)
        pose_p, _ = road.at(along - 6)
        # Where the bus's door will be while it is held (a door about 5 m ahead of its centre).
        door = (pose_p[0] + f[0] * 5 + rt[0] * 1.4, pose_p[1] + f[1] * 5 + rt[1] * 1.4)
        kerb = w / 2 + KERB_WIDTH + 1.2
        people = []
        colours = [(0.2, 0.35, 0.75), (0.75, 0.25, 0.3), (0.3, 0.6, 0.35), (0.85, 0.65, 0.2), (0.5, 0.3, 0.6)]
        for n in range(passengers):
            along_off = (n - (passengers - 1) / 2) * 1.6
            off = kerb + 0.6 * (n % 2)
            pp = (p[0] - f[0] * 3 + f[0] * along_off + rt[0] * off, p[1] - f[1] * 3 + f[1] * along_off + rt[1] * off)
            face = heading_of(pp, door)
            people.append(obj("Passenger%d" % (n + 1), position=(pp[0], PAVEMENT_HEIGHT, pp[1]), rotation=(0, face, 0),
                              components=[
                                  {"type": "Animator", "fields": {"state": "Idle", "transitions": ["Idle -> Walk on walk"]}},
                                  {"type": "lookAt", "enabled": False},
                                  # The boarding tween walks them; their animation must not move them too.
                                  {"type": "RootMotionOff", "fields": {"states": ["Walk"]}}],
                              children=person(colours[(n + k) % len(colours)])))
        sign = (p[0] + rt[0] * (w / 2 + KERB_WIDTH + 0.5), p[1] + rt[1] * (w / 2 + KERB_WIDTH + 0.5))
        stop = obj("Stop", layer=PICKUP_LAYER, position=(p[0], 0, p[1]), rotation=(0, h, 0),
                   components=[box_collider((w - 1, 4, 4), trigger=True),
                               {"type": "PickupProperties", "fields": {
                                   "newPos": "../BusPose",
                                   "busPassangers": ["../Passengers/Passenger%d" % (n + 1) for n in range(passengers)],
                                   "pickupPoint": "."}}],
                   children=[
                       # The marker goes with the volume once boarding starts, so a stop is served once.
                       obj("Pole", position=(w / 2 + KERB_WIDTH + 0.5, 1.5, 0), scale=(0.12, 3, 0.12),
                           components=[mesh("cylinder", (0.7, 0.7, 0.72))]),
                       obj("Sign", position=(w / 2 + KERB_WIDTH + 0.5, 2.9, 0), scale=(0.9, 0.6, 0.08),
                           components=[mesh("box", (0.15, 0.35, 0.9), (0.05, 0.1, 0.35))]),
                       obj("Pad", position=(0, ROAD_TOP + 0.01, 0), scale=(w - 1, 1, 4),
                           components=[mesh("plane", (0.25, 0.5, 1.0, 0.5), (0.05, 0.1, 0.3))])])
        shelter_c = (p[0] - f[0] * 3 + rt[0] * (w / 2 + KERB_WIDTH + PAVEMENT_WIDTH - 0.4),
                     p[1] - f[1] * 3 + rt[1] * (w / 2 + KERB_WIDTH + PAVEMENT_WIDTH - 0.4))
        return obj(name, children=[
            stop,
            obj("BusPose", position=(pose_p[0], 0, pose_p[1]), rotation=(0, h, 0)),
            obj("Shelter", position=(shelter_c[0], 1.3, shelter_c[1]), rotation=(0, h, 0), scale=(0.3, 2.6, 4),
                components=[mesh("box", (0.55, 0.7, 0.8, 0.6))]),
            obj("Passengers", children=people),
        ])

    def stop_clearances(self):
        """Where props keep away from a stop: the held bus, its passengers and shelter, and the view
        its boarding camera has from the pavement ahead of the door back over them."""
        out = []
        for along, _ in self.plan["pickups"]:
            p, h = self.road.at(along + (STOP_CLEAR_AHEAD - STOP_CLEAR_BEHIND) / 2)
            across = 2 * (self.width / 2 + KERB_WIDTH + PAVEMENT_WIDTH + SETBACK + 8)
            out.append(rect(p, h, STOP_CLEAR_AHEAD + STOP_CLEAR_BEHIND, across))
        return out

    def trees(self):
        """Trees where the town leaves room: in the gaps between buildings and the empty lots behind
        the pavements, never over a pavement, a road, water or a stop."""
        w = self.width
        pavement_back = w / 2 + KERB_WIDTH + PAVEMENT_WIDTH
        rng = random.Random("trees %d" % self.plan["seed"])
        kept_clear = self.stop_clearances()
        placed = []
        out = []
        for i, s in enumerate(self.road.segments):
            if self.plan["bridge"] and i == len(self.road.segments) - 1:
                continue
            f, rt = forward(s["h"]), right_of(s["h"])
            for side in (-1, 1):
                for row, gaps in TREE_ROWS:
                    t = rng.uniform(0, TREE_SPACING)
                    while t < s["length"]:
                        along = t
                        if rng.random() < gaps:
                            t += rng.uniform(0.7, 1.3) * TREE_SPACING
                            continue
                        size = rng.uniform(0.8, 1.2)
                        reach = TREE_CROWN_RADIUS * size
                        off = pavement_back + row + reach + rng.uniform(0, 0.6)
                        c = (s["a"][0] + f[0] * along + rt[0] * side * off, s["a"][1] + f[1] * along + rt[1] * side * off)
                        crown = rect(c, 0, 2 * reach, 2 * reach)
                        # Where a tree does not fit, the next try is a step on, so the gaps between
                        # buildings, seen from the road, get theirs.
                        if any(overlaps(crown, road, pavement_back - w / 2 + 0.2) for road in self.road_rects) or \
                                any(overlaps(crown, lot, 0.5) for lot in self.lots) or \
                                any(overlaps(crown, other, 0.3) for other in placed + kept_clear):
                            t += TREE_RETRY_STEP
                            continue
                        t += rng.uniform(0.7, 1.3) * TREE_SPACING
                        placed.append(crown)
                        pine = rng.random() < 0.4
                        crown_mesh = mesh("tree_crown_pine", PINE_CROWN, model=True) if pine else \
                            mesh("tree_crown_round", LEAF_CROWN, model=True)
                        out.append(obj("Tree%d" % (len(out) + 1), position=(c[0], 0, c[1]),
                                       rotation=(0, round(rng.uniform(0, 360)), 0), scale=(size, size, size),
                                       components=[crown_mesh],
                                       children=[obj("Trunk", components=[mesh("tree_trunk", TRUNK, model=True)])]))
        return out

    def lamps(self, gate_alongs):
        """Street lamps on the pavements, both sides in turn, their heads over the kerb: clear of the
        corners (where a long bus swings wide), the gates, the finish and the stops."""
        w = self.width
        off = w / 2 + KERB_WIDTH + LAMP_FROM_KERB
        blocked = [(a - LAMP_CLEAR_OF_GATE, a + LAMP_CLEAR_OF_GATE) for a in gate_alongs]
        blocked += [(a - STOP_CLEAR_BEHIND, a + STOP_CLEAR_AHEAD) for a, _ in self.plan["pickups"]]
        out = []
        for i, s in enumerate(self.road.segments):
            if self.plan["bridge"] and i == len(self.road.segments) - 1:
                continue
            f, rt = forward(s["h"]), right_of(s["h"])
            first = (CORNER_RADIUS + w) if i > 0 else LAMP_SPACING / 2
            last = s["length"] - (CORNER_RADIUS + w if i + 1 < len(self.road.segments) else LAMP_SPACING / 2)
            t, side = first, 1
            while t <= last:
                along = s["start"] + t
                if not any(lo <= along <= hi for lo, hi in blocked):
                    c = (s["a"][0] + f[0] * t + rt[0] * side * off, s["a"][1] + f[1] * t + rt[1] * side * off)
                    # The arm is the post's +X: turned to point across the road.
                    out.append(obj("Lamp%d" % (len(out) + 1), position=(c[0], PAVEMENT_HEIGHT, c[1]),
                                   rotation=(0, (s["h"] + (180 if side > 0 else 0)) % 360, 0),
                                   components=[mesh("lamp_post", LAMP_POST, model=True)],
                                   children=[obj("Lens", components=[mesh("lamp_lens", LAMP_LENS, LAMP_GLOW, model=True)])]))
                t += LAMP_SPACING / 2
                side = -side
        return out

    def guards(self, line_end):
        """Areas the bus may not leave: the town as a whole, and on harder levels the bridge."""
        xs = [p[0] for p in self.road.nodes]
        zs = [p[1] for p in self.road.nodes]
        margin = 40
        cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
        out = [obj("Town", position=(cx, 2, cz), components=[
            {"type": "BoxChecker"}, UNSEEN,
            box_collider((max(xs) - min(xs) + 2 * margin, 12, max(zs) - min(zs) + 2 * margin), trigger=True)])]
        if self.plan["bridge"]:
            s = self.road.segments[-1]
            f = forward(s["h"])
            # From the corner's square to the road's end: once on it, the bus stays on it.
            start = -self.width / 2
            m = (start + s["length"]) / 2
            c = (s["a"][0] + f[0] * m, s["a"][1] + f[1] * m)
            out.append(obj("Bridge", position=(c[0], 2, c[1]), rotation=(0, s["h"], 0), components=[
                {"type": "BoxChecker"}, UNSEEN,
                box_collider((self.width + 1, 8, s["length"] - start), trigger=True)]))
        return out


# A passenger's hips and shoulders above its feet (its root stands on the pavement), and how its
# limbs swing while it walks: about 1.2 m a second at the boarding tween's pace, with legs this long.
HIP_Y, SHOULDER_Y = 0.8, 1.38
LEG_SWING, ARM_SWING, SWINGS_PER_SECOND = 25, 20, 0.9
TROUSERS = (0.22, 0.2, 0.19)


def limb(name, at, length, width, colour, degrees):
    """A hip or shoulder joint that swings while the passenger walks, and the limb hanging from it."""
    return obj(name, position=at, components=[
        {"type": "SwingInState", "fields": {"state": "Walk", "degrees": degrees, "swingsPerSecond": SWINGS_PER_SECOND}}],
        children=[obj(name[:3], position=(0, -length / 2, 0), scale=(width, length, width),
                      components=[mesh("capsule", colour)])])


def person(coat):
    """A simple person standing on its root: legs, a coat over the body and arms, and a head. Each
    leg swings opposite the other, and each arm opposite the leg on its side."""
    return [
        obj("Body", position=(0, 1.1, 0), scale=(0.56, 0.8, 0.42), components=[mesh("capsule", coat)]),
        obj("Head", position=(0, 1.62, 0), scale=(0.3, 0.3, 0.3), components=[mesh("sphere", (0.9, 0.75, 0.6))]),
        limb("LegLeft", (-0.12, HIP_Y, 0), HIP_Y, 0.18, TROUSERS, LEG_SWING),
        limb("LegRight", (0.12, HIP_Y, 0), HIP_Y, 0.18, TROUSERS, -LEG_SWING),
        limb("ArmLeft", (-0.33, SHOULDER_Y, 0), 0.6, 0.14, coat, -ARM_SWING),
        limb("ArmRight", (0.33, SHOULDER_Y, 0), 0.6, 0.14, coat, ARM_SWING),
    ]


def check_line(plan, level):
    """The way through spawn, gates and finish passes every waypoint within 20 m, as `busroute check` asks."""
    def pos(o):
        return (o["position"][0], o["position"][2])
    kids = {c["name"]: c for c in level["children"]}
    gates = [pos(kids["Spawn"])] + [pos(c) for c in kids["Checkpoints"]["children"]] + [pos(kids["Finish"])]
    worst = 0
    for wp in kids["DrivingLine"]["children"]:
        p = pos(wp)
        best = min(seg_dist(p, a, b) for a, b in zip(gates, gates[1:]))
        worst = max(worst, best)
    assert worst < 19, "%s: a waypoint lies %.1f m from the way through the gates" % (plan["name"], worst)


def check_props(plan, level):
    """Trees and lamps stand where scenery may: read back from the level as written, a tree's crown is
    clear of every road, kerb, pavement, building, water and the bridge, a lamp stands on a pavement,
    and both keep away from the stops; a lamp also from the gates and its head from the bus's path; a
    chevron board stands over a pavement, clear of the lamps and the stops."""
    kids = {c["name"]: c for c in level["children"]}
    def ground(o):
        return (o["position"][0], o["position"][2])
    def footprint(o, size=None):
        sx, _, sz = size or o["scale"]
        return rect(ground(o), o.get("rotation", [0, 0, 0])[1], sz, sx)
    def inside(p, box):
        return box[0] <= p[0] <= box[2] and box[1] <= p[1] <= box[3]
    ground_rects = []
    for street in kids["Streets"]["children"]:
        for part in street.get("children", []):
            if part["name"].startswith(("Road", "Kerb", "Pavement", "Water")):
                ground_rects.append(("Streets/%s/%s" % (street["name"], part["name"]), footprint(part)))
    ground_rects += [("Buildings/" + b["name"], footprint(b)) for b in kids["Buildings"]["children"]]
    ground_rects += [("Guards/" + g["name"], footprint(g, g["components"][-1]["fields"]["size"]))
                     for g in kids["Guards"]["children"] if g["name"] == "Bridge"]
    stops = []
    for stop in kids["Pickups"]["children"]:
        parts = {c["name"]: c for c in stop["children"]}
        stops += [ground(parts["Stop"]), ground(parts["BusPose"])]
        stops += [ground(p) for p in parts["Passengers"].get("children", [])]
    gates = [ground(c) for c in kids["Checkpoints"]["children"]] + [ground(kids["Finish"])]
    line = [ground(w) for w in kids["DrivingLine"]["children"]]
    town = {c["name"]: c for c in kids["Town"]["children"]}
    where = plan["name"] + ": Town/%s/%s"

    for tree in town["Trees"].get("children", []):
        reach = TREE_CROWN_RADIUS * tree["scale"][0]
        crown = rect(ground(tree), 0, 2 * reach, 2 * reach)
        for name, box in ground_rects:
            assert not overlaps(crown, box), (where + " overhangs %s") % ("Trees", tree["name"], name)
        near = min(math.dist(ground(tree), p) for p in stops)
        assert near > PROP_CLEAR_OF_STOP, (where + " stands %.1f m from a stop") % ("Trees", tree["name"], near)

    pavements = [box for name, box in ground_rects if "/Pavement" in name]
    for sign in town["Signs"]["children"]:
        at = ground(sign)
        assert any(inside(at, box) for box in pavements), (where + " is not over a pavement") % ("Signs", sign["name"])
        for lamp in town["Lamps"].get("children", []):
            near = math.dist(at, ground(lamp))
            assert near > SIGN_CLEAR_OF_LAMP, (where + " stands %.1f m from Town/Lamps/%s") % (
                "Signs", sign["name"], near, lamp["name"])
        near = min(math.dist(at, p) for p in stops)
        assert near > PROP_CLEAR_OF_STOP, (where + " stands %.1f m from a stop") % ("Signs", sign["name"], near)
    kerbs_and_roads = [(name, box) for name, box in ground_rects if "/Road" in name or "/Kerb" in name]
    for lamp in town["Lamps"].get("children", []):
        at = ground(lamp)
        assert any(inside(at, box) for box in pavements), (where + " is not on a pavement") % ("Lamps", lamp["name"])
        for name, box in kerbs_and_roads:
            assert not inside(at, box), (where + " stands on %s") % ("Lamps", lamp["name"], name)
        near = min(math.dist(at, p) for p in stops)
        assert near > PROP_CLEAR_OF_STOP, (where + " stands %.1f m from a stop") % ("Lamps", lamp["name"], near)
        near = min(math.dist(at, g) for g in gates)
        assert near > PROP_CLEAR_OF_GATE, (where + " stands %.1f m from a gate") % ("Lamps", lamp["name"], near)
        arm = right_of(lamp.get("rotation", [0, 0, 0])[1])
        head = (at[0] + arm[0] * LAMP_ARM, at[1] + arm[1] * LAMP_ARM)
        near = min(seg_dist(head, a, b) for a, b in zip(line, line[1:]))
        assert near > BUS_HALF_CLEARANCE, (where + "'s head hangs %.1f m from the driving line") % (
            "Lamps", lamp["name"], near)


def seg_dist(p, a, b):
    ab = (b[0] - a[0], b[1] - a[1])
    l2 = ab[0] ** 2 + ab[1] ** 2
    t = 0 if l2 == 0 else max(0, min(1, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / l2))
    return math.dist(p, (a[0] + ab[0] * t, a[1] + ab[1] * t))


# ---------------------------------------------------------------- buses


# Brake light lenses unlit; BrakeLights shows the glow over them while the driver brakes.
BRAKE_LIGHT_OFF = (0.45, 0.04, 0.04)


def door_opening(sound=""):
    # Slides out from the side and back along it while the boarding camera shows the passengers.
    fields = {"openWhile": "../../BoardingCamera", "openSlide": [0.12, 0, -1.25], "seconds": 0.7}
    if sound:
        fields["sound"] = sound
    return {"type": "BusDoor", "fields": fields}


# The doors' leaves: from the body's sill (the step a passenger climbs) up to the roof's edge, and
# the gap a shut door leaves to the wheel arch beside it.
DOOR_WIDTH = 1.2
DOOR_STEP, DOOR_TOP = 0.3, 2.6
DOOR_HEIGHT = DOOR_TOP - DOOR_STEP
DOOR_Y = (DOOR_STEP + DOOR_TOP) / 2
WHEEL_RADIUS = 0.5
ARCH_GAP = 0.15


def door_places(half, front_axle, rear_axle):
    """Where a bus's doors stand along it when shut: the front one ahead of the front wheels, just
    behind the windscreen, and the rear one between the axles just ahead of the rear wheels. A
    door over a wheel would slide open through it."""
    front = half - ARCH_GAP - DOOR_WIDTH / 2
    rear = rear_axle + WHEEL_RADIUS + ARCH_GAP + DOOR_WIDTH / 2
    assert front - DOOR_WIDTH / 2 >= front_axle + WHEEL_RADIUS + ARCH_GAP, \
        "a bus %.1f m long has no room for its front door ahead of the front wheels" % (2 * half)
    assert rear + DOOR_WIDTH / 2 + ARCH_GAP <= front_axle - WHEEL_RADIUS
    return front, rear


def bus(spec):
    L, H = spec["length"], spec["height"]
    half = L / 2
    # The controller's own axles (its defaults), which every bus keeps: a longer wheelbase tracks the
    # driving line less closely out of a corner.
    front_axle, rear_axle, second_rear = 3.5, -3.0, -4.4
    front_door_z, rear_door_z = door_places(half, front_axle, rear_axle)
    seats_from = half - 2.5
    body, stripe = spec["body"], spec["stripe"]
    glass = (0.2, 0.3, 0.4, 0.55)
    black = (0.08, 0.08, 0.09)
    wheel_y = 0.2
    axles = [("F", front_axle), ("R", rear_axle)] + ([("R2", second_rear)] if spec["wheels"] == 6 else [])
    wheels = []
    for tag, z in axles:
        for side, name in ((-1, "L"), (1, "R")):
            # Turned by the physics vehicle's wheel of the same number (front axle first, left first).
            wheels.append(obj("Wheel%s%s" % (tag, name), position=(side * 1.05, wheel_y, z), rotation=(0, 0, 90),
                              scale=(1.0, 0.32, 1.0), components=[
                                  mesh("cylinder", black),
                                  {"type": "VehicleWheel", "fields": {"wheel": len(wheels), "radius": WHEEL_RADIUS}}]))
    decks = [(1.3, H - 0.5)] if H < 4 else [(1.3, 2.1), (2.75, H - 0.4)]
    windows = []
    for n, (y0, y1) in enumerate(decks):
        y = (y0 + y1) / 2
        hgt = y1 - y0
        for side, name in ((-1, "Left"), (1, "Right")):
            windows.append(obj("Side%s%d" % (name, n + 1), position=(side * 1.21, y, -0.4), scale=(0.04, hgt, L - 3.2),
                               components=[mesh("box", glass)]))
    windows.append(obj("Windscreen", position=(0, (1.2 + min(H - 0.3, 2.9)) / 2, half + 0.01),
                       scale=(2.2, min(H - 0.3, 2.9) - 1.2, 0.04), components=[mesh("box", glass)]))
    windows.append(obj("RearWindow", position=(0, H - 1.1, -half - 0.01), scale=(2.0, 0.9, 0.04),
                       components=[mesh("box", glass)]))
    seated = []
    for n in range(6):
        z = seats_from - 2.5 - n * 1.3
        x = -0.6 if n % 2 else 0.6
        seated.append(obj("Rider%d" % (n + 1), position=(x, 1.55, z), scale=(0.45, 0.7, 0.4),
                          components=[mesh("capsule", [(0.2, 0.35, 0.75), (0.75, 0.25, 0.3), (0.3, 0.6, 0.35)][n % 3])]))
    lights = [
        obj("HeadlightLeft", position=(-0.85, 0.75, half + 0.02), scale=(0.35, 0.2, 0.04),
            components=[mesh("box", (1, 1, 0.85), (0.9, 0.9, 0.7))]),
        obj("HeadlightRight", position=(0.85, 0.75, half + 0.02), scale=(0.35, 0.2, 0.04),
            components=[mesh("box", (1, 1, 0.85), (0.9, 0.9, 0.7))]),
        obj("BrakeLights", children=[
            obj("Left", position=(-0.95, 0.8, -half - 0.02), scale=(0.25, 0.3, 0.04),
                components=[mesh("box", BRAKE_LIGHT_OFF)]),
            obj("Right", position=(0.95, 0.8, -half - 0.02), scale=(0.25, 0.3, 0.04),
                components=[mesh("box", BRAKE_LIGHT_OFF)]),
            obj("Glow", active=False, children=[
                obj("Glow%s" % name, position=(x, 0.8, -half - 0.025), scale=(0.27, 0.32, 0.04),
                    components=[mesh("box", (1, 0.15, 0.1), (1, 0.1, 0.05))])
                for x, name in ((-0.95, "Left"), (0.95, "Right"))])],
            components=[{"type": "BrakeLights", "fields": {"glow": "./Glow"}}]),
    ]
    # Out on the pavement ahead of the door, looking back at it over the waiting passengers.
    cam_at = (9.0, 4.2, front_door_z + 9)
    look = (3.2, 0.9, front_door_z - 1)
    d = [look[k] - cam_at[k] for k in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    arrow_y = H + 1.3
    children = [
        # Child 0 is what the driving buttons switch while a control is held.
        obj("Exhaust", active=False, position=(0.8, 0.4, -half - 0.1), scale=(0.5, 0.5, 0.5),
            components=[mesh("sphere", (0.55, 0.55, 0.55, 0.6))]),
        obj("Arrow", position=(0, arrow_y, 2), components=[mesh("arrow", (0.2, 0.9, 0.3), (0.05, 0.4, 0.1), model=True)]),
        # A kite on the roof that rises above 5 mph (its animator's "Rise", set by Paraglider from CarMotor).
        # Its canopy stands 3 m over the roof while "Rise" runs (the parent's scale undone).
        obj("Paraglider", position=(0, H + 0.9, -half * 0.5), scale=(3, 0.15, 1.4),
            components=[mesh("wedge", (0.9, 0.2, 0.25)),
                        {"type": "Animator", "fields": {"state": "Folded", "transitions": ["Folded -> Rise if Rise", "Rise -> Folded if !Rise"]}},
                        {"type": "CarMotor"}, {"type": "Paraglider", "fields": {"paraglider": "."}},
                        {"type": "ShownInState", "fields": {"state": "Rise", "target": "./Canopy"}}],
            children=[obj("Canopy", active=False, position=(0, 3 / 0.15, 0), scale=(1.2, 0.25 / 0.15, 1.1),
                          components=[mesh("wedge", (0.95, 0.3, 0.2))])]),
        # Where the boarding passengers walk to: the front door's step.
        obj("Door", position=(1.4, 0, front_door_z)),
        obj("Seated", active=False, children=seated),
        obj("Body", children=[
            obj("Lower", position=(0, 0.8, 0), scale=(2.4, 1.0, L), components=[mesh("box", body)]),
            obj("Upper", position=(0, (1.3 + H - 0.1) / 2, 0), scale=(2.38, H - 1.4, L - 0.05), components=[mesh("box", stripe)]),
            obj("Roof", position=(0, H - 0.05, 0), scale=(2.3, 0.1, L - 0.4), components=[mesh("box", body)]),
        ]),
        obj("Windows", children=windows),
        obj("Doors", children=[
            obj("FrontDoor", position=(1.22, DOOR_Y, front_door_z), scale=(0.06, DOOR_HEIGHT, DOOR_WIDTH),
                components=[mesh("box", glass), door_opening(sound="door")]),
            obj("RearDoor", position=(1.22, DOOR_Y, rear_door_z), scale=(0.06, DOOR_HEIGHT, DOOR_WIDTH),
                components=[mesh("box", glass), door_opening()])]),
        obj("Bumpers", children=[
            obj("Front", position=(0, 0.4, half + 0.1), scale=(2.45, 0.35, 0.2), components=[mesh("box", black)]),
            obj("Rear", position=(0, 0.4, -half - 0.1), scale=(2.45, 0.35, 0.2), components=[mesh("box", black)])]),
        obj("Lights", children=lights),
        obj("Wheels", children=wheels),
        obj("BoardingCamera", active=False, position=cam_at, rotation=(pitch, yaw, 0),
            components=[{"type": "Camera", "fields": {"fieldOfView": 55, "depth": 1}}]),
    ]
    controller = {"maxSpeed": spec["top"], "engineTorque": spec["torque"]}
    if spec["wheels"] == 6:
        controller["wheelCount"] = 6
    return obj(spec["name"], active=False, layer=8, tag="Player", components=[
        {"type": "VehicleController", "fields": controller},
        box_collider((2.5, H, L), (0, H / 2, 0)),
        {"type": "Rigidbody", "fields": {"mass": spec["mass"]}},
        {"type": "pBusProperties", "fields": {"_arrow": "./Arrow", "lookAtPoint": "./Door", "vehicleController": ".",
                                              "sitiedPassangers": "./Seated", "busCamera": "./BoardingCamera"}},
        mesh("bus_underframe", (0.12, 0.12, 0.13), model=True),
        {"type": "EngineSound", "fields": {"topSpeed": spec["top"]}},
        {"type": "TyreSound"},
    ], children=children)


# ---------------------------------------------------------------- showrooms

# What a showroom shows of a bus: the parts a player sees, without its behaviours.
SHOWN_PARTS = ("Body", "Windows", "Doors", "Bumpers", "Lights", "Wheels")
SHOWROOM_STAGE = (0, 0, -400)


def drawn(o):
    """A copy of an object and its shown children that carries only their meshes."""
    meshes = [c for c in o.get("components", []) if c["type"] == "MeshRenderer"]
    kids = [drawn(c) for c in o.get("children", []) if c.get("active", True)]
    return obj(o["name"], position=o.get("position"), rotation=o.get("rotation"), scale=o.get("scale"),
               components=meshes, children=kids)


def showroom_model(spec):
    """The bus as a showroom's card shows it on the stage: the same parts as the bus that is driven."""
    b = bus(spec)
    parts = [drawn(c) for c in b["children"] if c["name"] in SHOWN_PARTS]
    frame = [c for c in b["components"] if c["type"] == "MeshRenderer"]
    return obj("Model", position=SHOWROOM_STAGE, components=frame, children=parts)


# ---------------------------------------------------------------- writing


def dump(value, indent):
    """JSON with short objects on one line and long ones spread over lines, so the file reads and diffs well."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= 150 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dump(v, indent + 1) for v in value) + "\n" + " " * indent + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()) + \
        "\n" + " " * indent + "}"


CONTENT = os.path.normpath(os.path.join(HERE, ".."))
REPO = os.path.normpath(os.path.join(CONTENT, ".."))
BUSES_FILE = os.path.join(CONTENT, "vehicles", "buses.scene.json")


def level_file(n):
    return os.path.join(HERE, "level%02d.scene.json" % n)


def showroom_file(n):
    return os.path.join(CONTENT, "vehicles", "showroom", "bus%d.scene.json" % n)


# The pieces every level places many times; each level's file carries them, as a file's templates
# serve only its own objects.
LEVEL_TEMPLATES = {
    "Checkpoint": {
        "name": "Checkpoint",
        "tag": "Checkpoint",
        "components": [
            {
                "type": "MeshRenderer",
                "fields": {
                    "model": "checkpoint_gate",
                    "color": [
                        0.2,
                        0.85,
                        0.35
                    ],
                    "emissive": [
                        0.05,
                        0.35,
                        0.1
                    ]
                }
            },
            {
                "type": "BoxCollider",
                "fields": {
                    "isTrigger": True,
                    "size": [
                        8,
                        4,
                        1
                    ]
                }
            }
        ]
    },
    "Finish": {
        "name": "Finish",
        "tag": "finish",
        "components": [
            {
                "type": "MeshRenderer",
                "fields": {
                    "model": "finish_arch",
                    "color": [
                        1.0,
                        0.76,
                        0.1
                    ],
                    "emissive": [
                        0.3,
                        0.2,
                        0.0
                    ]
                }
            },
            {
                "type": "BoxCollider",
                "fields": {
                    "isTrigger": True,
                    "size": [
                        10,
                        5,
                        1
                    ]
                }
            }
        ]
    },
    "Coin": {
        "name": "Coin",
        "layer": 13,
        "components": [
            {
                "type": "MeshRenderer",
                "fields": {
                    "model": "coin",
                    "color": [
                        1.0,
                        0.78,
                        0.12
                    ],
                    "emissive": [
                        0.35,
                        0.25,
                        0.0
                    ]
                }
            },
            {
                "type": "BoxCollider",
                "fields": {
                    "isTrigger": True,
                    "size": [
                        1,
                        1,
                        1
                    ]
                }
            },
            {
                "type": "Spin",
                "fields": {
                    "degreesPerSecond": 150
                }
            }
        ]
    }
}


def generated_files():
    """Every file this writes, by path, with its text."""
    files = {}
    for n, plan in enumerate(LEVELS, 1):
        level = LevelBuilder(plan).build()
        check_line(plan, level)
        check_props(plan, level)
        files[level_file(n)] = {"templates": LEVEL_TEMPLATES, "objects": [level]}
    files[BUSES_FILE] = {"objects": [bus(b) for b in BUSES]}
    for n, spec in enumerate(BUSES):
        files[showroom_file(n)] = {"objects": [showroom_model(spec)]}
    return {path: dump(value, 0) + "\n" for path, value in files.items()}


def relative(path, start):
    return os.path.relpath(path, start).replace(os.sep, "/")


def expected_includes(scene, cards):
    """The includes a hand-made scene gives for the files this writes: `cards` is the path of its
    showroom's cards, and the gameplay scene (cards "Garage") takes the levels and buses too."""
    folder = os.path.dirname(scene)
    out = []
    if cards == "Garage":
        out += [{"file": relative(level_file(n), folder), "parent": "Levels"} for n in range(1, len(LEVELS) + 1)]
        out.append({"file": relative(BUSES_FILE, folder), "parent": "Vehicles"})
    out += [{"file": relative(showroom_file(n), folder), "parent": "%s/Car%d" % (cards, n)} for n in range(len(BUSES))]
    return out


def find_object(objects, path):
    first, _, rest = path.partition("/")
    for o in objects:
        if o.get("name") == first:
            return o if not rest else find_object(o.get("children", []), rest)
    return None


def hand_made_problems(scene, cards):
    """What a hand-made scene lacks to take the files this writes, each with its fix."""
    name = relative(scene, REPO)
    with open(scene) as f:
        data = json.load(f)
    problems = []
    wanted = expected_includes(scene, cards)
    given = data.get("includes", [])
    for k, include in enumerate(wanted):
        if include not in given:
            problems.append('%s: "includes" lacks %s (the files content/levels/make_levels.py writes, '
                            'in this order)' % (name, json.dumps(include)))
            break
    if not problems and [i for i in given if i in wanted] != wanted:
        problems.append('%s: "includes" names the generated files out of order; give them as %s'
                        % (name, json.dumps(wanted)))
    if cards == "Garage":
        manager = find_object(data["objects"], "GameManager")
        levels = ["Levels/%s" % p["name"] for p in LEVELS]
        for c in (manager or {}).get("components", []):
            if c["type"] == "GameManager" and c.get("fields", {}).get("levels") != levels:
                problems.append("%s: GameManager [GameManager.levels] should be %s, the levels of the plans in "
                                "play order" % (name, json.dumps(levels)))
    return problems


def first_difference(old, new):
    """The first line where `old` differs from `new`, as a message."""
    a, b = old.split("\n"), new.split("\n")
    for n, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            return "line %d is\n    %s\n  where the generator writes\n    %s" % (n, x[:160], y[:160])
    return "it has %d lines where the generator writes %d" % (len(a), len(b))


def main():
    check = "--check" in sys.argv
    problems = []
    files = generated_files()
    for path, text in files.items():
        name = relative(path, REPO)
        old = None
        if os.path.exists(path):
            with open(path) as f:
                old = f.read()
        if old == text:
            continue
        if check:
            problems.append("%s is not what content/levels/make_levels.py writes: %s" %
                            (name, "it is missing" if old is None else first_difference(old, text)))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    for path in sorted(glob.glob(os.path.join(HERE, "level*.scene.json"))):
        if path not in files:
            problems.append("%s has no plan any more: remove it, or give it its plan back" % relative(path, REPO))
    problems += hand_made_problems(SCENE, "Garage") + hand_made_problems(MENU, "Canvas/Vehicles/Cars")
    for line in problems[:1] if check else problems:
        print(line)
    if check and problems:
        print("(the generated files are made by the script: change its plans or rules and run it)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
