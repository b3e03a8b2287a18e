"""The cars: three enemy designs (one per toughness tier) and three civilian traffic cars, each
with a burnt wreck. Writes enemy_car1..3.glb, traffic_car1..3.glb and their *_wreck.glb.

Every car is modelled round its physics box centre (the node origin), nose towards -Y, right side
towards -X. Root nodes: "Body" (hull, lights, bumpers), "Cabin" (roof and windows), "Wheel0".."Wheel3"
(front-left, front-right, rear-left, rear-right) and, on enemies, "Gun": an empty last node where
the prefab's weapon sits (the gun's mesh is part of the body).
A wreck is the same car with its paint burnt black, its glass and lamps gone and every panel dented
by a seeded random, so the file is the same bytes every run.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import artlib  # noqa: E402
import bpy  # noqa: E402
from seafloor_parts import Part, wheel  # noqa: E402

HALF_PI = math.pi / 2


def culled(m):
    """Closed solids need only their front faces drawn."""
    m.use_backface_culling = True
    return m


def palette(paint, wreck, light=(1.0, 0.95, 0.8), glass=(0.05, 0.09, 0.12)):
    """The car's materials by role; a wreck's are burnt, and it has no glass nor lamps."""
    mat = artlib.material
    if wreck:
        burnt = culled(mat("Burnt", (0.045, 0.04, 0.035, 1.0), roughness=0.95))
        scorched = culled(mat("Scorched", (0.2, 0.1, 0.05, 1.0), metallic=0.5, roughness=0.85))
        return dict(paint=burnt, trim=scorched, metal=scorched, glass=None, light=None, tail=None,
                    tyre=culled(mat("BurntRubber", (0.03, 0.03, 0.03, 1.0), roughness=1.0)), rim=scorched)
    return dict(
        paint=culled(mat("Paint", (*paint, 1.0), metallic=0.35, roughness=0.4)),
        trim=culled(mat("Trim", (0.08, 0.08, 0.09, 1.0), metallic=0.2, roughness=0.7)),
        metal=culled(mat("Metal", (0.55, 0.56, 0.58, 1.0), metallic=0.9, roughness=0.35)),
        glass=culled(mat("Glass", (*glass, 1.0), metallic=0.6, roughness=0.08)),
        light=culled(mat("Light", (*light, 1.0), emission=(*light, 4.0))),
        tail=culled(mat("TailLight", (0.9, 0.05, 0.03, 1.0), emission=(1.0, 0.05, 0.02, 3.0))),
        tyre=culled(mat("Tyre", (0.05, 0.05, 0.05, 1.0), roughness=0.9)),
        rim=culled(mat("Rim", (0.6, 0.6, 0.62, 1.0), metallic=0.9, roughness=0.3)),
    )


def add(part, kind, m, *args, **kw):
    """A primitive in role `m`; roles a wreck has lost (glass, lamps) are left out."""
    if m is None:
        return
    getattr(part, kind)(*args, mat=m, **kw)


def wheels(M, x, y, z, radius, width, wreck, rnd, hub=None):
    """Wheel0..3 sharing one mesh (the wheel is the same from either side), which the game then
    draws as one instanced batch for every car of this design."""
    r = radius * (0.82 if wreck else 1.0)  # the tyre has burnt off down to the rim
    first = None
    for i, (sx, sy) in enumerate([(1, -1), (-1, -1), (1, 1), (-1, 1)]):
        where = (sx * x, sy * y, z - (radius - r))
        if first is None:
            first = w = wheel("Wheel%d" % i, r, width, where, M["tyre"], M["rim"], hub=M["rim"] if hub else None)
        else:
            w = bpy.data.objects.new("Wheel%d" % i, first.data)
            bpy.context.scene.collection.objects.link(w)
            w.location = where
        if wreck:
            w.rotation_euler = (rnd.uniform(-0.3, 0.3), 0, rnd.uniform(-0.25, 0.25))


def glass_band(p, M, y_front, y_back, z, x_half, z_height, lean_front, lean_side, lean_back=None):
    """Windscreen, rear window and both side windows on a tapered cabin."""
    g = M["glass"]
    length = abs(y_back - y_front)
    add(p, "box", g, (x_half * 1.5, 0.04, z_height), location=(0, y_front, z), rotation=(-lean_front, 0, 0))
    add(p, "box", g, (x_half * 1.5, 0.04, z_height), location=(0, y_back, z),
        rotation=(lean_back if lean_back is not None else lean_front, 0, 0))
    for side in (1, -1):
        add(p, "box", g, (0.04, length * 0.8, z_height), location=(side * x_half, (y_front + y_back) / 2, z),
            rotation=(0, -side * lean_side, 0))


def finish_car(parts, wreck, rnd, squash_cabin=0.75):
    obs = []
    for p in parts:
        if wreck:
            p.crumple(rnd, 0.05)
        obs.append(p.finish())
    if wreck:
        for ob in obs:
            if ob.name == "Cabin":
                ob.scale = (1.0, 1.0, squash_cabin)
                ob.rotation_euler = (rnd.uniform(-0.06, 0.06), rnd.uniform(-0.08, 0.08), 0)
    return obs


GUN_AT = (0, -1.6, 1.1)  # the prefab's Gun (game (0, 1.1, 1.6)): where the shots leave


def gun_mount(g, M, barrels, length, housing):
    """The gun at the front of the hood, built into the body round GUN_AT: a housing on a post,
    its barrels pointing ahead (-Y)."""
    x0, y0, z0 = GUN_AT
    g.box(housing, M["trim"], location=(x0, y0 + 0.35, z0 - 0.12), bevel=0.04)
    g.cylinder(0.14, 0.18, 0.6, M["metal"], location=(x0, y0 + 0.4, z0 - 0.5), segments=8)
    for i in range(barrels):
        x = (i - (barrels - 1) / 2) * 0.16
        g.cylinder(0.05, 0.05, length, M["metal"], location=(x0 + x, y0 + 0.3 - length / 2, z0 - 0.05),
                   rotation=(HALF_PI, 0, 0), segments=6)


# ---- enemy cars: physics box 2.0 x 3.6 x 1.2 (x, y, z), wheels at (+-1.0, +-1.2, -0.5) ----

def armed(M, body, cabin, wreck, rnd, gun, wheel, squash_cabin=0.75):
    """An enemy's body and cabin finished, with its gun (barrels, length, housing) on the hood,
    its wheels (radius, width) and the Gun node; a wreck has lost its gun."""
    if not wreck:
        gun_mount(body, M, *gun)
    finish_car([body, cabin], wreck, rnd, squash_cabin)
    wheels(M, 1.0, 1.2, -0.5, wheel[0], wheel[1], wreck, rnd, hub=True)
    if not wreck:
        # An empty node, made last so it is the last root: the prefab's Gun (the weapon) merges
        # into it and the car's objects keep the order and make-up they had before the models.
        artlib.empty("Gun", GUN_AT)


def raider(wreck):
    """Tier 1: a low, wedge-nosed raider, blood red, with a spiked ram and slit eyes."""
    rnd = random.Random(101)
    M = palette((0.42, 0.05, 0.04), wreck, light=(1.0, 0.2, 0.05))
    body = Part("Body")
    body.box((2.0, 3.3, 0.5), M["paint"], location=(0, 0.05, -0.2), bevel=0.06)
    body.box((1.9, 0.5, 0.45), M["paint"], location=(0, -1.55, -0.2), taper=(0.95, 0.2), bevel=0.04)
    body.box((1.8, 1.3, 0.18), M["paint"], location=(0, -0.9, 0.12), taper=(0.9, 0.85))
    for side in (1, -1):
        body.box((0.12, 2.6, 0.42), M["trim"], location=(side * 1.02, 0.1, -0.18), bevel=0.03)
        for y in (-1.2, 1.2):
            body.box((0.3, 1.15, 0.14), M["trim"], location=(side * 0.92, y, 0.08), taper=(1.0, 0.7))
        add(body, "box", M["light"], (0.38, 0.06, 0.08), location=(side * 0.6, -1.78, -0.02),
            rotation=(0, 0, side * 0.12))
        add(body, "box", M["tail"], (0.3, 0.05, 0.1), location=(side * 0.7, 1.73, -0.05))
        body.cylinder(0.07, 0.09, 0.5, M["metal"], location=(side * 0.45, 1.8, -0.35), rotation=(HALF_PI, 0, 0),
                      segments=6)
    body.box((2.15, 0.18, 0.22), M["metal"], location=(0, -1.85, -0.38), bevel=0.03)
    for x in (-0.7, 0.0, 0.7):
        body.cylinder(0.09, 0.0, 0.4, M["metal"], location=(x, -2.1, -0.38), rotation=(HALF_PI, 0, 0), segments=6)
    cabin = Part("Cabin")
    cabin.box((1.5, 1.6, 0.5), M["paint"], location=(0, 0.25, 0.45), taper=(0.78, 0.65), bevel=0.03)
    cabin.box((1.3, 0.8, 0.08), M["trim"], location=(0, 0.45, 0.73))
    glass_band(cabin, M, -0.43, 0.93, 0.46, 0.68, 0.18, 0.5, 0.3)
    armed(M, body, cabin, wreck, rnd, gun=(2, 0.7, (0.55, 0.6, 0.3)), wheel=(0.5, 0.38))


def brute(wreck):
    """Tier 2: a tall armoured truck, olive and gunmetal, with a plough, a caged cab and stacks."""
    rnd = random.Random(102)
    M = palette((0.24, 0.27, 0.17), wreck, light=(1.0, 0.75, 0.2))
    body = Part("Body")
    body.box((2.0, 3.6, 0.65), M["paint"], location=(0, 0.0, -0.18), bevel=0.05)
    body.box((2.25, 0.45, 0.55), M["metal"], location=(0, -1.95, -0.3), taper=(1.0, 0.15))
    for x in (-0.75, -0.25, 0.25, 0.75):
        body.box((0.08, 0.12, 0.5), M["trim"], location=(x, -2.12, -0.28))
    body.box((1.9, 1.4, 0.3), M["trim"], location=(0, 1.0, 0.3), bevel=0.03)
    for y in (0.5, 1.0, 1.5):
        body.box((1.95, 0.08, 0.08), M["metal"], location=(0, y, 0.48))
    for side in (1, -1):
        body.box((0.1, 3.2, 0.3), M["metal"], location=(side * 1.04, 0.0, -0.32), bevel=0.02)
        for y in (-1.2, 1.2):
            body.box((0.34, 1.25, 0.2), M["trim"], location=(side * 0.9, y, 0.12))
        add(body, "box", M["light"], (0.22, 0.06, 0.22), location=(side * 0.7, -1.81, 0.02))
        add(body, "box", M["tail"], (0.2, 0.05, 0.2), location=(side * 0.8, 1.81, 0.0))
        body.cylinder(0.08, 0.08, 1.2, M["metal"], location=(side * 0.9, 0.45, 0.55), segments=6)
    cabin = Part("Cabin")
    cabin.box((1.8, 1.4, 0.7), M["paint"], location=(0, -0.4, 0.5), taper=(0.92, 0.85), bevel=0.04)
    glass_band(cabin, M, -1.06, 0.28, 0.55, 0.84, 0.24, 0.15, 0.08)
    for x in (-0.6, -0.2, 0.2, 0.6):
        cabin.box((0.06, 0.06, 0.32), M["metal"], location=(x, -1.13, 0.55), rotation=(-0.15, 0, 0))
        add(cabin, "box", M["light"], (0.16, 0.1, 0.1), location=(x, -0.95, 0.9))
    cabin.box((1.6, 0.1, 0.08), M["metal"], location=(0, -0.95, 0.86))
    armed(M, body, cabin, wreck, rnd, gun=(2, 0.8, (0.7, 0.6, 0.36)), wheel=(0.55, 0.45), squash_cabin=0.6)


def warlord(wreck):
    """Tier 3: long, black and low, with fins, glowing orange vents and a four-barrel gun."""
    rnd = random.Random(103)
    M = palette((0.06, 0.06, 0.07), wreck, light=(1.0, 0.45, 0.05), glass=(0.25, 0.08, 0.02))
    body = Part("Body")
    body.box((2.0, 3.6, 0.45), M["paint"], location=(0, 0.0, -0.28), taper=(0.92, 0.96), bevel=0.05)
    body.box((1.8, 1.5, 0.3), M["paint"], location=(0, -1.0, 0.05), taper=(0.7, 0.8))
    body.box((1.9, 0.5, 0.3), M["trim"], location=(0, -1.85, -0.35), taper=(1.0, 0.3))
    for side in (1, -1):
        body.box((0.06, 1.4, 0.7), M["trim"], location=(side * 0.75, 1.2, 0.35), rotation=(0.0, -side * 0.35, 0),
                 taper=(1.0, 0.45))
        for k in range(3):
            add(body, "box", M["light"], (0.04, 0.25, 0.08), location=(side * 1.0, -0.5 + 0.4 * k, -0.2))
        add(body, "box", M["light"], (0.45, 0.05, 0.05), location=(side * 0.55, -1.81, -0.12))
        add(body, "box", M["tail"], (0.5, 0.05, 0.06), location=(side * 0.5, 1.81, -0.15))
        for y in (-1.2, 1.2):
            body.box((0.32, 1.2, 0.12), M["trim"], location=(side * 0.92, y, 0.02), taper=(1.0, 0.6))
    body.box((2.0, 0.25, 0.06), M["trim"], location=(0, 1.75, 0.7))
    cabin = Part("Cabin")
    cabin.box((1.2, 1.5, 0.45), M["paint"], location=(0, 0.35, 0.35), taper=(0.55, 0.6), bevel=0.03)
    glass_band(cabin, M, -0.25, 0.98, 0.36, 0.48, 0.16, 0.6, 0.4)
    armed(M, body, cabin, wreck, rnd, gun=(4, 0.9, (0.8, 0.7, 0.32)), wheel=(0.52, 0.42))


# ---- traffic cars: physics box 2.0 x 4.2 x 1.4, on wheels of radius 0.38 that touch its floor ----

TRAFFIC_WHEEL = dict(x=0.86, y=1.35, z=-0.32, radius=0.38, width=0.26)


def civilian(M, body, cabin, wreck, rnd):
    """A traffic car's body and cabin finished, on its wheels."""
    finish_car([body, cabin], wreck, rnd)
    w = TRAFFIC_WHEEL
    wheels(M, w["x"], w["y"], w["z"], w["radius"], w["width"], wreck, rnd)


