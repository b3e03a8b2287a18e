#!/usr/bin/env python3
"""Writes content/scenes/Garage.json: the garage on the sea floor. The five quad bikes stand one at
a time on a lit turntable; the player browses them, waits for the next to unlock, dresses the one
on show with the paint, tyres and stickers panels (which slide down from the top while the camera
flies to a view of the body or the wheels), turns the view by dragging, and selects a bike, which
a circling camera shows off before the level loads.

Run it after changing this file or the catalogue in scene_blocks.py; the scene is committed too."""
import math
import os
import random

import make_gameplay as gp
from scene_blocks import (CATALOGUE, STICKER_SETS, asset, button, comp, fill, label, mesh, obj, quad_visual, rect,
                          ref, vehicle_catalogue, write_json)
import scene_blocks as blocks

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "scenes", "Garage.json")

GARAGE = "/Garage"
BIKES = 5
BIKE_NAMES = ["LOW RACER", "RANCHER", "DESERT RUNNER", "STREETER", "IRONCLAD"]
# The bikes face +z; turned this far they show the front three-quarters to a camera on the -z side,
# where the rig looks from at a look angle of 0.
BIKE_YAW = 212.0
# The camera rig: the root follows the bike on show, the pivot tilts at the height of the bike's
# body, the camera looks at the pivot from behind and a little above.
BIKE_Y = 0.62  # the model's body centre above the turntable
PIVOT = (0.0, 0.38, 0.0)
CAMERA = (0.0, 0.5, -4.9)
CAMERA_PITCH = math.degrees(math.atan2(CAMERA[1], -CAMERA[2]))
# Preset views the panel buttons fly the rig to. The angles match what the orbit camera takes up
# once it runs again (look -18 and tilt 1.2 for the body, look 12 and tilt -15 for the wheels), so
# the view carries on from the preset without a jump.
FREE_LOOK_POS = [(0.0, BIKE_Y, 0.0)]  # where the rig stands while it follows the bike
FREE_LOOK_ROT = [(0.0, -18.0, 0.0, 0.0), (0.0, 12.0, 0.0, 0.0)]
PIVOT_POS = [PIVOT]
PIVOT_ROT = [(1.2, 0.0, 0.0, 0.0), (-15.0, 0.0, 0.0, 0.0)]

PANEL_OUT_Y = 682  # local y of a panel slid up out of view (the panels' pivot is their bottom edge)
PANEL_SIZE = (1100, 214)
DARK = (0.02, 0.09, 0.14, 0.9)
ACCENT = (1.0, 0.78, 0.3, 1.0)


def call(method, arg=None):
    c = blocks.call(method, GARAGE, "VehicleSelection")
    if arg is not None:
        c["call"]["arg"] = arg
    return c


def pressed_feel(o):
    """Buttons shrink a little while pressed, and click."""
    o["components"] += [comp("PointerDownCheck", pressState=True),
                        comp("AudioSource", clip=asset("sound", "button_click"), volume=0.6, ignorePause=True,
                             playOnAwake=False)]
    button_settings = next(c["settings"] for c in o["components"] if c["class"] == "Button")
    button_settings["onClick"].append({"call": {"target": {"ref": "", "from": "self"}, "component": "AudioSource",
                                                "method": "Play"}})
    return o


def garage_button(name, text, anchor, pos, size, on_click, color=(0.1, 0.45, 0.7, 0.92), font_size=44, key=None,
                  pivot=(0.5, 0.5)):
    b = button(name, text, anchor, pos, size, on_click, color=color, font_size=font_size, key=key)
    b["components"][0] = rect(anchor, anchor, pos, size, pivot)
    return pressed_feel(b)


def swatch(name, colour, on_click, size=86, sprite=None):
    """A square option button showing its colour (or its texture)."""
    image = dict(color=list(colour))
    if sprite:
        image["sprite"] = asset("sprite", sprite)
    return pressed_feel(obj(name, [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (size, size)), comp("Image", **image),
                                   comp("Button", onClick=[on_click])]))


def row(y, items, spacing=104):
    """Places the option buttons `items` in a centred row at local y `y` of their panel."""
    x0 = -(len(items) - 1) * spacing / 2
    for i, item in enumerate(items):
        item["components"][0]["settings"]["anchoredPosition"] = [x0 + i * spacing, y]
    return items


