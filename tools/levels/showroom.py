"""What a showroom's card shows of a bus."""

from rules import *  # noqa: F401,F403
from pieces import *  # noqa: F401,F403
from geometry import *  # noqa: F401,F403
from buses import *  # noqa: F401,F403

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
