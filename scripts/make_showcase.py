#!/usr/bin/env python3
"""Writes content/scenes/Showcase.json: the engine's showcase, a patch of sea floor with rocks,
two quad bike models, cars built from primitives, particles, a looping sound and an interface on
top.

Run it after changing this file; the generated scene is committed too."""
import math
import os
import random

from scene_blocks import asset, comp, mesh, obj, quad_visual, rect, write_json

random.seed(7)
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "scenes", "Showcase.json")


FONT = asset("font", "DejaVuSans")


def quad_bike(name, position, yaw, n=1, body="bike_body"):
    """Quad bike model `n` standing on the floor at `position` (the model's body centre is 0.7 m
    above its wheels' ground)."""
    return obj(name, children=[quad_visual(n, body, "tyre%d" % n, position=(0, 0.7, 0), dressed=False)],
               position=position, rotation=(0, yaw, 0))


def primitive_car(name, position, yaw, body):
    wheels = []
    for i, (x, z) in enumerate([(-0.75, 0.9), (0.75, 0.9), (-0.75, -0.9), (0.75, -0.9)]):
        wheels.append(obj("Wheel%d" % i, [mesh("wheel", "tyre")], position=(x, 0.45, z), rotation=(0, 0, 90)))
    return obj(name, children=[
        obj("Body", [mesh("builtin/box", body)], position=(0, 0.9, 0), scale=(1.1, 0.45, 2.0)),
        obj("Seat", [mesh("builtin/box", "tyre")], position=(0, 1.2, -0.3), scale=(0.6, 0.2, 0.8)),
        obj("Bars", [mesh("builtin/cylinder", "metal")], position=(0, 1.35, 0.75), rotation=(0, 0, 90),
            scale=(0.08, 0.7, 0.08)),
        *wheels,
    ], position=position, rotation=(0, yaw, 0))


def enemy_car(name, position, yaw):
    car = primitive_car(name, position, yaw, body="enemy_body")
    car["tag"] = "Enemy"
    car["children"][0]["transform"]["scale"] = [1.6, 0.7, 2.6]
    car["children"].append(obj("Marker", [mesh("builtin/sphere", "marker"), comp("BlinkEffect")],
                               position=(0, 2.6, 0), scale=(0.35, 0.35, 0.35)))
    car["children"].append(obj("Fire", [comp("ParticleSystem", preset="fire")], position=(0, 1.4, -0.8)))
    return car


objects = [
    obj("Main Camera", [comp("Camera", fieldOfView=60.0, nearClipPlane=0.3, farClipPlane=400.0, depth=0.0),
                        comp("AudioListener")], position=(0, 7, -20), rotation=(14, 0, 0), tag="MainCamera"),
    obj("Sun", [comp("Light", color=[0.75, 0.9, 1.0, 1.0], intensity=1.1)], rotation=(50, -30, 0)),
    obj("Environment", [comp("RenderSettings", ambientLight=[0.18, 0.32, 0.40, 1.0], fog=True,
                             fogColor=[0.05, 0.26, 0.36, 1.0], fogStartDistance=15.0, fogEndDistance=140.0,
                             skybox=asset("material", "SeaSky"))]),
    obj("SeaFloor", [mesh("seafloor", "sand")], position=(0, -3.2, 20)),
    # A lifter platform whose belt texture scrolls.
    obj("Lifter", [mesh("builtin/box", "belt"), comp("TexRepeat", speed=0.4)], position=(10, 0.2, 4),
        scale=(4, 0.4, 6)),
]

rocks = []
for i in range(24):
    a = random.uniform(0, 2 * math.pi)
    r = random.uniform(12, 70)
    s = random.uniform(0.8, 3.5)
    rocks.append(obj("Rock%02d" % i, [mesh("rock", "rock")],
                     position=(math.cos(a) * r, -0.5, math.sin(a) * r + 20),
                     rotation=(random.uniform(0, 40), random.uniform(0, 360), 0),
                     scale=(s * random.uniform(0.8, 1.4), s * 0.7, s)))
objects.append(obj("Rocks", children=rocks))