def option_panel(name, title, rows):
    """A panel in the strip at the top of the screen. It hangs from its bottom edge, so at the
    garage's local y 682 it is above the top of every screen and at 245/252 it shows."""
    children = [label("Title", title, 34, (0, 1), (24, -10), (600, 44), "UpperLeft", color=list(ACCENT),
                      pivot=(0, 1))]
    for r in rows:
        children += r
    return obj(name, [rect((0.5, 0.5), (0.5, 0.5), (0, PANEL_OUT_Y), PANEL_SIZE, (0.5, 0)),
                      comp("Image", color=list(DARK))], children=children)


def panels():
    c = CATALOGUE
    paint = option_panel("PaintPanel", "PAINT", [
        row(-18, [swatch("Paint%d" % (i + 1), col, call("PaintCar", i)) for i, col in enumerate(c["carColors"])])])
    tyres = option_panel("TyresPanel", "TYRES", [
        row(28, [swatch("Tread%d" % (i + 1), (1, 1, 1, 1), call("ChangeTyres", i), size=74, sprite=tex)
                 for i, tex in enumerate(c["tyreTextures"])], spacing=96),
        row(-58, [swatch("TyreColor%d" % (i + 1), col, call("TyresColor", i), size=62)
                  for i, col in enumerate(c["tyreColors"])], spacing=84),
    ])
    stickers = option_panel("StickersPanel", "STICKERS", [
        row(28, [swatch("Sticker%d" % (i + 1), (1, 1, 1, 1), call("ChangeStickers", i), size=74,
                        sprite=c["stickerSprites"][i]) for i in range(STICKER_SETS)], spacing=96),
        row(-58, [swatch("StickerColor%d" % (i + 1), col, call("StickerColor", i), size=62)
                  for i, col in enumerate(c["stickerColors"])], spacing=84),
    ])
    return obj("Panels", [fill()], children=[paint, tyres, stickers])


def banner(name, text, colour, active=False):
    return obj(name, [rect((0.5, 0), (0.5, 0), (0, 228), (1080, 96), (0.5, 0)), comp("Image", color=list(colour))],
               children=[label("Text", text, 40, (0.5, 0.5), (0, 0), (1040, 90))], active=active)