def lamps(p, M, front_y, back_y, z, x, size=(0.32, 0.05, 0.14)):
    for side in (1, -1):
        add(p, "box", M["light"], size, location=(side * x, front_y, z))
        add(p, "box", M["tail"], (size[0] * 0.8, size[1], size[2]), location=(side * x, back_y, z))


def hatchback(wreck):
    rnd = random.Random(201)
    M = palette((0.85, 0.55, 0.1), wreck)
    body = Part("Body")
    body.box((1.8, 3.9, 0.5), M["paint"], location=(0, 0.0, -0.25), bevel=0.1)
    body.box((1.7, 1.0, 0.15), M["paint"], location=(0, -1.35, 0.05), taper=(0.95, 0.8))
    body.box((1.86, 0.2, 0.2), M["trim"], location=(0, -1.98, -0.38), bevel=0.04)
    body.box((1.86, 0.2, 0.2), M["trim"], location=(0, 1.98, -0.38), bevel=0.04)
    lamps(body, M, -1.95, 1.95, -0.1, 0.62)
    cabin = Part("Cabin")
    cabin.box((1.7, 2.5, 0.6), M["paint"], location=(0, 0.5, 0.3), taper=(0.85, 0.72), bevel=0.05)
    glass_band(cabin, M, -0.62, 1.62, 0.33, 0.79, 0.34, 0.55, 0.4)
    civilian(M, body, cabin, wreck, rnd)


