"""The five riding quad bikes, quad_bike1.glb .. quad_bike5.glb.

Every quad shares the physics of the game's bike: the body box (1.2 x 0.6 x 2.0 m) is centred on
the model's origin and the wheels (radius 0.35, 0.3 wide) turn at x +-0.65, y +-0.8, z -0.35 in
Blender's axes (nose towards -Y, right side towards -X). What differs is the look:
  1 a sporty low racer       2 a chunky utility quad with racks   3 a long-travel desert runner
  4 a compact street quad    5 a heavy armoured quad
Node tree (the game reaches these by name): Chassis/{Body/Stickers/Sticker1..7, Seat, Handlebars,
Lights, TailLights, Frame, extras}, Wheel0..Wheel3 (front-left, front-right, rear-left, rear-right).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import artlib  # noqa: E402
import bpy  # noqa: E402

WHEEL_Z = -0.35
WHEELS = [("Wheel0", 0.65, -0.8, 1.0), ("Wheel1", -0.65, -0.8, -1.0),
          ("Wheel2", 0.65, 0.8, 1.0), ("Wheel3", -0.65, 0.8, -1.0)]

BIKES = [
    dict(n=1, paint=(0.95, 0.55, 0.08, 1), style="racer", rim="star", knobs=0.0,
         body=[(-1.08, -0.12), (-1.0, 0.02), (-0.55, 0.16), (-0.25, 0.2), (0.55, 0.1), (0.98, 0.16),
               (1.02, 0.02), (0.9, -0.16), (-0.9, -0.2)],
         body_w=0.62, taper=0.7, seat=(-0.05, 0.6, 0.2), bars=(-0.42, 0.36, 0.68), fender_z=0.02),
    dict(n=2, paint=(0.8, 0.1, 0.12, 1), style="utility", rim="dish", knobs=0.022,
         body=[(-1.02, -0.15), (-1.02, 0.12), (-0.6, 0.2), (-0.35, 0.3), (0.6, 0.2), (0.98, 0.18),
               (0.98, -0.12), (0.8, -0.22), (-0.8, -0.22)],
         body_w=0.72, taper=0.9, seat=(0.05, 0.7, 0.32), bars=(-0.4, 0.55, 0.78), fender_z=0.08),
    dict(n=3, paint=(0.12, 0.35, 0.9, 1), style="desert", rim="spokes", knobs=0.03,
         body=[(-1.1, -0.02), (-1.0, 0.08), (-0.6, 0.22), (-0.3, 0.26), (0.55, 0.16), (1.05, 0.24),
               (1.08, 0.12), (0.85, -0.12), (-0.85, -0.16)],
         body_w=0.6, taper=0.75, seat=(0.0, 0.7, 0.28), bars=(-0.42, 0.5, 0.74), fender_z=0.1),
    dict(n=4, paint=(0.45, 0.85, 0.1, 1), style="street", rim="star", knobs=0.0,
         body=[(-0.98, -0.1), (-0.95, 0.12), (-0.7, 0.26), (-0.45, 0.3), (0.4, 0.16), (0.85, 0.2),
               (0.92, 0.05), (0.8, -0.16), (-0.8, -0.2)],
         body_w=0.66, taper=0.65, seat=(0.0, 0.55, 0.24), bars=(-0.38, 0.44, 0.64), fender_z=0.04),
    dict(n=5, paint=(0.12, 0.12, 0.13, 1), style="armoured", rim="dish", knobs=0.02,
         body=[(-1.1, -0.2), (-1.1, 0.05), (-0.75, 0.22), (-0.3, 0.3), (0.6, 0.26), (1.02, 0.22),
               (1.05, -0.1), (0.85, -0.26), (-0.85, -0.26)],
         body_w=0.76, taper=0.85, seat=(0.05, 0.62, 0.34), bars=(-0.42, 0.52, 0.76), fender_z=0.1),
]


def mats(paint):
    return dict(
        paint=artlib.material("Paint", paint, metallic=0.2, roughness=0.35),
        metal=artlib.material("Metal", (0.55, 0.56, 0.58, 1), metallic=0.9, roughness=0.35),
        trim=artlib.material("Trim", (0.1, 0.1, 0.11, 1), metallic=0.1, roughness=0.55),
        rubber=artlib.material("Rubber", (0.05, 0.05, 0.05, 1), roughness=0.9),
        seat=artlib.material("Seat", (0.09, 0.08, 0.08, 1), roughness=0.75),
        light=artlib.material("Light", (1.0, 0.97, 0.85, 1), roughness=0.2,
                              emission=(1.0, 0.95, 0.8, 3.0)),
        tail=artlib.material("TailLight", (0.9, 0.05, 0.04, 1), roughness=0.3,
                             emission=(1.0, 0.05, 0.03, 2.0)),
        lens=artlib.material("Lens", (0.05, 0.05, 0.06, 1), metallic=0.6, roughness=0.15),
    )


def fender(name, x, y, z, m, length=0.82, width=0.38, drop=0.18, squared=False):
    """An arched guard over a wheel: a side outline swept round the tyre's top."""
    half = length / 2
    if squared:
        outline = [(y - half, z - drop), (y - half * 0.8, z + 0.02), (y + half * 0.8, z + 0.02),
                   (y + half, z - drop), (y + half - 0.05, z - drop - 0.01),
                   (y + half * 0.7, z - 0.05), (y - half * 0.7, z - 0.05), (y - half + 0.05, z - drop - 0.01)]
    else:
        outline = [(y - half, z - drop), (y - half * 0.7, z - 0.02), (y - half * 0.25, z + 0.03),
                   (y + half * 0.25, z + 0.03), (y + half * 0.7, z - 0.02), (y + half, z - drop),
                   (y + half - 0.05, z - drop - 0.01), (y + half * 0.6, z - 0.07),
                   (y - half * 0.6, z - 0.07), (y - half + 0.05, z - drop - 0.01)]
    return artlib.profile_panel(name, outline, width, m["paint"], x=x, bevel=0.012, segments=1,
                                taper=0.9)


