#!/usr/bin/env python3
"""Builds the gameplay scene's levels from the plans in content/levels/plans/ (README.md here says
what their fields mean), each level into a file of its own (content/levels/levelNN.scene.json, named
after its plan), the buses into content/vehicles/buses.scene.json and the showrooms' buses into
content/vehicles/showroom/busN.scene.json. The hand-made scenes (content/scenes/gameplay.scene.json,
menu.scene.json) include them; this only checks that they do.

    python3 tools/levels/make_levels.py           # write the files
    python3 tools/levels/make_levels.py --check   # exit 1, with the first difference, if they are not what this writes

The script is deterministic (its random numbers come from a fixed seed per level), so what it
writes only changes when a plan or a rule here does. By job: plans.py reads the plans, geometry.py
lays out the plane, pieces.py, level_builder.py, buses.py and showroom.py build the objects,
validation.py holds a built level to the props' rules (the driving line's are `busroute check`'s),
and this file writes and compares. docs/levels.md takes a new level from its plan to the game.
"""
import glob
import json
import os
import sys

from buses import BUSES, bus  # noqa: F401
from level_builder import LevelBuilder
from plans import PlanError, read_plans
from showroom import showroom_model
from validation import check_props

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(REPO, "content")
LEVELS_DIR = os.path.join(CONTENT, "levels")
PLANS_DIR = os.path.join(LEVELS_DIR, "plans")
SCENE = os.path.join(CONTENT, "scenes", "gameplay.scene.json")
MENU = os.path.join(CONTENT, "scenes", "menu.scene.json")
BUSES_FILE = os.path.join(CONTENT, "vehicles", "buses.scene.json")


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


def level_file(stem):
    return os.path.join(LEVELS_DIR, stem + ".scene.json")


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


def generated_files(plans):
    """Every file this writes, by path, with its text."""
    files = {}
    for stem, plan in plans:
        level = LevelBuilder(plan).build()
        check_props(plan, level)
        files[level_file(stem)] = {"templates": LEVEL_TEMPLATES, "objects": [level]}
    files[BUSES_FILE] = {"objects": [bus(b) for b in BUSES]}
    for n, spec in enumerate(BUSES):
        files[showroom_file(n)] = {"objects": [showroom_model(spec)]}
    return {path: dump(value, 0) + "\n" for path, value in files.items()}


def relative(path, start):
    return os.path.relpath(path, start).replace(os.sep, "/")


def expected_includes(scene, cards, plans):
    """The includes a hand-made scene gives for the files this writes: `cards` is the path of its
    showroom's cards, and the gameplay scene (cards "Garage") takes the levels and buses too."""
    folder = os.path.dirname(scene)
    out = []
    if cards == "Garage":
        out += [{"file": relative(level_file(stem), folder), "parent": "Levels"} for stem, _ in plans]
        out.append({"file": relative(BUSES_FILE, folder), "parent": "Vehicles"})
    out += [{"file": relative(showroom_file(n), folder), "parent": "%s/Car%d" % (cards, n)} for n in range(len(BUSES))]
    return out


def find_object(objects, path):
    first, _, rest = path.partition("/")
    for o in objects:
        if o.get("name") == first:
            return o if not rest else find_object(o.get("children", []), rest)
    return None


def hand_made_problems(scene, cards, plans):
    """What a hand-made scene lacks to take the files this writes, each with its fix."""
    name = relative(scene, REPO)
    with open(scene) as f:
        data = json.load(f)
    problems = []
    wanted = expected_includes(scene, cards, plans)
    given = data.get("includes", [])
    for k, include in enumerate(wanted):
        if include not in given:
            problems.append('%s: "includes" lacks %s (the files tools/levels/make_levels.py writes, '
                            'in this order)' % (name, json.dumps(include)))
            break
    if not problems and [i for i in given if i in wanted] != wanted:
        problems.append('%s: "includes" names the generated files out of order; give them as %s'
                        % (name, json.dumps(wanted)))
    if cards == "Garage":
        manager = find_object(data["objects"], "GameManager")
        levels = ["Levels/%s" % p["name"] for _, p in plans]
        for c in (manager or {}).get("components", []):
            if c["type"] == "GameManager" and c.get("fields", {}).get("levels") != levels:
                problems.append("%s: GameManager [GameManager.levels] should be %s, the levels of the plans in "
                                "play order" % (name, json.dumps(levels)))
        # The camera fades every level's thin props (trees, lamps, signs) that stand between it and
        # the bus; a level missing from its groups would have them block the view.
        groups = ["Levels/%s/Town/%s" % (p["name"], kind) for _, p in plans for kind in FADED_PROPS]
        for path, c in components_of(data["objects"], "ThinPropFader"):
            given = c.get("fields", {}).get("groups", [])
            missing = [g for g in groups if g not in given]
            if missing:
                problems.append("%s: %s [ThinPropFader.groups] lacks %s; give the groups as %s" % (
                    name, path, json.dumps(missing[0]), json.dumps(groups)))
    return problems


FADED_PROPS = ("Trees", "Lamps", "Signs")


def components_of(objects, kind, parent=""):
    """(path, component) of every component of type `kind` in a scene's objects."""
    for o in objects:
        path = parent + o.get("name", "")
        for c in o.get("components", []):
            if c.get("type") == kind:
                yield path, c
        yield from components_of(o.get("children", []), kind, path + "/")


def first_difference(old, new):
    """The first line where `old` differs from `new`, as a message."""
    a, b = old.split("\n"), new.split("\n")
    for n, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            return "line %d is\n    %s\n  where the generator writes\n    %s" % (n, x[:160], y[:160])
    return "it has %d lines where the generator writes %d" % (len(a), len(b))


def main():
    check = "--check" in sys.argv
    try:
        plans = read_plans(PLANS_DIR, REPO)
    except PlanError as e:
        print(e)
        return 1
    problems = []
    files = generated_files(plans)
    for path, text in files.items():
        name = relative(path, REPO)
        old = None
        if os.path.exists(path):
            with open(path) as f:
                old = f.read()
        if old == text:
            continue
        if check:
            problems.append("%s is not what tools/levels/make_levels.py writes: %s" %
                            (name, "it is missing" if old is None else first_difference(old, text)))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    for path in sorted(glob.glob(os.path.join(LEVELS_DIR, "level*.scene.json"))):
        if path not in files:
            problems.append("%s has no plan any more: remove it, or give it its plan back" % relative(path, REPO))
    problems += hand_made_problems(SCENE, "Garage", plans) + hand_made_problems(MENU, "Canvas/Vehicles/Cars", plans)
    for line in problems[:1] if check else problems:
        print(line)
    if check and problems:
        print("(the generated files are made by the script: change its plans or rules and run it)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