def van(wreck):
    rnd = random.Random(202)
    M = palette((0.86, 0.86, 0.83), wreck)
    body = Part("Body")
    body.box((1.9, 2.9, 1.2), M["paint"], location=(0, 0.6, 0.03), bevel=0.12)
    body.box((1.86, 0.9, 0.55), M["paint"], location=(0, -1.6, -0.3), bevel=0.1, taper=(1.0, 0.8))
    body.box((1.95, 4.1, 0.1), M["trim"], location=(0, 0.0, -0.45))
    body.box((1.6, 2.6, 0.06), M["metal"], location=(0, 0.6, 0.68))
    for side in (1, -1):
        add(body, "box", M["glass"], (0.04, 1.8, 0.35), location=(side * 0.95, 0.75, 0.3))
    add(body, "box", M["glass"], (1.5, 0.04, 0.35), location=(0, 2.06, 0.3))
    lamps(body, M, -2.06, 2.06, -0.2, 0.7)
    cabin = Part("Cabin")
    cabin.box((1.84, 0.7, 0.62), M["paint"], location=(0, -1.1, 0.3), taper=(1.0, 0.5))
    add(cabin, "box", M["glass"], (1.5, 0.04, 0.45), location=(0, -1.37, 0.32), rotation=(-0.27, 0, 0))
    for side in (1, -1):
        add(cabin, "box", M["glass"], (0.04, 0.45, 0.36), location=(side * 0.93, -1.05, 0.3))
    civilian(M, body, cabin, wreck, rnd)


