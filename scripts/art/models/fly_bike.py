"""The flying bike, fly_bike.glb: a sleek body with swept wings and two thrusters whose glowing
nozzles (material "ThrusterGlow") the game brightens with the throttle; four small landing wheels.

Physics box 1.3 x 0.7 x 2.1 m centred on the origin; wheels (radius 0.3) at x +-0.65, y +-0.8,
z -0.35 in Blender's axes (nose towards -Y, right side towards -X).
Nodes: Chassis/{Body, Seat, Handlebars, Lights, Canopy, Thrusters/{ThrusterL, ThrusterR},
WingL, WingR}, Wheel0..Wheel3 (front-left, front-right, rear-left, rear-right).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import artlib  # noqa: E402

WHEELS = [("Wheel0", 0.65, -0.8, 1.0), ("Wheel1", -0.65, -0.8, -1.0),
          ("Wheel2", 0.65, 0.8, 1.0), ("Wheel3", -0.65, 0.8, -1.0)]

artlib.reset()
paint = artlib.material("Paint", (0.15, 0.75, 0.55, 1), metallic=0.3, roughness=0.3)
metal = artlib.material("Metal", (0.55, 0.56, 0.6, 1), metallic=0.9, roughness=0.3)
trim = artlib.material("Trim", (0.08, 0.08, 0.09, 1), metallic=0.2, roughness=0.5)
seat_mat = artlib.material("Seat", (0.09, 0.08, 0.08, 1), roughness=0.75)
glass = artlib.material("Glass", (0.2, 0.35, 0.45, 0.55), metallic=0.5, roughness=0.05, alpha_blend=True)
light = artlib.material("Light", (1.0, 0.97, 0.85, 1), roughness=0.2, emission=(1.0, 0.95, 0.8, 3.0))
glow = artlib.material("ThrusterGlow", (0.4, 0.8, 1.0, 1), roughness=0.2, emission=(0.35, 0.75, 1.0, 4.0))

chassis = artlib.empty("Chassis")

# a long, low body: pointed nose, a hump for the rider, a flat tail between the thrusters
outline = [(-1.08, -0.08), (-1.02, 0.04), (-0.7, 0.16), (-0.35, 0.26), (0.3, 0.22), (0.85, 0.18),
           (1.05, 0.1), (1.05, -0.12), (0.7, -0.28), (-0.6, -0.28), (-0.95, -0.2)]
hull = artlib.profile_panel("Hull", outline, 0.8, paint, bevel=0.04, segments=2, taper=0.55)
belly = artlib.profile_panel("Belly", [(-0.6, -0.3), (-0.5, -0.2), (0.6, -0.2), (0.7, -0.3)], 0.56, trim,
                             bevel=0.015, segments=1)
body = artlib.join("Body", [hull, belly])
artlib.parent(body, chassis)

seat = artlib.profile_panel("Seat", [(-0.1, 0.2), (-0.05, 0.3), (0.45, 0.28), (0.55, 0.2)], 0.36, seat_mat,
                            bevel=0.03, segments=2, taper=0.8)
artlib.parent(seat, chassis)
canopy = artlib.profile_panel("Canopy", [(-0.72, 0.16), (-0.45, 0.42), (-0.38, 0.42), (-0.42, 0.24)], 0.4,
                              glass, bevel=0.01, segments=1, taper=0.7)
artlib.parent(canopy, chassis)

bar_y, bar_z = -0.3, 0.42
bars = [artlib.tube("Column", [(0, bar_y + 0.12, 0.2), (0, bar_y, bar_z)], 0.02, metal, segments=6),
        artlib.tube("Bar", [(0.3, bar_y + 0.06, bar_z + 0.03), (0.12, bar_y, bar_z), (-0.12, bar_y, bar_z),
                            (-0.3, bar_y + 0.06, bar_z + 0.03)], 0.013, metal, segments=6)]
for sx in (1, -1):
    bars.append(artlib.place(artlib.cylinder("Grip", 0.019, 0.1, mat=trim, segments=8, axis="X"),
                             (sx * 0.27, bar_y + 0.05, bar_z + 0.025)))
artlib.parent(artlib.join("Handlebars", bars), chassis)

lamps = [artlib.place(artlib.box("Lamp", (0.16, 0.02, 0.035), mat=light, bevel=0.006, segments=1),
                      (sx * 0.14, -1.02, 0.0), rotation=(0, 0, sx * -20)) for sx in (1, -1)]
artlib.parent(artlib.join("Lights", lamps), chassis)

# swept wings out to 1.55 m each side, a fin at each tip
for name, sx in (("WingL", 1), ("WingR", -1)):
    wing = artlib.profile_panel(name, [(-0.35, 0.0), (0.45, 0.0), (0.45, 0.05), (-0.25, 0.06)], 1.05, paint,
                                x=sx * 0.85, bevel=0.015, segments=1, taper=1.0)
    # sweep the tip backwards and thin it
    for v in wing.data.vertices:
        t = (abs(v.co.x) - 0.3) / 1.05
        v.co.y += 0.35 * max(t, 0.0)
        v.co.z += 0.08 * max(t, 0.0) - 0.02
    fin = artlib.profile_panel("Fin", [(0.25, 0.05), (0.6, 0.05), (0.62, 0.3), (0.48, 0.3)], 0.03, trim,
                               x=sx * 1.36, bevel=0.008, segments=1)
    artlib.parent(artlib.smooth(artlib.join(name, [wing, fin]), 35.0), chassis)

thrusters = artlib.parent(artlib.empty("Thrusters"), chassis)
for name, sx in (("ThrusterL", 1), ("ThrusterR", -1)):
    x, y, z = sx * 0.47, 0.55, 0.02
    nacelle = artlib.tube("Nacelle", [(x, y - 0.6, z), (x, y - 0.45, z + 0.01), (x, y + 0.3, z + 0.01),
                                      (x, y + 0.5, z)], 0.13, metal, segments=14)
    lip = artlib.tube("Nozzle", [(x, y + 0.42, z), (x, y + 0.58, z)], 0.14, trim, segments=14, caps=False)
    core = artlib.place(artlib.cylinder("Glow", 0.11, 0.04, mat=glow, segments=14, axis="Y"), (x, y + 0.53, z))
    ring = artlib.tube("GlowRing", [(x, y + 0.5, z), (x, y + 0.56, z)], 0.118, glow, segments=14, caps=False)
    pylon = artlib.box("Pylon", (0.2, 0.5, 0.04), (sx * 0.33, y, z + 0.04), paint, bevel=0.01, segments=1)
    artlib.parent(artlib.smooth(artlib.join(name, [nacelle, lip, core, ring, pylon]), 40.0), thrusters)

# landing wheels on short struts
for (name, x, y, side) in WHEELS:
    w = artlib.wheel(name, radius=0.3, width=0.22, side=side, style="dish", segments=18)
    w.location = (x, y, -0.35)
struts = []
for (_, x, y, side) in WHEELS:
    sx = 1 if x > 0 else -1
    struts.append(artlib.tube("Strut", [(sx * 0.3, y, -0.12), (x - sx * 0.1, y, -0.35)], 0.03, metal, segments=6))
    struts.append(artlib.place(artlib.cylinder("Axle", 0.04, 0.08, mat=trim, segments=8, axis="X"),
                               (x - sx * 0.1, y, -0.35)))
artlib.parent(artlib.join("Gear", struts), chassis)

artlib.single_sided(exclude=("Rim", "Glass"))
artlib.print_triangles()
artlib.export("fly_bike.glb")
