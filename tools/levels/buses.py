"""The six buses the showrooms offer, and the bus object the game drives."""
import math

from rules import *  # noqa: F401,F403
from pieces import *  # noqa: F401,F403
from geometry import *  # noqa: F401,F403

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