def canvas():
    side = (0, 0.5)
    children = [
        # The touch area under everything else: drags here turn the view, as the mouse does.
        obj("TouchArea", [fill(), comp("Image", color=[0, 0, 0, 0]),
                          comp("TouchPad", horizontalAxis="Mouse X", verticalAxis="Mouse Y", sensitivity=0.12)]),
        obj("Lock", [rect((0.5, 0.5), (0.5, 0.5), (0, 150), (460, 150)), comp("Image", color=[0.05, 0.05, 0.08, 0.72])],
            children=[label("Text", "LOCKED", 62, (0.5, 0.5), (0, 14), (440, 80), color=[1, 0.85, 0.5, 1]),
                      label("Hint", "Select to see when it unlocks", 26, (0.5, 0.5), (0, -44), (440, 40),
                            color=[1, 1, 1, 0.75])],
            active=False),
        banner("Indicator", "", (0.05, 0.12, 0.2, 0.92)),
        banner("Congrats", "Congratulations! A new quad bike is unlocked.", (0.1, 0.45, 0.2, 0.92)),
        # The bike on show, named, right over the select row.
        obj("BikeName", [rect((0.5, 0), (0.5, 0), (0, 170), (560, 50), (0.5, 0)),
                         comp("Image", color=[0.02, 0.09, 0.14, 0.7], raycastTarget=False),
                         comp("GarageBikeName", garage=ref(GARAGE, "VehicleSelection"),
                              label={"ref": "Text", "from": "self", "component": "Text"}, names=BIKE_NAMES)],
            children=[label("Text", "", 34, (0.5, 0.5), (0, 0), (540, 48), color=[1, 1, 1, 0.95])]),
        label("Title", "GARAGE", 48, (1, 1), (-36, -30), (240, 80), "MiddleRight", color=list(ACCENT), pivot=(1, 1)),
        garage_button("BackButton", "\u2190 BACK", (0, 1), (30, -30), (240, 90), call("GotoMenu"), key="Cancel",
                      pivot=(0, 1), font_size=40),
        garage_button("PaintButton", "PAINT", side, (30, 130), (260, 100), call("PaintButton"), pivot=(0, 0.5)),
        garage_button("TyresButton", "TYRES", side, (30, 10), (260, 100), call("TyresButton"), pivot=(0, 0.5)),
        garage_button("StickersButton", "STICKERS", side, (30, -110), (260, 100), call("StickersButton"),
                      pivot=(0, 0.5)),
        garage_button("LeftButton", "\u25C0", (0.5, 0), (-340, 40), (150, 120), call("LeftButton"), key="Previous",
                      pivot=(0.5, 0), font_size=60),
        garage_button("SelectButton", "SELECT", (0.5, 0), (0, 40), (440, 120), call("SelectButton"), key="Submit",
                      color=(0.1, 0.6, 0.3, 0.95), pivot=(0.5, 0), font_size=56),
        garage_button("RightButton", "\u25B6", (0.5, 0), (340, 40), (150, 120), call("RightButton"), key="Next",
                      pivot=(0.5, 0), font_size=60),
        garage_button("UnlockButton", "UNLOCK ALL", (1, 0), (-30, 40), (300, 100), call("UnlockAllCars"),
                      color=(0.55, 0.35, 0.05, 0.9), pivot=(1, 0), font_size=36),
        panels(),
        obj("Loading", [fill(), comp("Image", color=[0.0, 0.04, 0.07, 0.94])],
            children=[label("Text", "LOADING\u2026", 72, (0.5, 0.5), (0, 0), (900, 120), color=list(ACCENT))],
            active=False),
    ]
    unlock = children[-3]
    unlock["children"].append(label("Soon", "coming soon", 22, (0.5, 0), (0, 14), (300, 30), color=[1, 1, 1, 0.7]))
    unlock["children"][0]["components"][0] = rect((0, 0), (1, 1), (0, 8), (0, -16))
    return obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5)],
               children=children)


def bike(n):
    """Garage bike n (index n - 1): the level's model in its shared paint and tyre materials, on its
    look, tagged for the orbit camera to follow, with the circling camera shot of its selection.
    The garage reaches its sticker sets at "Chassis/Body/Stickers" right below it."""
    o = quad_visual(n, CATALOGUE["carMats"][n - 1], CATALOGUE["tyreMats"][n - 1], position=(0, BIKE_Y, 0),
                    rotation=(0, BIKE_YAW, 0))
    o["name"] = "Bike%d" % n
    o["tag"] = "Player"
    o["active"] = False
    focus = obj("Focus", position=(0, 0.3, 0))
    shot = obj("RotateCam", [comp("Camera", fieldOfView=55.0, nearClipPlane=0.2, farClipPlane=300.0, depth=1.0,
                                  clearFlags="sky"),
                             comp("CameraRotateEffect", speed=1.6, target=ref("/Showroom/Bikes/Bike%d/Focus" % n))],
               position=(1.5, 0.5, 3.3), active=False)
    o["children"] += [focus, shot]
    return o