objects.append(obj("Vehicles", children=[
    quad_bike("PlayerQuad", (0, -0.2, 0), 20),
    enemy_car("EnemyCar1", (-7, -0.2, 12), 150),
    enemy_car("EnemyCar2", (8, -0.2, 16), 210),
    obj("Turntable", [comp("roatating", vector=[0, 0.5, 0])], position=(0, 0, 6),
        children=[quad_bike("SpinningQuad", (0, -0.2, 0), 0, n=3, body="bike_body3")]),
]))
objects.append(obj("Bubbles", [comp("ParticleSystem", preset="bubbles")], position=(3, -1, 4)))
objects.append(obj("Smoke", [comp("ParticleSystem", preset="smoke")], position=(-7, 1.5, 12)))
objects.append(obj("Ambience", [comp("AudioSource", clip=asset("sound", "underwater_loop"), loop=True,
                                     playOnAwake=True, volume=0.6)]))

canvas_children = [
    obj("Title", [rect((0.5, 1), (0.5, 1), (0, -190), (1400, 90)),
                  comp("Text", text="deepquad \u2014 it\u2019s the sea floor", fontSize=56, font=FONT,
                       alignment="MiddleCenter", color=[1, 1, 1, 1])]),
    obj("HealthBack", [rect((0, 1), (0, 1), (40, -260), (520, 40), (0, 1)), comp("Image", color=[0, 0, 0, 0.5])],
        children=[obj("HealthBar", [rect((0, 0), (1, 1), (0, 0), (-8, -8)),
                                    comp("Image", color=[0.2, 0.9, 0.3, 1], fillMethod="Horizontal",
                                         fillAmount=0.7)])]),
    obj("Radial", [rect((1, 1), (1, 1), (-150, -330), (160, 160)),
                   comp("Image", sprite=asset("sprite", "builtin/dot"), color=[1, 0.8, 0.2, 1],
                        fillMethod="Radial360", fillAmount=0.6)]),
    obj("ModeButton", [rect((1, 0), (1, 0), (-160, 160), (220, 220)),
                       comp("Image", sprite=asset("sprite", "builtin/dot"), color=[0.2, 0.6, 1.0, 1]),
                       comp("Button", onClick=[{"call": {"target": {"ref": "/Canvas/Fade"}, "component": "FadeInOut",
                                                         "method": "StartFading"}}]),
                       comp("ScaleBtnEffect", targetScale=[1.2, 1.2, 1.2])],
        children=[obj("Label", [rect((0, 0), (1, 1)), comp("Text", text="FADE", fontSize=44, font=FONT, alignment="MiddleCenter",
                                                          color=[1, 1, 1, 1], raycastTarget=False)])]),
    obj("Slider", [rect((0.5, 0), (0.5, 0), (0, 90), (700, 40)), comp("Image", color=[0, 0, 0, 0.45]),
                   comp("Slider", fillRect={"ref": "Fill", "from": "self"}, handleRect={"ref": "Handle", "from": "self"},
                        minValue=0.0, maxValue=1.0, value=0.5)],
        children=[obj("Fill", [rect((0, 0), (0.5, 1)), comp("Image", color=[0.3, 0.8, 1.0, 1], raycastTarget=False)]),
                  obj("Handle", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (50, 60)), comp("Image", color=[1, 1, 1, 1])])]),
    obj("Popup", [rect((0.5, 0.5), (0.5, 0.5), (0, 200), (700, 120)), comp("Image", color=[0.9, 0.3, 0.1, 0.85]),
                  comp("ScaleIt")], scale=(0, 0.4, 0),
        children=[obj("Label", [rect((0, 0), (1, 1)), comp("Text", text="Enemy cars ahead!", fontSize=52, font=FONT,
                                                          alignment="MiddleCenter", color=[1, 1, 1, 1])])]),
    obj("Stick", [rect((0, 0), (0, 0), (220, 220), (300, 300)), comp("Image", sprite=asset("sprite", "builtin/ring"),
                                                                      color=[1, 1, 1, 0.35]),
                  comp("TouchStick", horizontalAxis="Horizontal", verticalAxis="Vertical", radius=150.0,
                       handle={"ref": "Knob", "from": "self"})],
        children=[obj("Knob", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (120, 120)),
                               comp("Image", sprite=asset("sprite", "builtin/dot"), color=[1, 1, 1, 0.6],
                                    raycastTarget=False)])]),
    obj("Fade", [rect((0, 0), (1, 1)), comp("Image", color=[0, 0, 0, 1], raycastTarget=False),
                 comp("CanvasGroup", alpha=0.0, blocksRaycasts=False, interactable=False), comp("FadeInOut")]),
    obj("Fps", [comp("fpsDisplay")]),
]
objects.append(obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5)],
                   children=canvas_children))

scene = {"scene": "Showcase", "tags": ["Enemy", "TrafficCar", "Bullet", "EnemyBullet", "Water", "LifterPoint"],
         "objects": objects}
write_json(OUT, scene)
