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


def quad_visual(n, paint, tyre, position=None, rotation=None):
    """The object drawing quad bike model `n` (content/models/quad_bikeN.glb) with the paint and
    tyre materials given and its sticker sets under their own materials, every sticker switched
    off (no sticker is the default look; the garage switches one on)."""
    o = obj("Visual", position=position, rotation=rotation)
    o["model"] = "quad_bike%d" % n
    o["materials"] = {"Paint": paint, "Tyre": tyre}
    o["materials"].update({"Sticker%d" % i: "sticker%d" % i for i in range(1, STICKER_SETS + 1)})
    stickers = [obj("Sticker%d" % i, active=False) for i in range(1, STICKER_SETS + 1)]
    o["children"] = [obj("Chassis", children=[obj("Body", children=[obj("Stickers", children=stickers)])])]
    return o