def body(b, m):
    parts = [artlib.profile_panel("Body", b["body"], b["body_w"], m["paint"], bevel=0.035,
                                  segments=2, taper=b["taper"])]
    fz = b["fender_z"]
    squared = b["style"] in ("utility", "armoured")
    for (_, x, y, _side) in WHEELS:
        parts.append(fender("Fender", x * 0.98, y, fz, m, squared=squared,
                            width=0.42 if b["style"] == "armoured" else 0.38,
                            length=0.9 if b["style"] in ("desert", "armoured") else 0.82))
        # the panel joining each guard to the body
        parts.append(artlib.box("Web", (abs(x) - b["body_w"] / 2 + 0.04, 0.34, 0.05),
                                (x * 0.55, y * 0.86, fz - 0.07), m["paint"], bevel=0.012, segments=1))
    if b["style"] == "racer":
        # a low nose splitter and a small rear cowl
        parts.append(artlib.profile_panel("Cowl", [(0.55, 0.1), (0.95, 0.16), (0.95, 0.26), (0.75, 0.24)],
                                          0.42, m["paint"], bevel=0.02))
    if b["style"] == "street":
        parts.append(artlib.profile_panel("Fairing", [(-0.72, 0.22), (-0.48, 0.28), (-0.42, 0.5),
                                                      (-0.5, 0.5), (-0.66, 0.34)], 0.5, m["paint"],
                                          bevel=0.02, taper=0.6))
    if b["style"] == "armoured":
        for sx in (1, -1):
            parts.append(artlib.profile_panel("Skirt", [(-0.45, -0.3), (-0.4, 0.05), (0.4, 0.05), (0.45, -0.3)],
                                              0.05, m["paint"], x=sx * (b["body_w"] / 2 + 0.03), bevel=0.01))
        parts.append(artlib.profile_panel("NosePlate", [(-1.16, -0.18), (-1.16, 0.06), (-1.05, 0.14), (-1.02, -0.2)],
                                          0.7, m["paint"], bevel=0.012))
    ob = artlib.join("Body", parts)
    return artlib.smooth(ob, 35.0)


def seat(b, m):
    y0, y1, _h = b["seat"]
    z = max(p[1] for p in b["body"]) - 0.03
    outline = [(y0 - 0.05, z - 0.1), (y0, z + 0.04), (y0 + 0.1, z + 0.09), (y1 - 0.1, z + 0.08),
               (y1, z + 0.04), (y1 + 0.03, z - 0.1)]
    ob = artlib.profile_panel("Seat", outline, 0.42, m["seat"], bevel=0.03, segments=2, taper=0.8)
    return ob


