"""The rules a built level is held to before it is written: props stand clear of the road, the stops
and each other. The driving line's rules are held by `busroute check` alone
(src/tools/drive/driving_line_check.*), which every level meets on its way into the game."""
import math

from rules import *  # noqa: F401,F403
from pieces import *  # noqa: F401,F403
from geometry import *  # noqa: F401,F403
from level_builder import *  # noqa: F401,F403  (the props' measures)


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
