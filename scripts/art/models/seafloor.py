"""The sea floor's pieces, drawn many times per level, so each is one or two nodes and a few
hundred triangles: rock1..3, coral1..3, kelp, hulk1..2, parking_pad, finish_post, holding_ring,
lift_deck, lift_mast and brine_pool.

These are not vehicles: Blender z is up (the game's y), Blender -Y is the game's +z. Sizes are in
metres at the scale the level generator places them, origins as it expects (named per model).
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import artlib  # noqa: E402
from seafloor_parts import Part, noisy_rock, place  # noqa: E402

TAU = 2 * math.pi


def mat(name, color, culled=True, **kw):
    m = artlib.material(name, (*color, 1.0) if len(color) == 3 else color, **kw)
    m.use_backface_culling = culled
    return m


def fit_uv(part, faces, x0, x1, y0, y1):
    """UVs 0..1 across the rectangle x0..x1, y0..y1 for these faces (a deck's marking texture)."""
    for f in faces:
        for loop in f.loops:
            co = loop.vert.co
            loop[part.uv].uv = ((co.x - x0) / (x1 - x0), (co.y - y0) / (y1 - y0))
        part.own_uv.add(f)


def marked_deck(name, size, material, top):
    """A slab `size` (x, y, z) whose top face at height `top` shows its texture once, edge to edge."""
    deck = Part(name)
    faces = deck.box(size, material, location=(0, 0, top - size[2] / 2))
    deck.bm.normal_update()
    tops = [f for f in faces if f.normal.z > 0.9 and all(abs(v.co.z - top) < 1e-4 for v in f.verts)]
    fit_uv(deck, tops, -size[0] / 2, size[0] / 2, -size[1] / 2, size[1] / 2)
    return deck.finish()


def export(name):
    artlib.export(name + ".glb")
    artlib.reset()


# ---- rocks: about a unit sphere, cut flat at z = -0.55 (the generator buries the base) ----

ROCKS = [
    # (seed, squash, jag): a round boulder, a flat slab, a tall broken spire
    (11, (1.0, 0.95, 0.85), 0.3),
    (12, (1.25, 0.9, 0.6), 0.45),
    (13, (0.8, 0.85, 1.3), 0.5),
]


def rocks():
    for i, (seed, squash, jag) in enumerate(ROCKS):
        p = Part("Rock", uv_scale=0.7)
        noisy_rock(p, random.Random(seed), mat("Rock", (0.36, 0.38, 0.4), roughness=0.9), squash=squash, jag=jag)
        p.finish(smooth_angle=35)
        export("rock%d" % (i + 1))


# ---- coral: about 1 m across at scale 1, standing on z = 0 ----

def coral_branching(rnd):
    p = Part("Coral")
    body, tip = mat("Coral", (0.85, 0.35, 0.3)), mat("CoralTip", (0.98, 0.7, 0.55))

    def branch(base, direction, length, radius, depth):
        end = [base[k] + direction[k] * length for k in range(3)]
        mid = [(base[k] + end[k]) / 2 for k in range(3)]
        pitch = math.acos(max(-1.0, min(1.0, direction[2])))
        yaw = math.atan2(direction[1], direction[0])
        p.cylinder(radius, radius * 0.7, length, body if depth else tip, location=mid,
                   rotation=(0, pitch, yaw), segments=5, caps=depth == 0)
        if depth == 0:
            return
        for _ in range(2):
            a = rnd.uniform(0, TAU)
            d = [math.cos(a) * 0.5 + direction[0] * 0.6, math.sin(a) * 0.5 + direction[1] * 0.6, 0.8]
            n = math.sqrt(sum(c * c for c in d))
            branch(end, [c / n for c in d], length * 0.7, radius * 0.7, depth - 1)

    for k in range(3):
        a = TAU * k / 3 + rnd.uniform(-0.3, 0.3)
        d = [math.cos(a) * 0.35, math.sin(a) * 0.35, 0.94]
        branch((0, 0, 0), d, 0.45, 0.09, 2)
    return p


def coral_brain(rnd):
    p = Part("Coral", uv_scale=2.0)
    noisy_rock(p, rnd, mat("CoralBrain", (0.75, 0.62, 0.3), roughness=0.9), radius=0.55,
               squash=(1.1, 1.0, 0.75), jag=0.35, floor=-0.1, location=(0, 0, 0.05))
    return p


def coral_tubes(rnd):
    p = Part("Coral")
    body, tip = mat("CoralTube", (0.45, 0.3, 0.7)), mat("CoralTip", (0.98, 0.7, 0.55))
    for k in range(5):
        a = TAU * k / 5 + rnd.uniform(-0.4, 0.4)
        r = 0.0 if k == 0 else rnd.uniform(0.2, 0.35)
        h = rnd.uniform(0.5, 1.0) * (1.3 if k == 0 else 1.0)
        x, y = math.cos(a) * r, math.sin(a) * r
        p.cylinder(0.09, 0.13, h, body, location=(x, y, h / 2), rotation=(rnd.uniform(-0.15, 0.15), 0, 0),
                   segments=6, caps=False)
        p.cylinder(0.13, 0.1, 0.05, tip, location=(x, y, h), segments=6, caps=True)
    return p


def corals():
    for i, build in enumerate((coral_branching, coral_brain, coral_tubes)):
        build(random.Random(30 + i)).finish(smooth_angle=50)
        export("coral%d" % (i + 1))


# ---- kelp: one strand 5 m tall, its origin at its holdfast (the sway pivots there) ----

def kelp():
    rnd = random.Random(41)
    p = Part("Strand", uv_scale=1.0)
    # One material for stem and blades: one draw per strand, and a level has hundreds of them.
    blade = mat("Kelp", (0.22, 0.48, 0.16), culled=False)
    stipe = blade
    p.cylinder(0.07, 0.03, 5.0, stipe, location=(0, 0, 2.5), segments=5, caps=False)
    p.ball(0.2, stipe, location=(0, 0, 0.05), scale=(1, 1, 0.5), subdivisions=1)
    for k in range(12):
        z0 = 0.4 + k * 0.38
        a = k * 2.4 + rnd.uniform(-0.3, 0.3)
        length = rnd.uniform(1.0, 1.6) * (1.0 - k / 24)
        width = rnd.uniform(0.35, 0.5)
        # A blade: a strip of three quads leaving the stem, curving up, narrowing to a point.
        pts = []
        for s in range(4):
            t = s / 3
            out = t * length
            up = z0 + t * length * 0.6 + t * t * 0.25
            w = width * (1.0 - 0.75 * t)
            cx, cy = math.cos(a) * out, math.sin(a) * out
            nx, ny = -math.sin(a) * w / 2, math.cos(a) * w / 2
            pts.append(((cx - nx, cy - ny, up), (cx + nx, cy + ny, up)))
        vs = [(p.bm.verts.new(l), p.bm.verts.new(r)) for l, r in pts]
        for s in range(3):
            f = p.bm.faces.new((vs[s][0], vs[s][1], vs[s + 1][1], vs[s + 1][0]))
            f.material_index = p._mat(blade)
    p.finish()
    export("kelp")


# ---- sunken hulks: rusted cars round their physics box centre (2.0 x 3.8 x 1.2) ----

def hulk(seed, truck):
    rnd = random.Random(seed)
    rust = mat("Rust", (0.45, 0.24, 0.12), roughness=0.95)
    dark = mat("RustDark", (0.16, 0.1, 0.07), roughness=0.95)
    growth = mat("Growth", (0.3, 0.42, 0.3), roughness=1.0)
    p = Part("Hull")
    p.box((2.0, 3.7, 0.6), rust, location=(0, 0, -0.25), bevel=0.08)
    if truck:
        p.box((1.9, 1.4, 0.75), rust, location=(0, -0.9, 0.4), taper=(0.95, 0.85), bevel=0.05)
        p.box((1.9, 1.8, 0.2), dark, location=(0, 0.9, 0.15))
        for side in (1, -1):
            p.box((0.08, 1.8, 0.3), rust, location=(side * 0.95, 0.9, 0.3), rotation=(0, side * 0.2, 0))
    else:
        p.box((1.7, 2.0, 0.6), rust, location=(0, 0.2, 0.35), taper=(0.8, 0.7), bevel=0.05)
        p.box((1.2, 1.0, 0.05), dark, location=(0, 0.2, 0.68))  # the roof rusted through
    for side in (1, -1):
        for y in (-1.25, 1.25):
            p.cylinder(0.34, 0.34, 0.2, dark, location=(side * 0.95, y, -0.5), rotation=(0, math.pi / 2, 0),
                       segments=8)
    for k in range(9):
        p.ball(rnd.uniform(0.08, 0.18), growth, location=(rnd.uniform(-0.9, 0.9), rnd.uniform(-1.7, 1.7),
                                                           rnd.uniform(0.0, 0.3)), scale=(1, 1, 0.5))
    p.crumple(rnd, 0.07)
    p.finish(smooth_angle=30)


def hulks():
    hulk(51, False)
    export("hulk1")
    hulk(52, True)
    export("hulk2")


# ---- the parking pad: deck 5.0 x 6.5 m on the floor (z = 0), its frame 5.8 x 7.3 ----

def parking_pad():
    marked_deck("Deck", (5.0, 6.5, 0.08), mat("PadDeck", (0.9, 0.8, 0.3)), 0.08)
    frame = Part("Frame", uv_scale=1.0)
    hazard = mat("Hazard", (0.95, 0.75, 0.1))
    lamp = mat("PadLamp", (1.0, 0.85, 0.2), emission=(1.0, 0.8, 0.2, 4.0))
    for sx, sy, lx, ly in [(5.8, 0.4, 0, 3.45), (5.8, 0.4, 0, -3.45), (0.4, 6.5, 2.7, 0), (0.4, 6.5, -2.7, 0)]:
        frame.box((sx, sy, 0.1), hazard, location=(lx, ly, 0.05), taper=(1.0 - 0.2 / sx, 1.0 - 0.2 / sy))
    for sx in (1, -1):
        for sy in (1, -1):
            frame.cylinder(0.16, 0.12, 0.2, lamp, location=(sx * 2.7, sy * 3.45, 0.18), segments=6)
    frame.finish()
    export("parking_pad")


# ---- the finish post: 1 x 6 m round its centre, chequered bands and a lamp on top ----

def finish_post():
    p = Part("Post", uv_scale=1.0)
    white = mat("FinishWhite", (0.95, 0.95, 0.95))
    black = mat("FinishBlack", (0.08, 0.08, 0.08))
    lamp = mat("FinishLamp", (0.3, 1.0, 0.4), emission=(0.3, 1.0, 0.4, 5.0))
    p.box((1.2, 1.2, 0.4), black, location=(0, 0, -2.8), bevel=0.05)
    for k in range(7):
        p.box((0.8, 0.8, 0.7), white if k % 2 == 0 else black, location=(0, 0, -2.25 + k * 0.7))
    p.cylinder(0.3, 0.2, 0.4, lamp, location=(0, 0, 2.8), segments=8)
    p.finish()
    export("finish_post")


# ---- the holding ring: a glowing band of radius 32 m in open water, with struts every 60 degrees ----

def holding_ring():
    p = Part("Band")
    glow = mat("RingGlow", (1.0, 0.85, 0.2), emission=(1.0, 0.8, 0.15, 3.0))
    r, w, h = 32.0, 0.35, 0.22
    p.lathe([(r - w, -h), (r + w, -h), (r + w, h), (r - w, h)], glow, segments=48, closed=True)
    p.finish()
    q = Part("Frame")
    metal = mat("RingMetal", (0.2, 0.22, 0.25), metallic=0.8, roughness=0.4)
    for k in range(6):
        a = k * math.pi / 3
        q.box((1.6, 1.0, 1.0), metal, location=(math.cos(a) * r, math.sin(a) * r, -0.3), rotation=(0, 0, a),
              bevel=0.1)
    q.finish()
    export("holding_ring")


# ---- the lift: a 6 x 6 x 0.5 m conveyor deck round its centre, and its 4 m lattice mast ----

def lift_deck():
    marked_deck("Belt", (5.4, 6.0, 0.1), mat("Belt", (0.85, 0.75, 0.2)), 0.25)
    frame = Part("Frame")
    metal = mat("Metal", (0.5, 0.52, 0.55), metallic=0.9, roughness=0.4)
    hazard = mat("Hazard", (0.95, 0.75, 0.1))
    frame.box((6.0, 6.0, 0.4), metal, location=(0, 0, -0.05), bevel=0.04)
    for side in (1, -1):
        frame.box((0.3, 6.0, 0.16), hazard, location=(side * 2.85, 0, 0.23))
        frame.cylinder(0.2, 0.2, 5.4, metal, location=(0, side * 3.0, 0.05), rotation=(0, math.pi / 2, 0),
                       segments=8)
    frame.finish()
    export("lift_deck")


def lift_mast():
    p = Part("Mast")
    metal = mat("Metal", (0.5, 0.52, 0.55), metallic=0.9, roughness=0.4)
    hazard = mat("Hazard", (0.95, 0.75, 0.1))
    for sx in (1, -1):
        for sy in (1, -1):
            p.box((0.07, 0.07, 4.0), hazard, location=(sx * 0.16, sy * 0.16, 0))
    for k in range(5):
        z = -1.8 + k * 0.9
        p.box((0.38, 0.38, 0.05), metal, location=(0, 0, z))
    p.box((0.5, 0.5, 0.15), metal, location=(0, 0, 2.0))
    p.finish()
    export("lift_mast")


# ---- the brine pool: a unit square, scaled to each pool (surface and rim scaled apart) ----

def brine_pool():
    rnd = random.Random(61)
    s = Part("Surface", uv_scale=1.0)
    s.box((1.0, 1.0, 0.06), mat("Brine", (0.1, 0.55, 0.55, 0.7), alpha_blend=True, roughness=0.1),
          location=(0, 0, 0.07))
    s.finish()
    rim = Part("Rim", uv_scale=4.0)
    crust = mat("BrineRim", (0.75, 0.78, 0.7), roughness=0.9)
    rim.box((1.0, 1.0, 0.04), crust, location=(0, 0, 0.02))
    for k in range(28):
        t = k / 28
        side = int(t * 4)
        u = (t * 4 - side) - 0.5
        x, y = [(u, 0.46), (0.46, -u), (-u, -0.46), (-0.46, u)][side]
        rim.box((rnd.uniform(0.06, 0.12), rnd.uniform(0.06, 0.12), rnd.uniform(0.06, 0.12)), crust,
                location=(x, y, 0.05), rotation=(0, 0, rnd.uniform(0, 1.5)))
    rim.finish()
    export("brine_pool")


artlib.reset()
rocks()
corals()
kelp()
hulks()
parking_pad()
finish_post()
holding_ring()
lift_deck()
lift_mast()
brine_pool()
