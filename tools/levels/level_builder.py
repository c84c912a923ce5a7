"""One level from its plan: streets, buildings, gates, coins, stops with their passengers, props
and guarded areas."""
import math
import random

from rules import *  # noqa: F401,F403
from pieces import *  # noqa: F401,F403
from geometry import *  # noqa: F401,F403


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
# The name board: this far along from the spawn (clear of the first lamps and the chevron board),
# its middle this high, this big (across the pavement, clear of the kerb and the buildings'
# setback), a street sign's off-white with a faint glow; its words are drawn dark on it.
NAME_BOARD_ALONG = 20.0
NAME_BOARD_HEIGHT = 2.9
NAME_BOARD_SIZE = (3.2, 1.1, 0.12)
NAME_BOARD_COLOUR = (0.93, 0.93, 0.88)
NAME_BOARD_GLOW = (0.08, 0.08, 0.07)
NAME_BOARD_POST = 0.16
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
        pieces = []
        for i, s in enumerate(segs):
            turn_in = turn_at(segs[i - 1]["h"], s["h"]) if i > 0 else None
            turn_out = turn_at(s["h"], segs[i + 1]["h"]) if i + 1 < len(segs) else None
            bridge = self.plan["bridge"] and i == len(segs) - 1
            land = self.plan["bridge_from"] if bridge else 0
            if land:
                # The last stretch runs on land out of the corner, so a bus is straight again before
                # the bridge begins: the street up to it, then the bridge as a piece of its own.
                f = forward(s["h"])
                split = (s["a"][0] + f[0] * land, s["a"][1] + f[1] * land)
                pieces.append(("Street%d" % (i + 1), dict(s, b=split, length=land), turn_in, None, False))
                pieces.append(("Bridge", dict(s, a=split, length=s["length"] - land), None, None, True))
            else:
                pieces.append(("Street%d" % (i + 1), s, turn_in, turn_out, bridge))
        for street_name, s, turn_in, turn_out, bridge in pieces:
            f, rt = forward(s["h"]), right_of(s["h"])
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
            out.append(obj(street_name, children=parts))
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
            "finishLine": "./Finish"}}, {"type": "LevelTitle", "fields": {"title": plan["title"]}}], children=[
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
                                  obj("Signs", children=self.signs() + self.name_board())]),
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

    def name_board(self):
        """The level's name on a board over the right-hand pavement just ahead of the spawn, facing
        the bus as it sets off: the first sign the player reads. Scenery only, no collider; after the
        other signs, so a level that had none keeps every object it had in its place."""
        p, h = self.road.at(NAME_BOARD_ALONG)
        rt = right_of(h)
        off = self.width / 2 + KERB_WIDTH + PAVEMENT_WIDTH / 2
        x, z = p[0] + rt[0] * off, p[1] + rt[1] * off
        # Turned about, its +Z face (where the name is drawn) looks back down the road at the bus.
        # The post hangs from the board, in the board's own (scaled) measures, so the board with
        # its words is one object and everything under it.
        bw, bh, bd = NAME_BOARD_SIZE
        post_length = NAME_BOARD_HEIGHT - bh / 2
        post = obj("Post", position=(0, (post_length / 2 - NAME_BOARD_HEIGHT) / bh, 0),
                   scale=(NAME_BOARD_POST / bw, post_length / bh, NAME_BOARD_POST / bd),
                   components=[mesh("cylinder", SIGN_POST)])
        return [obj("NameBoard", position=(x, NAME_BOARD_HEIGHT, z), rotation=(0, (h + 180) % 360, 0),
                    scale=NAME_BOARD_SIZE, components=[
                        mesh("box", NAME_BOARD_COLOUR, NAME_BOARD_GLOW),
                        {"type": "SignText", "fields": {"text": self.plan["title"]}}], children=[post])]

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
            # From the corner's square (or where the road leaves the land) to the road's end: once on
            # it, the bus stays on it.
            start = self.plan["bridge_from"] or -self.width / 2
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