def handlebars(b, m):
    y, z, span = b["bars"]
    column = artlib.tube("Column", [(0, y + 0.18, z - 0.35), (0, y + 0.05, z - 0.05), (0, y, z)], 0.022,
                         m["metal"])
    rise = 0.06 if b["style"] in ("desert", "utility") else 0.02
    bar = artlib.tube("Bar", [(span / 2, y + 0.08, z + rise), (span / 2 - 0.12, y + 0.02, z + rise),
                              (0.12, y, z), (-0.12, y, z), (-span / 2 + 0.12, y + 0.02, z + rise),
                              (-span / 2, y + 0.08, z + rise)], 0.014, m["metal"])
    parts = [column, bar]
    for sx in (1, -1):
        parts.append(artlib.place(artlib.cylinder("Grip", 0.02, 0.13, mat=m["rubber"], segments=8, axis="X"),
                                  (sx * (span / 2 - 0.04), y + 0.07, z + rise)))
        parts.append(artlib.place(artlib.box("Lever", (0.12, 0.012, 0.012), mat=m["trim"]),
                                  (sx * (span / 2 - 0.1), y - 0.0, z + rise + 0.005)))
    parts.append(artlib.place(artlib.box("Clamp", (0.1, 0.05, 0.05), mat=m["trim"], bevel=0.01, segments=1), (0, y, z)))
    return artlib.join("Handlebars", parts)


def lights(b, m):
    nose_y = min(p[0] for p in b["body"])
    top = [p for p in b["body"] if p[0] < nose_y + 0.2]
    z = sum(p[1] for p in top) / len(top)
    parts = []
    style = b["style"]
    if style == "racer":
        spots = [(sx * 0.16, nose_y + 0.05, z, 0.05) for sx in (1, -1)]
    elif style == "utility":
        spots = [(sx * 0.2, nose_y - 0.005, z - 0.02, 0.06) for sx in (1, -1)]
    elif style == "desert":
        spots = [(sx * 0.12, nose_y + 0.04, z - 0.02, 0.055) for sx in (1, -1)]
    elif style == "street":
        spots = [(0, -0.73, 0.36, 0.07)]
    else:
        spots = []
        for sx in (1, -1):
            parts.append(artlib.place(artlib.box("Slit", (0.22, 0.03, 0.035), mat=m["light"], bevel=0.006, segments=1),
                                      (sx * 0.2, -1.168, -0.0)))
    for (x, y, zz, r) in spots:
        parts.append(artlib.place(artlib.cylinder("Lamp", r, 0.04, mat=m["light"], segments=16, axis="Y"),
                                  (x, y - 0.015, zz)))
    if style == "desert":
        # a light bar on the roll cage
        for i in range(4):
            parts.append(artlib.place(artlib.cylinder("BarLamp", 0.035, 0.04, mat=m["light"], segments=12, axis="Y"),
                                      (-0.18 + 0.12 * i, -0.02, 0.97)))
    return artlib.join("Lights", parts)


def tail_lights(b, m):
    tail_y = max(p[0] for p in b["body"])
    back = [p for p in b["body"] if p[0] > tail_y - 0.12]
    z = max(p[1] for p in back) - 0.05
    parts = [artlib.place(artlib.box("Tail", (0.1, 0.03, 0.04), mat=m["tail"], bevel=0.008, segments=1),
                          (sx * 0.17, tail_y + 0.005, z)) for sx in (1, -1)]
    return artlib.join("TailLights", parts)


