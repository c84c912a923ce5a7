"""The measures every level is built to: layers the game gives meaning to, the road's cross-section
and where the finish stands. A plan (content/levels/plans/) says what differs from level to level."""

PICKUP_LAYER = 11
COIN_LAYER = 13

KERB_WIDTH = 0.3
KERB_HEIGHT = 0.18
PAVEMENT_WIDTH = 3.5
PAVEMENT_HEIGHT = 0.15
SETBACK = 1.5           # from the pavement's back edge to the buildings
# The road's surface stands just above the ground the window draws at y = 0, so the two never flicker.
ROAD_TOP = 0.04
# The driving line's rounding of a corner: wider than any bus turns at full lock (its wheelbase,
# 6.5 m to the rear axle or 7.2 m to the middle of a six-wheeler's two, over tan 35 degrees: 9.3
# and 10.3 m), so every corner can be driven on the line; plans.py keeps corners apart so no two
# arcs make a tighter bend.
CORNER_RADIUS = 12.0
GATE_AFTER_CORNER = 16.0

# The finish stands this far before the road's end; the driving line ends LINE_PAST_FINISH past it.
FINISH_BEFORE_END = 45
LINE_PAST_FINISH = 15
