"""The six buses the showrooms offer, and the bus object the game drives."""
import math

from rules import *  # noqa: F401,F403
from pieces import *  # noqa: F401,F403
from geometry import *  # noqa: F401,F403

# The six buses: the showroom's vehicles, in its order, dearer ones stronger. Length, height,
# wheels, mass (kg), engine torque per driven wheel (N m; a 6-wheeler drives four wheels), top speed
# (km/h), tyre grip (the controller's frictionSlip), the body colours, and what the menu's card
# calls it and how long it takes from standing to 40 km/h on flat ground (s, as measured by
# tests/tools/drive/bus_figures_test.cpp; the menu's SpecN cards say the same, by hand).
BUSES = [
    dict(name="Bus0", title="City Bus", length=11, height=3.2, wheels=4, mass=8000, torque=3000, top=60, grip=1.6,
         to40=7.5, body=(0.95, 0.55, 0.1), stripe=(0.95, 0.95, 0.95)),
    dict(name="Bus1", title="School Bus", length=12, height=3.2, wheels=4, mass=8500, torque=3470, top=66, grip=1.7,
         to40=6.9, body=(1.0, 0.8, 0.05), stripe=(0.1, 0.1, 0.1)),
    dict(name="Bus2", title="Coach", length=13, height=3.4, wheels=6, mass=9500, torque=2160, top=72, grip=1.8,
         to40=6.2, body=(0.2, 0.4, 0.8), stripe=(0.9, 0.9, 0.95)),
    dict(name="Bus3", title="Double Decker", length=11, height=4.3, wheels=4, mass=10500, torque=5300, top=78,
         grip=1.9, to40=5.6, body=(0.8, 0.1, 0.1), stripe=(0.95, 0.9, 0.7)),
    dict(name="Bus4", title="Articulated Bus", length=12, height=3.2, wheels=4, mass=11500, torque=6500, top=84,
         grip=2.0, to40=5.0, body=(0.15, 0.6, 0.3), stripe=(0.95, 0.95, 0.95)),
    dict(name="Bus5", title="Luxury Coach", length=13, height=3.5, wheels=6, mass=12500, torque=4400, top=90,
         grip=2.2, to40=4.0, body=(0.12, 0.12, 0.14), stripe=(0.85, 0.7, 0.3)),
]


# Brake light lenses unlit; BrakeLights shows the glow over them while the driver brakes.
BRAKE_LIGHT_OFF = (0.45, 0.04, 0.04)
# Reversing light lenses unlit; ReversingLights shows the white glow over them while reversing.
REVERSING_LIGHT_OFF = (0.55, 0.55, 0.52)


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


# The kite a bus flies while it drives: folded on the roof, it rises on its line to stand KITE_RISE
# metres over the pack, a diamond KITE_SIDE metres a side, small enough to leave the road ahead in view.
KITE_PACK = 0.5
KITE_RISE = 2.5
KITE_SIDE = 0.7
KITE_LINE = 0.03


def paraglider(roof, z):
    """The kite's pack on the roof and, as its child `Canopy`, the sail on its line (the sail's child,
    so it shows and folds with it). Scales multiply axis by axis down the hierarchy, whatever the
    turns between, so the pack is scaled alike on every axis and the sail alike across its face: the
    sail's diamond and the line turned back upright under it then keep the sizes given here."""
    to_pack = 1 / KITE_PACK
    sail = KITE_SIDE * to_pack                # the sail's face, in the pack's units
    thin = 0.04 * to_pack                     # its thickness
    half_diagonal = KITE_SIDE * math.sqrt(0.5)
    line = KITE_RISE - half_diagonal - KITE_PACK / 2
    below = half_diagonal + line / 2          # the line's middle under the sail's centre, in metres
    # The line hangs straight down in the world; the sail is turned 45 degrees about its axis, so in
    # the sail's own frame "down" is turned back by as much. One sail unit is KITE_SIDE metres across
    # its face and 0.04 m through it.
    turn = math.radians(-45)
    down = (below * math.sin(turn) / KITE_SIDE, -below * math.cos(turn) / KITE_SIDE)
    return obj("Paraglider", position=(0, roof + KITE_PACK / 2, z), scale=(KITE_PACK, KITE_PACK, KITE_PACK),
               components=[mesh("wedge", (0.9, 0.2, 0.25)),
                           {"type": "Animator", "fields": {"state": "Folded", "transitions": ["Folded -> Rise if Rise", "Rise -> Folded if !Rise"]}},
                           {"type": "CarMotor"}, {"type": "Paraglider", "fields": {"paraglider": "."}},
                           {"type": "ShownInState", "fields": {"state": "Rise", "target": "./Canopy"}}],
               children=[obj("Canopy", active=False, position=(0, KITE_RISE * to_pack, 0), rotation=(0, 0, 45),
                             scale=(sail, sail, thin), components=[mesh("box", (1.0, 0.3, 0.2), (0.3, 0.06, 0.04))],
                             children=[obj("Line", position=(down[0], down[1], 0), rotation=(0, 0, -45),
                                           scale=(KITE_LINE / KITE_SIDE, line / KITE_SIDE, KITE_LINE / 0.04),
                                           components=[mesh("cylinder", (0.15, 0.15, 0.15))])])])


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
    # Six riders from behind the driver to the last row, which stays a metre inside the rear wall:
    # on the shortest bus the rows close up rather than push the last rider out through the back.
    row = min(1.3, (seats_from - 2.5 - (-half + 1.0)) / 5)
    for n in range(6):
        z = seats_from - 2.5 - n * row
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
        obj("ReversingLights", children=[
            obj("Left", position=(-0.55, 0.8, -half - 0.02), scale=(0.2, 0.22, 0.04),
                components=[mesh("box", REVERSING_LIGHT_OFF)]),
            obj("Right", position=(0.55, 0.8, -half - 0.02), scale=(0.2, 0.22, 0.04),
                components=[mesh("box", REVERSING_LIGHT_OFF)]),
            obj("Glow", active=False, children=[
                obj("Glow%s" % name, position=(x, 0.8, -half - 0.025), scale=(0.22, 0.24, 0.04),
                    components=[mesh("box", (1, 1, 0.95), (1, 1, 0.9))])
                for x, name in ((-0.55, "Left"), (0.55, "Right"))])],
            components=[{"type": "ReversingLights", "fields": {"glow": "./Glow"}}]),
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
        obj("Arrow", position=(0, arrow_y, 2), components=[unshadowed(mesh("arrow", (0.2, 0.9, 0.3), (0.05, 0.4, 0.1), model=True))]),
        # A kite on the roof that rises above 5 mph (its animator's "Rise", set by Paraglider from CarMotor).
        paraglider(H, -half * 0.5),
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
    controller = {"maxSpeed": spec["top"], "engineTorque": spec["torque"], "frictionSlip": spec["grip"]}
    if spec["wheels"] == 6:
        controller["wheelCount"] = 6
        # Its rear axles stand farther back: a wider lock takes the same corners. That lock narrows
        # sooner with speed, though: the second rear axle scrubs sideways whenever the bus turns,
        # and each swing of a wide lock at town speed cost it most of its way.
        controller["maxSteerAngle"] = 45
        controller["highSpeed"] = 65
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