def frame(b, m):
    """Rails under the body, the wishbones and shocks to each wheel, foot pegs and the exhaust."""
    parts = []
    lo = min(p[1] for p in b["body"]) - 0.02
    for sx in (1, -1):
        parts.append(artlib.tube("Rail", [(sx * 0.22, -0.95, lo + 0.1), (sx * 0.25, -0.55, lo),
                                          (sx * 0.25, 0.55, lo), (sx * 0.22, 0.9, lo + 0.12)], 0.025, m["metal"],
                                 segments=6))
    long_travel = b["style"] == "desert"
    for (_, x, y, _side) in WHEELS:
        sx = 1 if x > 0 else -1
        hub = (x - sx * 0.12, y, WHEEL_Z)
        for dz in (0.06, -0.07):
            inner = (sx * 0.24, y + 0.12, lo + dz + 0.05)
            inner2 = (sx * 0.24, y - 0.12, lo + dz + 0.05)
            parts.append(artlib.tube("Arm", [inner, (hub[0], hub[1], hub[2] + dz), inner2], 0.016, m["metal"],
                                     segments=5))
        top = (sx * (0.3 if long_travel else 0.28), y * 0.9, b["fender_z"] - 0.02)
        parts.append(artlib.tube("Shock", [(hub[0] - sx * 0.05, hub[1], hub[2] + 0.06), top],
                                 0.03 if long_travel else 0.024, m["trim"], segments=6))
        parts.append(artlib.tube("Spring", [(hub[0] - sx * 0.05, hub[1], hub[2] + 0.12),
                                            ((hub[0] - sx * 0.05) * 0.4 + top[0] * 0.6, hub[1] * 0.4 + top[1] * 0.6,
                                             (hub[2] + 0.12) * 0.4 + top[2] * 0.6)], 0.045 if long_travel else 0.038,
                                 m["paint"] if long_travel else m["metal"], segments=8))
        parts.append(artlib.place(artlib.cylinder("Knuckle", 0.05, 0.08, mat=m["trim"], segments=8, axis="X"),
                                  hub))
    for sx in (1, -1):
        parts.append(artlib.place(artlib.box("Peg", (0.16, 0.34, 0.03), mat=m["rubber"], bevel=0.008, segments=1),
                                  (sx * (b["body_w"] / 2 + 0.06), 0.0, lo + 0.08)))
    ex = -0.22
    parts.append(artlib.tube("Exhaust", [(ex, -0.2, lo + 0.05), (ex - 0.06, 0.45, lo + 0.1),
                                         (ex - 0.06, 0.9, lo + 0.2), (ex - 0.06, 1.05, lo + 0.24)], 0.03,
                             m["metal"], segments=8))
    parts.append(artlib.place(artlib.cylinder("Muffler", 0.055, 0.3, mat=m["metal"], segments=12, axis="Y"),
                              (ex - 0.06, 0.9, lo + 0.2)))
    return artlib.join("Frame", parts)


def extras(b, m):
    style = b["style"]
    parts = []
    if style == "utility":
        # tubular racks front and back
        for (y0, y1, z) in ((-1.05, -0.6, 0.32), (0.5, 1.02, 0.3)):
            w = 0.36
            parts.append(artlib.tube("Rack", [(w, y0, z), (w, y1, z), (-w, y1, z), (-w, y0, z)], 0.016,
                                     m["metal"], segments=6, closed=True))
            for k in range(1, 4):
                yy = y0 + (y1 - y0) * k / 4
                parts.append(artlib.tube("RackBar", [(w, yy, z), (-w, yy, z)], 0.011, m["metal"], segments=6))
            for sx in (1, -1):
                for yy in (y0 + 0.05, y1 - 0.05):
                    parts.append(artlib.tube("RackLeg", [(sx * w * 0.8, yy, z), (sx * w * 0.6, yy, 0.1)], 0.012,
                                             m["metal"], segments=6))
        parts.append(artlib.tube("Bumper", [(0.3, -1.0, -0.05), (0.32, -1.12, -0.05), (-0.32, -1.12, -0.05),
                                            (-0.3, -1.0, -0.05)], 0.025, m["metal"]))
    if style in ("desert", "armoured"):
        # a roll hoop behind the seat with braces to the rear
        h = 0.95 if style == "desert" else 0.85
        parts.append(artlib.tube("Hoop", [(0.32, 0.15, 0.1), (0.3, 0.05, h - 0.06), (0.2, 0.0, h),
                                          (-0.2, 0.0, h), (-0.3, 0.05, h - 0.06), (-0.32, 0.15, 0.1)],
                                 0.03, m["trim"] if style == "armoured" else m["metal"], segments=6))
        for sx in (1, -1):
            parts.append(artlib.tube("Brace", [(sx * 0.28, 0.04, h - 0.1), (sx * 0.3, 0.85, 0.2)], 0.022,
                                     m["metal"], segments=6))
        if style == "desert":
            parts.append(artlib.tube("LightBar", [(0.26, -0.02, 0.97), (-0.26, -0.02, 0.97)], 0.04, m["trim"]))
            parts.append(artlib.tube("Whip", [(-0.3, 0.85, 0.2), (-0.3, 0.95, 1.2)], 0.006, m["trim"], segments=4))
    if style == "armoured":
        parts.append(artlib.tube("BullBar", [(0.34, -1.0, -0.2), (0.36, -1.22, -0.15), (0.34, -1.22, 0.2),
                                             (-0.34, -1.22, 0.2), (-0.36, -1.22, -0.15), (-0.34, -1.0, -0.2)],
                                 0.03, m["metal"], segments=6))
        parts.append(artlib.tube("BullBarCross", [(0.35, -1.22, 0.02), (-0.35, -1.22, 0.02)], 0.022, m["metal"],
                                 segments=6))
    if style in ("street", "armoured"):
        # a rear wing on a stem
        parts.append(artlib.profile_panel("Wing", [(0.8, 0.5), (1.1, 0.44), (1.12, 0.48), (0.82, 0.56)], 0.9,
                                          m["trim"], bevel=0.01))
        for sx in (1, -1):
            parts.append(artlib.place(artlib.box("WingStem", (0.03, 0.08, 0.3), mat=m["trim"], bevel=0.006, segments=1),
                                      (sx * 0.2, 0.9, 0.32)))
    if style == "racer":
        parts.append(artlib.profile_panel("Splitter", [(-1.14, -0.16), (-1.14, -0.13), (-0.9, -0.13), (-0.9, -0.17)],
                                          0.66, m["trim"], bevel=0.006))
        parts.append(artlib.profile_panel("Screen", [(-0.62, 0.16), (-0.5, 0.32), (-0.46, 0.32), (-0.56, 0.16)],
                                          0.34, m["lens"], bevel=0.006, taper=0.8))
    if not parts:
        return None
    return artlib.join("Extras", parts)