def showroom(rnd):
    parts = [
        obj("Floor", [mesh("builtin/plane", "seabed")], scale=(24, 1, 24)),
        obj("Turntable", [mesh("builtin/cylinder", "pad_deck")], position=(0, 0.06, 0), scale=(4.6, 0.06, 4.6)),
        obj("Rim", [mesh("builtin/cylinder", "glow_cyan")], position=(0, 0.03, 0), scale=(4.9, 0.03, 4.9)),
    ]
    # Lamps round the turntable's rim, and rows of pylons leading away behind it.
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        parts.append(obj("Lamp%d" % (i + 1), [mesh("builtin/sphere", "glow_cyan")],
                         position=(math.cos(a) * 2.55, 0.14, math.sin(a) * 2.55), scale=(0.18, 0.1, 0.18)))
    for i in range(6):
        side = -1 if i % 2 == 0 else 1
        parts.append(gp.pylon("Pylon%d" % (i + 1), side * 7.5, 6 + 7 * (i // 2), 3.2))
    scenery = []
    for i in range(16):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(11, 34)
        scenery.append(gp.rock("Rock%02d" % i, math.cos(a) * r, math.sin(a) * r + 8, rnd.uniform(1.0, 3.2), rnd))
    for i in range(6):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(9, 22)
        scenery.append(gp.coral("Coral%d" % i, math.cos(a) * r, math.sin(a) * r + 6, rnd.uniform(0.6, 1.2), rnd))
    for i, (x, z) in enumerate([(-12, 14), (13, 18), (-18, -6), (16, -9)]):
        scenery.append(gp.kelp("Kelp%d" % i, x, z, 6, rnd))
    scenery.append(gp.wreck("Hulk", -14, 24, 35))
    return obj("Showroom", children=parts + [obj("Scenery", children=scenery)])


def scene():
    rnd = random.Random(5150)
    cars = [ref("/Showroom/Bikes/Bike%d" % (n + 1)) for n in range(BIKES)]
    buttons = ["BackButton", "PaintButton", "TyresButton", "StickersButton", "LeftButton", "SelectButton",
               "RightButton", "UnlockButton", "Panels"]
    objects = [
        obj("Garage", [comp("VehicleSelection",
                            cars=cars, allButtons=[ref("/Canvas/" + b) for b in buttons],
                            unlockBtn=ref("/Canvas/UnlockButton"), loading=ref("/Canvas/Loading"),
                            carLock=ref("/Canvas/Lock"), Ind=ref("/Canvas/Indicator"),
                            congrats=ref("/Canvas/Congrats"), indText=ref("/Canvas/Indicator/Text", "Text"),
                            paintData=ref("/Canvas/Panels/PaintPanel"), tyresData=ref("/Canvas/Panels/TyresPanel"),
                            stickersData=ref("/Canvas/Panels/StickersPanel"), freeLook=ref("/FreeLook"),
                            pivot=ref("/FreeLook/Pivot"), freeLookPos=[list(p) for p in FREE_LOOK_POS],
                            pivotPos=[list(p) for p in PIVOT_POS], freeLookRot=[list(r) for r in FREE_LOOK_ROT],
                            pivotRot=[list(r) for r in PIVOT_ROT])]),
        vehicle_catalogue(),
        obj("Sun", [comp("Light", color=[0.8, 0.92, 1.0, 1.0], intensity=1.2)], rotation=(58, -40, 0)),
        obj("Environment", [comp("RenderSettings", ambientLight=[0.24, 0.36, 0.44, 1.0], fog=True,
                                 fogColor=[0.04, 0.22, 0.32, 1.0], fogStartDistance=12.0, fogEndDistance=70.0,
                                 causticStrength=0.45, skybox=asset("material", "SeaSky"))]),
        showroom(rnd),
        # The camera rig: FreeLookCam turns the root (look) and the pivot (tilt) from "Mouse X" and
        # "Mouse Y"; a touch anywhere switches it back on after a panel flew it to a preset view.
        obj("FreeLook", [comp("FreeLookCam", m_MoveSpeed=4.0, m_TurnSpeed=1.5, m_TurnSmoothing=9.0, m_TiltMax=55.0,
                              m_TiltMin=14.0),
                         comp("OnFreeLook")],
            children=[obj("Pivot", position=PIVOT, children=[
                obj("Main Camera", [comp("Camera", fieldOfView=50.0, nearClipPlane=0.2, farClipPlane=300.0),
                                    comp("AudioListener")],
                    position=CAMERA, rotation=(CAMERA_PITCH, 0, 0), tag="MainCamera")])]),
        obj("UnlockSound", [comp("AudioSource", clip=asset("sound", "unlock"), volume=0.9, playOnAwake=False)]),
        obj("Ambience", [comp("AudioSource", clip=asset("sound", "underwater_loop"), loop=True, playOnAwake=True,
                              volume=0.35)]),
        obj("Music", [comp("MusicPlayer", music=asset("music", "menu_theme"), playOnEnable=True, volume=0.5),
                      comp("MusicVolume")]),
        canvas(),
    ]
    objects[4]["children"].append(obj("Bikes", children=[bike(n + 1) for n in range(BIKES)]))
    return {"scene": "Garage", "tags": ["LifterPoint"], "objects": objects}


if __name__ == "__main__":
    write_json(OUT, scene())
