"""Reading the level plans: content/levels/plans/levelNN.json, one level each, played in the order
of their file names. README.md beside this file says what each field means. A plan with a mistake
is refused with its file, the line of the field and what is wrong, before anything is written."""
import difflib
import json
import math
import os

from rules import CORNER_RADIUS, GATE_AFTER_CORNER


# Both rounded ends of a stretch between corners, and its gate past the first, fit on it.
MIN_STRETCH_BETWEEN_CORNERS = 2 * CORNER_RADIUS + GATE_AFTER_CORNER + 20


class PlanError(Exception):
    pass


def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def _positive(v):
    return _number(v) and v > 0


def _count(v):
    return isinstance(v, int) and not isinstance(v, bool) and v >= 0


def _point(v):
    return isinstance(v, list) and len(v) == 2 and all(_number(c) for c in v)


# A title longer than this would not fit the name board at the start, nor the HUD's line.
TITLE_MAX = 24

# Each field: whether a value is of the right kind, and what it should be, for the message.
FIELDS = {
    "name": (lambda v: isinstance(v, str) and v != "" and "/" not in v,
             "the level object's name, without \"/\" (Levels/NAME in the scene)"),
    "seed": (lambda v: isinstance(v, int) and not isinstance(v, bool), "an integer"),
    "time": (_positive, "the time limit in seconds, above 0"),
    "width": (_positive, "the road's width in metres, above 0"),
    "cruise": (_positive, "the driving line's speed in km/h, above 0"),
    "coins": (_count, "a count of coins, 0 or more"),
    "nodes": (lambda v: isinstance(v, list) and len(v) >= 2 and all(_point(p) for p in v),
              "a list of at least two points [x, z]"),
    "gates": (lambda v: isinstance(v, list) and all(_positive(g) or isinstance(g, str) for g in v),
              "a list of distances along the road or \"corner N\""),
    "pickups": (lambda v: isinstance(v, list) and all(
        isinstance(p, list) and len(p) == 2 and _positive(p[0]) and _count(p[1]) for p in v),
        "a list of [distance, passengers]"),
    "bridge": (lambda v: isinstance(v, bool), "true or false"),
    "bridge_from": (lambda v: _number(v) and v >= 0,
                    "metres of the last stretch on land before its bridge begins, 0 or more"),
    "title": (lambda v: isinstance(v, str) and v.strip() != "" and v == v.strip() and len(v) <= TITLE_MAX
              and v.isprintable(),
              "the level's name as the player reads it (its first sign and the HUD), 1 to %d printable "
              "characters without spaces at its ends" % TITLE_MAX),
}


# Fields a plan may leave out, with the value it then has.
OPTIONAL = {"bridge_from": 0}


def _line_of(text, key):
    at = text.find('"%s"' % key)
    return 1 if at < 0 else text.count("\n", 0, at) + 1


def read_plan(path, shown):
    with open(path) as f:
        text = f.read()
    try:
        plan = json.loads(text)
    except json.JSONDecodeError as e:
        raise PlanError("%s:%d: bad JSON at column %d: %s" % (shown, e.lineno, e.colno, e.msg))
    if not isinstance(plan, dict):
        raise PlanError("%s:1: a plan is an object of the fields %s" % (shown, ", ".join(FIELDS)))
    for key in plan:
        if key not in FIELDS:
            close = difflib.get_close_matches(key, FIELDS, n=1)
            raise PlanError('%s:%d: unknown field "%s"%s' % (
                shown, _line_of(text, key), key, ' (did you mean "%s"?)' % close[0] if close else ""))
    for key, value in OPTIONAL.items():
        plan.setdefault(key, value)
    for key, (fine, what) in FIELDS.items():
        if key not in plan:
            raise PlanError('%s:1: the plan has no "%s": %s' % (shown, key, what))
        if not fine(plan[key]):
            raise PlanError('%s:%d: "%s" should be %s, got %s' % (
                shown, _line_of(text, key), key, what, json.dumps(plan[key])))
    nodes = plan["nodes"]
    for k in range(1, len(nodes)):
        (x0, z0), (x1, z1) = nodes[k - 1], nodes[k]
        if (x0 == x1) == (z0 == z1):
            raise PlanError('%s:%d: "nodes": the stretch from %s to %s is not along X or Z; every corner of the '
                            'road is a right angle' % (shown, _line_of(text, "nodes"), nodes[k - 1], nodes[k]))
    last = math.dist(nodes[-2], nodes[-1])
    if plan["bridge_from"] and (not plan["bridge"] or plan["bridge_from"] > last - 60):
        raise PlanError('%s:%d: "bridge_from" is %g m into a last stretch of %g m; it needs "bridge": true and '
                        'at least 60 m of bridge after it' % (shown, _line_of(text, "bridge_from"),
                                                             plan["bridge_from"], last))
    corners = len(nodes) - 2
    for g in plan["gates"]:
        if isinstance(g, str):
            word, _, n = g.partition(" ")
            if word != "corner" or not n.isdigit() or not 1 <= int(n) <= corners:
                raise PlanError('%s:%d: "gates": "%s" should be "corner N", N from 1 to %d' % (
                    shown, _line_of(text, "gates"), g, corners))
    for k in range(1, len(nodes) - 1):
        # Two corners closer than their rounded arcs would make one bend tighter than the driving
        # line's radius, which the longest bus cannot follow inside the road.
        if math.dist(nodes[k - 1], nodes[k]) < MIN_STRETCH_BETWEEN_CORNERS and k > 1:
            raise PlanError('%s:%d: "nodes": the stretch from %s to %s is %g m; between two corners a stretch is at '
                            'least %g m, so every bend is as wide as the buses turn' % (
                                shown, _line_of(text, "nodes"), nodes[k - 1], nodes[k],
                                math.dist(nodes[k - 1], nodes[k]), MIN_STRETCH_BETWEEN_CORNERS))
    # The builders take points and stops as pairs.
    plan["nodes"] = [tuple(p) for p in nodes]
    plan["pickups"] = [tuple(p) for p in plan["pickups"]]
    return plan


def read_plans(folder, repo):
    """[(file stem, plan)] of every plan in `folder`, in play order; PlanError on the first mistake."""
    out, names = [], {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        path = os.path.join(folder, name)
        shown = os.path.relpath(path, repo).replace(os.sep, "/")
        plan = read_plan(path, shown)
        if plan["name"] in names:
            raise PlanError('%s:%d: "name": %s is the name of %s too' % (
                shown, 2, json.dumps(plan["name"]), names[plan["name"]]))
        names[plan["name"]] = shown
        out.append((name[:-len(".json")], plan))
    if not out:
        raise PlanError("%s holds no plan" % os.path.relpath(folder, repo))
    return out