def stickers(b, m, body_ob):
    """Seven decal sets on the body: each is an alternative look the garage can switch on."""
    group = artlib.parent(artlib.empty("Stickers"), body_ob)
    # the flanks' middle and the nose's height, measured on the panels themselves
    from mathutils import Vector
    bpy.context.view_layer.update()
    top_z = body_ob.ray_cast(Vector((0, 0, 3)), Vector((0, 0, -1)), distance=6)[1].z
    low_z = body_ob.ray_cast(Vector((0, 0, -3)), Vector((0, 0, 1)), distance=6)[1].z
    z_mid = (top_z + low_z) / 2
    nose = sorted(b["body"])[:2]
    nose_z = (nose[0][1] + nose[1][1]) / 2
    hw = b["body_w"] / 2 + 0.4

    def flanks(y, z, su, sv, flip_left=False):
        right = ((-hw, y, z), (0, -1, 0), (0, 0, 1), su, sv, (1, 0, 0))
        left = ((hw, y, z), (0, 1, 0) if not flip_left else (0, -1, 0), (0, 0, 1), su, sv, (-1, 0, 0))
        return [right, left]

    def top(y, su, sv, x=0.0, u=(0, -1, 0)):
        v = (-u[1], u[0], 0)  # up x u: the image reads unmirrored from above
        return [((x, y, 1.0), u, v, su, sv, (0, 0, -1))]

    back = (0, 1, 0)
    sets = [
        ("stripes", top(-0.35, 1.2, 0.3), (10, 2)),
        # flames start at the guards' front edge and trail backwards
        ("flames", top(-0.8, 0.6, 0.24, x=0.64, u=back) + top(-0.8, 0.6, 0.24, x=-0.64, u=back), (6, 2)),
        ("stars", flanks(0.05, z_mid, 0.5, 0.2), (6, 3)),
        ("number", flanks(-0.05, z_mid, 0.26, 0.2), (4, 3)),
        ("checker", top(0.75, 0.5, 0.25), (6, 3)),
        ("teeth", [((0, -1.6, nose_z), (1, 0, 0), (0, 0, 1), 0.46, 0.1, (0, 1, 0))], (8, 2)),
        ("lightning", flanks(0.0, z_mid - 0.03, 0.6, 0.12, flip_left=True), (8, 2)),
    ]
    for i, (_what, patches, grid) in enumerate(sets):
        mat = artlib.material("Sticker%d" % (i + 1), (1, 1, 1, 1), roughness=0.4, alpha_blend=True)
        ob = artlib.decal("Sticker%d" % (i + 1), body_ob, patches, mat, grid=grid)
        artlib.parent(ob, group)
    return group


def build(b):
    artlib.reset()
    m = mats(b["paint"])
    chassis = artlib.empty("Chassis")
    body_ob = body(b, m)
    artlib.parent(body_ob, chassis)
    stickers(b, m, body_ob)
    for ob in (seat(b, m), handlebars(b, m), lights(b, m), tail_lights(b, m), frame(b, m), extras(b, m)):
        if ob is not None:
            artlib.parent(ob, chassis)
    for (name, x, y, side) in WHEELS:
        w = artlib.wheel(name, radius=0.35, width=0.3, side=side, style=b["rim"], knobs=b["knobs"])
        w.location = (x, y, WHEEL_Z)
    artlib.single_sided(exclude=("Rim",))
    artlib.print_triangles()
    artlib.export("quad_bike%d.glb" % b["n"])


for bike in BIKES:
    build(bike)