def pickup(wreck):
    rnd = random.Random(203)
    M = palette((0.16, 0.3, 0.6), wreck)
    body = Part("Body")
    body.box((1.9, 4.1, 0.5), M["paint"], location=(0, 0.0, -0.3), bevel=0.08)
    body.box((1.8, 1.2, 0.15), M["paint"], location=(0, -1.45, 0.02), taper=(0.95, 0.8))
    for side in (1, -1):
        body.box((0.08, 1.7, 0.35), M["paint"], location=(side * 0.91, 1.15, 0.1))
    body.box((1.9, 0.08, 0.35), M["paint"], location=(0, 2.0, 0.1))
    body.box((1.74, 1.7, 0.04), M["trim"], location=(0, 1.15, -0.04))
    body.box((1.96, 0.22, 0.22), M["metal"], location=(0, -2.05, -0.38), bevel=0.04)
    for x in (-0.5, 0.0, 0.5):
        body.box((0.05, 1.6, 0.05), M["metal"], location=(x, 1.15, 0.0))
    lamps(body, M, -2.06, 2.05, -0.12, 0.66)
    cabin = Part("Cabin")
    cabin.box((1.8, 1.5, 0.6), M["paint"], location=(0, -0.35, 0.3), taper=(0.88, 0.7), bevel=0.05)
    glass_band(cabin, M, -0.96, 0.26, 0.33, 0.83, 0.36, 0.5, 0.15)
    cabin.box((1.4, 0.1, 0.06), M["metal"], location=(0, 0.3, 0.62))
    civilian(M, body, cabin, wreck, rnd)


CARS = [("enemy_car1", raider), ("enemy_car2", brute), ("enemy_car3", warlord),
        ("traffic_car1", hatchback), ("traffic_car2", van), ("traffic_car3", pickup)]

for name, build in CARS:
    for wreck in (False, True):
        artlib.reset()
        build(wreck)
        artlib.export(name + ("_wreck.glb" if wreck else ".glb"))
