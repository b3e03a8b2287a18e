"""Building blocks of the scene generators (make_showcase.py, make_gameplay.py): objects,
components, asset and object references, named calls, meshes, colliders and interface rects as
the scene files spell them (docs/content-format.md)."""
import json
import os


def r3(v):
    """Three numbers rounded to millimetres, written as floats."""
    return [round(float(x), 3) + 0.0 for x in v]


def obj(name, components=(), children=(), position=None, rotation=None, scale=None, active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    t = {}
    if position is not None:
        t["position"] = r3(position)
    if rotation is not None:
        t["rotation"] = r3(rotation)
    if scale is not None:
        t["scale"] = r3(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def prefab(name, placed_as, position, yaw=0.0, active=True):
    p = {"prefab": name, "name": placed_as, "transform": {"position": r3(position), "rotation": r3((0, yaw, 0))}}
    if not active:
        p["active"] = False
    return p


def comp(cls, enabled=True, **settings):
    c = {"class": cls}
    if not enabled:
        c["enabled"] = False
    if settings:
        c["settings"] = settings
    return c


def asset(kind, name):
    return {"asset": kind, "name": name}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def call(method, target, component):
    return {"call": {"target": ref(target), "component": component, "method": method}}


def mesh(mesh_name, material):
    return comp("MeshRenderer", mesh=asset("mesh", mesh_name), material=asset("material", material))


def box_collider(size=(1, 1, 1), trigger=False, center=None, friction=None):
    s = {"size": r3(size)}
    if trigger:
        s["isTrigger"] = True
    if center is not None:
        s["center"] = r3(center)
    if friction is not None:
        s["friction"] = friction
    return comp("BoxCollider", **s)


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor_min), anchorMax=list(anchor_max), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


# ---- interface ----
FONT = asset("font", "DejaVuSans")
WHITE = [1, 1, 1, 1]


def fill():
    return rect((0, 0), (1, 1))


def label(name, text, size, anchor=(0.5, 0.5), pos=(0, 0), box=(400, 80), align="MiddleCenter", color=WHITE,
          pivot=(0.5, 0.5), extra=()):
    return obj(name, [rect(anchor, anchor, pos, box, pivot),
                      comp("Text", text=text, fontSize=size, font=FONT, alignment=align, color=color,
                           raycastTarget=False), *extra])


def button(name, text, anchor, pos, size, on_click, color=(0.1, 0.45, 0.7, 0.9), font_size=40, key=None):
    """An interface button; `key` is the named control (keyboard, gamepad) that also presses it."""
    settings = dict(onClick=[on_click])
    if key:
        settings["shortcut"] = key
    return obj(name, [rect(anchor, anchor, pos, size), comp("Image", color=list(color)),
                      comp("Button", **settings)],
               children=[obj("Label", [fill(), comp("Text", text=text, fontSize=font_size, font=FONT,
                                                    alignment="MiddleCenter", color=WHITE, raycastTarget=False)])])



REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def write_json(path, data):
    """Writes `data` as the content files are kept: one-blank indent, UTF-8, a final newline."""
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(os.path.abspath(path), REPO))


# ---- quad bike models ----
STICKER_SETS = 7  # Chassis/Body/Stickers/Sticker1..7 in every quad bike model


def quad_visual(n, paint, tyre, position=None, rotation=None, dressed=True):
    """The object drawing quad bike model `n` (content/models/quad_bikeN.glb) with the paint and
    tyre materials given and its sticker sets under their own materials, every sticker switched
    off (no sticker is the default look; the garage switches one on).

    A `dressed` bike wears the look stored for vehicle number `n` (CarSpecs, and the stickers'
    tint kept in step by StickerColor): it needs the catalogue (`vehicle_catalogue`) in its scene
    or carried over from an earlier one, and `paint` and `tyre` must be the catalogue's shared
    materials of vehicle `n`."""
    o = obj("Visual", [comp("CarSpecs", id=n)] if dressed else (), position=position, rotation=rotation)
    o["model"] = "quad_bike%d" % n
    o["materials"] = {"Paint": paint, "Tyre": tyre}
    o["materials"].update({"Sticker%d" % i: "sticker%d" % i for i in range(1, STICKER_SETS + 1)})
    stickers = [obj("Sticker%d" % i, [comp("StickerColor")] if dressed else (), active=False)
                for i in range(1, STICKER_SETS + 1)]
    o["children"] = [obj("Chassis", children=[obj("Body", children=[obj("Stickers", children=stickers)])])]
    return o


# ---- the appearance catalogue ----
# What the garage offers and the shared materials its choices go into. Vehicle n (garage index
# n - 1, the level's Bike n) draws its paint with carMats[n - 1] and its tyres with tyreMats[n - 1];
# a choice is stored as its index + 1, so the first entry of each list is every bike's look until
# the player dresses it.
CATALOGUE = {
    "carMats": ["bike_body", "bike_body2", "bike_body3", "bike_body4", "bike_body5"],
    "tyreMats": ["tyre1", "tyre2", "tyre3", "tyre4", "tyre5"],
    "carColors": [
        (0.95, 0.55, 0.08, 1.0),  # signal orange
        (0.82, 0.08, 0.07, 1.0),  # racing red
        (0.98, 0.82, 0.10, 1.0),  # sun yellow
        (0.42, 0.82, 0.14, 1.0),  # lime
        (0.00, 0.62, 0.60, 1.0),  # reef teal
        (0.08, 0.30, 0.85, 1.0),  # deep blue
        (0.48, 0.20, 0.78, 1.0),  # violet
        (0.95, 0.42, 0.56, 1.0),  # coral pink
        (0.92, 0.92, 0.90, 1.0),  # pearl white
        (0.12, 0.12, 0.14, 1.0),  # graphite
    ],
    "tyreColors": [
        (0.17, 0.17, 0.18, 1.0),  # black rubber
        (0.40, 0.38, 0.36, 1.0),  # grey
        (0.66, 0.52, 0.32, 1.0),  # sand
        (0.62, 0.12, 0.10, 1.0),  # red
        (0.12, 0.26, 0.58, 1.0),  # blue
        (0.88, 0.88, 0.85, 1.0),  # white
    ],
    "stickerColors": [
        (1.00, 1.00, 1.00, 1.0),  # white
        (1.00, 0.85, 0.10, 1.0),  # yellow
        (0.10, 0.90, 1.00, 1.0),  # cyan
        (1.00, 0.20, 0.15, 1.0),  # red
        (0.45, 1.00, 0.25, 1.0),  # green
        (0.10, 0.10, 0.12, 1.0),  # black
    ],
    "tyreTextures": ["tread_racing", "tread_blocks", "tread_knobby", "tread_street", "tread_chevron"],
    # The pictures of sticker sets 1..7 (the textures of materials sticker1..7), for the garage's buttons.
    "stickerSprites": ["sticker_stripes", "sticker_flames", "sticker_stars", "sticker_number", "sticker_checker",
                       "sticker_teeth", "sticker_lightning"],
}


def vehicle_catalogue():
    """The object holding the appearance catalogue (VehicleData). The first scene that holds it
    keeps it through every later scene."""
    c = CATALOGUE
    return obj("VehicleData", [comp(
        "VehicleData",
        carMats=[asset("material", m) for m in c["carMats"]],
        tyreMats=[asset("material", m) for m in c["tyreMats"]],
        carColors=[list(v) for v in c["carColors"]],
        tyreColors=[list(v) for v in c["tyreColors"]],
        stickerColors=[list(v) for v in c["stickerColors"]],
        tyreTextures=[asset("texture", t) for t in c["tyreTextures"]])])
