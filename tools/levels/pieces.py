"""Scene objects as the scene format writes them: an object, its mesh and collider, a plain box."""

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


def unshadowed(renderer):
    """A mesh that casts no shadow: a marker floating over what it marks would only blotch it."""
    renderer["fields"]["castShadows"] = False
    return renderer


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
