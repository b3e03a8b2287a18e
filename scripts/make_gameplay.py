#!/usr/bin/env python3
"""Writes the level scene content/scenes/GamePlay.json (ten missions on the sea floor, the riding
and flying vehicles, the cameras and the whole interface), the riding vehicles' prefabs
content/prefabs/QuadBike1..5.json, the tougher enemy cars content/prefabs/EnemyCar2..3.json and
their wrecks EnemyWreck2..3.json, the other traffic designs TrafficCar2..3.json and their wrecks
TrafficWreck2..3.json, and the mode button's pictures content/textures/mode_*.png.

Run it after changing this file or content/prefabs/QuadBike.json (the base of every riding
vehicle); the generated files are committed too. Standard library only and fixed seeds, so running
it twice gives the same bytes.

Object paths that test scripts can use (docs/automation.md):

  /GamePlay                     the level controller (PT07GamePlay), also GameManager
  /Sun                          normalLight (hidden on level 9)
  /Environment                  RenderSettings: fog, ambient light, sky (UnderTheSea4k on 3 and 9)
  /SeaFloor                     the floor collider (flat, top at height 0) and its picture
  /BikePos/Start1..Start10      start poses of levels 1..10 (children 0..9)
  /Vehicles                     vexicleselection: shows Bike<VehicleNumber + 1>
  /Vehicles/Bike1..Bike5        the riding vehicles = PT07GamePlay.vehicles 0..4 (QuadBike1..5
                                prefabs); Bike1 is PT07GamePlay.bike. Each has Guns, RocketPod
                                and a hidden RotateCam (pivot with roatating) / Camera
  /Vehicles/FlyBike             the flying bike (hidden at start); /Vehicles/FlyBike/ChaseCam is
                                flyCam, /Vehicles/FlyBike/NoseCam the second view ("C")
  /RideCam                      mCam: ChaseCamera + Camera, chases the shown vehicle tagged Player
  /RideCam/TrafficSpawner       trafficSpawner (TrafficSpawner keeping /Traffic/Car1..4 near)
  /Traffic/Car1..Car4           traffic cars (TrafficCar, TrafficCar2, TrafficCar3, TrafficCar)
  /Scenery                      backdrop rocks and kelp between the levels (always shown)
  /Levels/Level1..Level10       levelHurdles 0..9, hidden until StartLevel. In each:
      BattleCenter              the enemies' battle centre (FixedFloor false on level 6: they fly)
      Enemy1..EnemyN            EnemyCar prefabs (EnemyCar2, EnemyCar3 on later levels: tougher),
                                N = 2, 2, 3, 4, 5, 6, 7, 8, 9, 10
      ParkingSpot1 (and 2)      levels 1-5: ParkingSpot triggers (level 1: two, each once)
      NextTask1 (and 2)         levels 1, 2: how the mission goes on after a parking task
      Finish                    levels 6, 8, 10: trigger tagged "Finish"
      Water1..                  levels 4, 7, 9: triggers tagged "Water" (brine pools / trench)
      HomingZone                levels 5, 10: PlayerCheck trigger (rockets lock on inside)
      Lift, Lift/RideZone,      level 8: moving platform (PathMover, tag "LifterPoint"), its
      Lift/Mast, LiftTop        runtimechild trigger, the "LifterPoint" mast and the
                                CheckLevelComplete trigger at the top of the ride
      Hulk1..                   level 3: pushable wrecked cars with SetCarPos
      Cover/...                 rocks, walls, wrecks, containers, pillars
      Hint/Text                 the level's objective line (a canvas of its own, under the HUD;
                                HideUnderPanels switches it off while a panel is up)
      Boundary                  BattleBoundary round the level's area; Boundary/Warning is its
                                blinking "Turn back!" (a canvas of its own)
  /Canvas/Hud/Timer             Timer (timerScript) and its Text
  /Canvas/Hud/Kills, /Canvas/Hud/Total   killedEnemyText, totalEnemyText
  /Canvas/Hud/HealthBack/HealthBar       healthBar (Image, filled horizontally)
  /Canvas/Radar                 map (RadarMap)
  /Canvas/Controls              controllesBt: ModeButton (switchModeBt: Image, Button ->
                                ChangeMode, ScaleBtnEffect) and PauseButton (-> Pause)
  /Canvas/RideUI                bikeControlles: Steer (axes Horizontal/Vertical), Brake, Rockets
                                ("Fire1"), Guns ("Fire2")
  /Canvas/FlyUI                 flyUI: Fly ("Mouse X"/"Mouse Y"), Turn ("Horizontal"), Brake,
                                Rockets, Guns, Camera ("C")
  /Canvas/ParkingBar            ParkingBar (hidden); ParkingBar/Frame/Fill is its inner fill
  /Canvas/StoryPanel            storyPanel: Story (Text + TextReading), StartButton -> StartLevel
  /Canvas/PausePanel            Resume, Respawn, Replay, Home (GotoMenu)
  /Canvas/GameOverPanel, /Canvas/TimeOverPanel     Replay, Home; start hidden at scale 0
  /Canvas/LevelCompletePanel    Complete, Well (hidden), Next, Replay, Home; hidden at scale 0
  /Canvas/Fade                  fadeScript: CanvasGroup (alpha 0, lets clicks through) + FadeInOut
  /Feedback                     HitFeedback (hit marker, hit sound) and its DamageFlash edge bars
  /Markers                      OffscreenMarkers (enemy arrows) and ObjectiveMarker (where to go)
  /TypingSound, /TimeAlert      the briefing's typing sound and the countdown alarm
"""
import json
import math
import os
import random
import struct
import zlib

import scene_blocks as blocks
from scene_blocks import (CATALOGUE, FONT, WHITE, asset, box_collider, button, comp, fill, label, mesh, obj, prefab,
                          quad_visual, rect, ref, vehicle_catalogue, write_json)

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "content"))

# --------------------------------------------------------------------------------------------
# The ten levels. Each is laid out in its own frame: the player starts at START (x, z) facing +z,
# the action lies ahead. CENTRE is where the level sits on the sea floor (x, z) and YAW turns the
# whole layout (degrees). Distances are metres; "yaw" of a thing is where it faces.
#
#   enemies  (x, z, yaw)                   EnemyCar prefabs; their number is the level's quota
#   battle   (x, z, fixed_floor)           the enemies' battle centre; False: they fly
#   pads     (x, z, height, once)          parking spots; height > 0: a ring in open water that the
#                                          flying bike holds inside (it cannot stop on a pad)
#   finish   (x, z, width)                 the finish gate
#   water    (x, z, width, depth, yaw)     brine pools: driving in loses the level
#   homing   (x, z, radius)                rockets lock on while the player is inside
#   lift     (x, z, height)                a platform going up and down, the finish on top
#   hulks    (x, z, yaw)                   wrecked cars that can be pushed (reset when hidden)
#   carry    (task, delay, change_mode)    how the mission goes on after parking task `task`: the
#                                          frozen vehicles are released `delay` s later, and the
#                                          player switches to flying if change_mode
#   cover    (kind, x, z, ...)             rock: size | wall: length, height, yaw |
#                                          wreck: yaw | box: sx, sy, sz, yaw | pillar: radius,
#                                          height | container: yaw, colour | pipe: length, yaw |
#                                          mesa: radius, height | kelp: count | coral: size |
#                                          pylon: height (a glowing post)
# --------------------------------------------------------------------------------------------
START = (0.0, -55.0)

LEVELS = [
    dict(  # 1: a docking yard; the quad docks on the pad, then the flying bike holds in the ring
        title="Docking yard", centre=(-260, -390), yaw=0,
        enemies=[(-20, 8, 170), (18, 14, 195)],
        battle=(0, 0, True),
        pads=[(-12, -30, 0, True), (22, 4, 12, True)],
        carry=[(1, 1.3, True), (2, 0.5, False)],
        cover=[("mesa", 22, 4, 6.0, 7.0), ("rock", -26, -40, 2.6), ("rock", 27, -34, 3.0), ("rock", -8, -8, 2.0),
               ("container", -30, -6, 90, "red"), ("container", -24, 18, 20, "yellow"),
               ("wall", 0, 24, 16, 2.4, 0), ("rock", 8, -18, 1.6), ("kelp", -36, -20, 6),
               ("kelp", 34, 20, 5), ("coral", -4, 34, 1.6)],
        hint="Dock your quad on the yellow pad: it takes off as a flying bike. Circle inside the "
             "yellow ring above the mesa and shoot down 2 enemy cars."),
    dict(  # 2: take-off; after docking the quad the mode button pulses: fly and hunt
        title="Take-off", centre=(0, -390), yaw=25,
        enemies=[(-16, 14, 180), (16, 22, 180)],
        battle=(0, 5, True),
        pads=[(0, -32, 0, True)],
        carry=[(1, 1.3, False)],
        cover=[("rock", -14, -20, 2.2), ("rock", 15, -14, 2.6), ("pipe", 0, 2, 34, 90),
               ("rock", -24, 10, 3.2), ("rock", 26, 12, 2.8), ("wreck", 8, 30, 40),
               ("kelp", -30, -36, 5), ("kelp", 30, 36, 6), ("coral", -8, 40, 1.4)],
        hint="Dock on the yellow pad, then tap the pulsing FLY button and hunt 2 cars from above."),
    dict(  # 3: a field of wrecks; the pad at its far side wins the level
        title="Wreck field", centre=(260, -390), yaw=-15,
        enemies=[(-22, 12, 160), (24, 4, 200), (9, 30, 190)],
        battle=(0, 8, True),
        pads=[(0, 66, 0, False)],
        hulks=[(-6, -22, 30), (9, -26, -60)],
        cover=[("wreck", -10, 10, 80), ("wreck", 11, 14, -30), ("wreck", -4, 34, 10),
               ("wreck", 14, 32, 120), ("wreck", -12, 56, 60), ("wreck", 12, 60, -50),
               ("wreck", 0, 48, 90), ("wreck", -6, 78, 20), ("wreck", 10, 80, 140),
               ("rock", -20, -14, 2.4), ("rock", 22, -10, 2.0),
               ("container", -28, 26, 70, "red"), ("kelp", 32, -30, 5), ("coral", -30, -34, 1.8)],
        hint="Park on the yellow pad inside the wreck field \u2013 or destroy 3 cars."),
    dict(  # 4: three brine lakes lie between the start and the pad, the last one in front of it
        title="Brine lakes", centre=(-260, -130), yaw=60,
        enemies=[(-22, 18, 170), (22, 18, 190), (-6, 20, 180), (4, 18, 200)],
        battle=(0, 10, True),
        pads=[(0, 74, 0, False)],
        water=[(-15, -18, 15, 19, 15), (18, 6, 17, 12, -10), (8, 56, 22, 8, 0)],
        cover=[("rock", 0, -6, 2.4), ("rock", -26, 2, 3.0), ("rock", 28, -20, 2.6),
               ("wall", -10, 28, 10, 2.0, 20), ("wall", 14, 34, 8, 2.0, -30),
               ("kelp", -34, -34, 6), ("coral", 34, 30, 1.6)],
        hint="Brine lakes are deadly \u2013 steer around them. Park on the yellow pad or destroy 4 cars."),
    dict(  # 5: a canyon; rockets lock on in the orange ring half way through
        title="Canyon", centre=(0, -130), yaw=-40,
        enemies=[(-6, 6, 180), (6, 14, 180), (-8, 24, 180), (8, 22, 170), (0, 20, 190)],
        battle=(0, 10, True),
        pads=[(0, 48, 0, False)],
        homing=[(0, -14, 9)],
        cover=[("wall", -18, -28, 24, 7, 96), ("wall", 18, -28, 24, 7, 84),
               ("wall", -17, 2, 22, 8, 92), ("wall", 17, 2, 22, 8, 88),
               ("wall", -14, 30, 20, 7, 84), ("wall", 14, 30, 20, 7, 96),
               ("rock", -5, -4, 1.8), ("rock", 6, 10, 2.0), ("rock", -4, 22, 1.6),
               ("kelp", -22, 44, 5), ("coral", 22, -44, 1.6)],
        hint="Run the canyon: rockets lock on inside the orange ring. Park at the far end or destroy 5 cars."),
    dict(  # 6: a forest of pillars; the enemies fly, two rows of pillars bar the way to the finish
        title="Pillar forest", centre=(260, -130), yaw=10,
        enemies=[(-24, 10, 170), (-10, 20, 180), (4, 8, 180), (16, 22, 190), (26, 12, 200),
                 (0, 22, 180)],
        battle=(0, 10, False),
        finish=(0, 150, 10),
        cover=[("pillar", -14, -24, 2.2, 14), ("pillar", 12, -30, 2.6, 18), ("pillar", -24, 0, 3.0, 22),
               ("pillar", 4, -4, 2.0, 12), ("pillar", 24, 2, 2.8, 16), ("pillar", -8, 26, 2.4, 20),
               ("pillar", 18, 38, 2.2, 14), ("pillar", -20, 46, 2.6, 18), ("pillar", 8, 52, 2.0, 12),
               ("pillar", -6, 70, 2.6, 16), ("pillar", -16, 96, 2.8, 14),
               ("pillar", 14, 100, 2.4, 18), ("pillar", 12, 128, 2.6, 16),
               ("pillar", -4, 136, 2.0, 20), ("pillar", -6, 84, 2.4, 14), ("pillar", -1, 84, 2.4, 18), ("pillar", 4, 84, 2.4, 16), ("pillar", 9, 84, 2.4, 20),
               ("pillar", 14, 84, 2.4, 14), ("pillar", 19, 84, 2.4, 18), ("pillar", 24, 84, 2.4, 16), ("pillar", 29, 84, 2.4, 20),
               ("pillar", 34, 84, 2.4, 14), ("pillar", 39, 84, 2.4, 18), ("pillar", -36, 114, 2.4, 16), ("pillar", -31, 114, 2.4, 20),
               ("pillar", -26, 114, 2.4, 14), ("pillar", -21, 114, 2.4, 18), ("pillar", -16, 114, 2.4, 16), ("pillar", -11, 114, 2.4, 20),
               ("pillar", -6, 114, 2.4, 14), ("pillar", -1, 114, 2.4, 18), ("pillar", 4, 114, 2.4, 16), ("pillar", 9, 114, 2.4, 20),
               ("rock", 0, -38, 2.0), ("kelp", 30, -40, 6), ("coral", -30, 30, 1.8)],
        hint="The enemy cars take to the water! Destroy 6 or reach the green finish gate."),
    dict(  # 7: a brine trench across the far side of the level, crossed on two causeways
        title="Trench", centre=(-260, 130), yaw=-70,
        enemies=[(-24, 10, 170), (-12, 18, 180), (0, 8, 180), (12, 20, 180), (24, 12, 190),
                 (-6, 24, 175), (8, 14, 185)],
        battle=(0, 12, True),
        water=[(-31, 44, 20, 8, 0), (0, 44, 16, 6, 0), (31, 44, 20, 8, 0)],
        cover=[("box", -15, 44, 12, 0.3, 10, 0), ("box", 15, 44, 12, 0.3, 10, 0),
               ("wall", -41, 44, 10, 3, 0), ("wall", 41, 44, 10, 3, 0),
               ("rock", -20, -20, 2.4), ("rock", 20, -24, 2.0), ("rock", -4, -30, 1.8),
               ("wreck", -24, 28, 60), ("wreck", 22, 30, -40), ("container", 0, 60, 0, "yellow"),
               ("kelp", -36, -40, 6), ("coral", 36, 62, 1.8)],
        hint="Mind the brine trench and its two causeways – or fly over it. Destroy 7 cars."),
    dict(  # 8: a tower with a lift; the finish waits at the top of the ride
        title="The lift", centre=(0, 130), yaw=35,
        enemies=[(-26, 6, 160), (-28, 18, 170), (-22, 28, 180), (12, 22, 190), (24, 16, 200),
                 (28, 6, 210), (-30, 4, 170), (16, 0, 190)],
        battle=(0, 15, True),
        lift=(-6, 10, 10),
        cover=[("box", 10, 10, 10, 10, 12, 0), ("rock", -18, -18, 2.6), ("rock", 18, -22, 2.2),
               ("container", -22, 14, 80, "red"), ("container", 22, 32, 10, "yellow"),
               ("wall", -10, 36, 14, 2.5, 10), ("rock", 10, 30, 2.0),
               ("kelp", -36, -36, 6), ("coral", 34, -40, 1.6)],
        hint="Ride the lift up the tower and cross the green finish at the top \u2013 or destroy 8 cars."),
    dict(  # 9: the dark deep; no sun, glowing pylons show the way between brine pools
        title="Dark deep", centre=(260, 130), yaw=-20,
        enemies=[(-30, 10, 170), (-16, 34, 175), (-2, 50, 180), (12, 18, 185), (26, 38, 190),
                 (34, 66, 200), (-26, 62, 170), (6, 78, 180), (18, 90, 190)],
        battle=(0, 15, True),
        water=[(-34, 22, 10, 12, 20), (36, 38, 12, 9, -15)],
        cover=[("pylon", -4, -40, 4), ("pylon", 4, -28, 4), ("pylon", -2, -14, 4), ("pylon", 4, 2, 4),
               ("pylon", -3, 16, 4), ("pylon", 2, 30, 4),
               ("rock", -22, -4, 3.0), ("rock", 24, -26, 2.6), ("rock", -10, 28, 2.2),
               ("wreck", 18, 40, 30), ("pillar", -30, 20, 2.4, 12), ("kelp", 32, -40, 6)],
        light=True,
        hint="The light is gone. Follow the glowing pylons, mind the brine pools, destroy 9 cars."),
    dict(  # 10: a walled fortress; rockets lock on at the gate, the finish is in the keep at the
        # end of a run back and forth between its inner walls
        title="Fortress", centre=(0, 390), yaw=0,
        enemies=[(-26, -6, 160), (26, -4, 200), (-18, 14, 170), (18, 16, 190), (-8, 22, 180),
                 (8, 24, 180), (0, 24, 180), (-24, 10, 170), (24, 8, 190), (0, 12, 180)],
        battle=(0, 20, True),
        homing=[(0, -8, 8)],
        finish=(0, 148, 8),
        cover=[("wall", -18, 0, 28, 5, 0), ("wall", 18, 0, 28, 5, 0),
               ("wall", -32, 78, 156, 5, 90), ("wall", 32, 78, 156, 5, 90),
               ("wall", -14, 156, 36, 5, 0), ("wall", 14, 156, 36, 5, 0),
               ("wall", 8, 32, 48, 4, 0), ("wall", -8, 54, 48, 4, 0), ("wall", 8, 76, 48, 4, 0),
               ("wall", -8, 98, 48, 4, 0), ("wall", 8, 120, 48, 4, 0), ("wall", -19, 140, 26, 4, 0),
               ("wall", 19, 140, 26, 4, 0), ("box", -8, 64, 3, 3, 3, 0), ("box", 10, 44, 3, 3, 3, 0),
               ("container", -16, 20, 90, "red"), ("container", 16, 20, 90, "yellow"),
               ("rock", -14, -30, 2.4), ("rock", 16, -26, 2.2), ("wreck", 0, -24, 70),
               ("kelp", -40, -40, 6), ("coral", 40, -36, 1.8)],
        hint="Storm the fortress: rockets lock on at the gate. Destroy 10 cars or reach the finish in the keep."),
]

# The five riding vehicles: look, handling and hit points (vehicle 1 gets the level's hit points
# from the controller; the others keep their own).
VEHICLES = [
    dict(body="bike_body", hp=600, maxSpeed=24.0, motorForce=3200.0, maxSteer=32.0, grip=0.9),
    dict(body="bike_body2", hp=900, maxSpeed=26.0, motorForce=3600.0, maxSteer=30.0, grip=0.92),
    dict(body="bike_body3", hp=1200, maxSpeed=22.0, motorForce=3900.0, maxSteer=34.0, grip=0.95),
    dict(body="bike_body4", hp=1600, maxSpeed=28.0, motorForce=4200.0, maxSteer=29.0, grip=0.9),
    dict(body="bike_body5", hp=2000, maxSpeed=30.0, motorForce=4600.0, maxSteer=31.0, grip=0.93),
]

FLOOR = (840.0, 1100.0)  # metres, centred on the origin; the levels' centres lie inside

with open(os.path.join(CONTENT, "prefabs", "EnemyCar.json"), encoding="utf-8") as _f:
    # Metres from their battle centre where the enemies turn back (EnemyFlightAI.battleRadius).
    ENEMY_BATTLE_RADIUS = next(c["settings"]["battleRadius"] for c in json.load(_f)["root"]["components"]
                               if c["class"] == "EnemyFlightAI")

# The enemy cars get tougher as the levels go on: levels 1..10 place the tier of this list, and
# each tier past the first is the EnemyCar prefab with its hit points, speed and gun changed,
# written as content/prefabs/EnemyCar<tier>.json. Tier 1 is EnemyCar itself.
ENEMY_TIER_OF_LEVEL = [1, 1, 1, 2, 2, 2, 3, 3, 3, 3]
ENEMY_TIERS = {
    2: dict(hp=1.25, speed=1.0, fire_interval=1.0),
    3: dict(hp=1.5, speed=1.0, fire_interval=1.0),
}

# --------------------------------------------------------------------------------------------
# Building blocks
# --------------------------------------------------------------------------------------------


def call(method, target="/GamePlay", component="PT07GamePlay"):
    """A button's call, by default on the level controller."""
    return blocks.call(method, target, component)


def turn(x, z, yaw):
    """(x, z) turned by yaw degrees about the vertical (+z toward +x for a positive yaw)."""
    a = math.radians(yaw)
    return (x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a))


# ---- level pieces (positions in the level's frame) ----
# The pieces draw models from content/models (scripts/art/models/seafloor.py); "materials" maps a
# model's own material to the content material drawn instead, so textures stay shared.

def drawn(o, model, materials=None, children=None):
    """`o` carrying `model`: its nodes become o's children (merged with `children` by name)."""
    o["model"] = model
    if materials:
        o["materials"] = materials
    if children:
        o["children"] = o.get("children", []) + children
    return o


def pick(name, models):
    """One of `models` for the piece `name`, the same every run, without touching the layout's random."""
    return models[zlib.crc32(name.encode()) % len(models)]


ROCKS = ["rock1", "rock2", "rock3"]


def boulder(name, position, rotation, scale):
    return drawn(obj(name, [box_collider((1.6, 1.6, 1.6))], position=position, rotation=rotation, scale=scale),
                 pick(name, ROCKS), {"Rock": "rock"})


def rock(name, x, z, size, rnd):
    sy = size * rnd.uniform(0.6, 0.9)
    return boulder(name, (x, sy * 0.35, z), (rnd.uniform(-8, 8), rnd.uniform(0, 360), 0),
                   (size * rnd.uniform(1.0, 1.4), sy, size))


def block(name, x, y, z, size, yaw, material, collide=True, pitch=0.0):
    comps = [mesh("builtin/box", material)]
    if collide:
        comps.insert(0, box_collider())
    return obj(name, comps, position=(x, y, z), rotation=(pitch, yaw, 0), scale=size)


def wall(name, x, z, length, height, yaw):
    return obj(name, children=[
        block("Stone", 0, height / 2, 0, (length, height, 1.6), 0, "canyon"),
        block("Cap", 0, height + 0.1, 0, (length + 0.2, 0.2, 1.8), 0, "hazard", collide=False),
    ], position=(x, 0, z), rotation=(0, yaw, 0))


HULK_MATERIALS = {"Rust": "rust"}


def wreck(name, x, z, yaw):
    return obj(name, [box_collider((2.0, 1.3, 3.6), center=(0, 0.55, 0))], children=[
        drawn(obj("Hull", position=(0, 0.62, 0), rotation=(4, 0, 0)), "hulk2", HULK_MATERIALS),
    ], position=(x, 0, z), rotation=(0, yaw, 12))


def hulk(name, x, z, yaw):
    """A wrecked car that can be pushed about; hidden, it settles back at its parked height."""
    return drawn(obj(name, [box_collider((2.0, 1.2, 3.8)), comp("Rigidbody", mass=900.0, angularDrag=1.5),
                            comp("SetCarPos")], position=(x, 1.3, z), rotation=(0, yaw, 0)),
                 "hulk1", HULK_MATERIALS)


def container(name, x, z, yaw, colour):
    return obj(name, [box_collider((2.5, 2.6, 6.0), center=(0, 1.3, 0))], children=[
        block("Shell", 0, 1.3, 0, (2.5, 2.6, 6.0), 0, "container_" + colour, collide=False),
        block("Doors", 0, 1.3, 3.01, (2.3, 2.4, 0.05), 0, "metal", collide=False),
    ], position=(x, 0, z), rotation=(0, yaw, 0))


def pillar(name, x, z, radius, height):
    return obj(name, [box_collider((1.0, 2.0, 1.0)), mesh("builtin/cylinder", "canyon")],
               position=(x, height / 2, z), scale=(radius * 2, height / 2, radius * 2))


def pipe(name, x, z, length, yaw):
    return obj(name, [box_collider((1.0, 2.0, 1.0)), mesh("builtin/cylinder", "rust")],
               position=(x, 0.9, z), rotation=(0, yaw, 90), scale=(1.8, length / 2, 1.8))


def mesa(name, x, z, radius, height):
    return obj(name, children=[
        obj("Column", [box_collider((1.0, 2.0, 1.0)), mesh("builtin/cylinder", "canyon")],
            position=(0, height / 2, 0), scale=(radius * 2, height / 2, radius * 2)),
        obj("Rim", [mesh("builtin/cylinder", "hazard")], position=(0, height + 0.05, 0),
            scale=(radius * 2 + 0.3, 0.08, radius * 2 + 0.3)),
    ], position=(x, 0, z))


def kelp(name, x, z, count, rnd):
    """A bed of `count` strands (the model is 5 m tall), each swaying about its holdfast."""
    strands = []
    for i in range(count):
        h = rnd.uniform(3.0, 7.0)
        k = h / 5.0
        strands.append(drawn(obj("Strand%d" % i, [comp("KelpSway")],
                                 position=(rnd.uniform(-2, 2), 0, rnd.uniform(-2, 2)),
                                 rotation=(rnd.uniform(-10, 10), rnd.uniform(0, 180) * 2, rnd.uniform(-10, 10)),
                                 scale=(k, k, k)), "kelp"))
    return obj(name, children=strands, position=(x, 0, z))


CORALS = ["coral1", "coral2", "coral3"]


def coral(name, x, z, size, rnd):
    parts = []
    for i in range(4):
        s = size * rnd.uniform(0.5, 1.0)
        parts.append(drawn(obj("Part%d" % i, position=(rnd.uniform(-1, 1) * size, 0, rnd.uniform(-1, 1) * size),
                               rotation=(0, 90 * i, 0), scale=(s * 1.3, s * 1.3, s * 1.3)),
                           CORALS[(i + zlib.crc32(name.encode())) % len(CORALS)]))
    return obj(name, children=parts, position=(x, 0, z))


def pylon(name, x, z, height):
    return obj(name, [box_collider((0.6, height, 0.6), center=(0, height / 2, 0))], children=[
        obj("Post", [mesh("builtin/box", "metal")], position=(0, height / 2, 0), scale=(0.4, height, 0.4)),
        obj("Glow", [mesh("builtin/sphere", "glow_cyan"), comp("BlinkEffect")], position=(0, height + 0.4, 0),
            scale=(0.9, 0.9, 0.9)),
        obj("Halo", [mesh("builtin/cylinder", "beam_cyan")], position=(0, height + 0.4, 0),
            scale=(1.8, 0.05, 1.8)),
    ], position=(x, 0, z))


def beam(name, material, height, radius, y=0.0):
    """A see-through column of light that can be seen from far off."""
    return obj(name, [mesh("builtin/cylinder", material)], position=(0, y + height / 2, 0),
               scale=(radius * 2, height / 2, radius * 2))


def parking_spot(name, x, z, height, once):
    if height > 0:
        return holding_ring(name, x, z, height, once)
    marks = [
        beam("Beam", "beam_pad", 14.0, 1.4, y=0.1),
        obj("Beacon", [mesh("builtin/sphere", "glow_yellow"), comp("BlinkEffect")], position=(0, 4.5, 0),
            scale=(0.9, 0.9, 0.9)),
        obj("Bubbles", [comp("ParticleSystem", preset="bubbles", emissionRate=14.0, radius=2.0)],
            position=(0, 0.3, 0)),
    ]
    spot = obj(name, [box_collider((4.4, 3.0, 5.8), trigger=True, center=(0, 1.5, 0)),
                      comp("ParkingSpot", bar=ref("/Canvas/ParkingBar"), once=once)],
               children=marks, position=(x, height, z))
    # The model's Deck (the markings) and Frame (hazard border, corner lamps) lie on the floor.
    return drawn(spot, "parking_pad", {"PadDeck": "pad_deck", "Hazard": "hazard"})


def holding_ring(name, x, z, height, once, radius=32.0):  # the model is 32 m round
    """A parking task for the flying bike: it keeps turning inside the ring until the bar is full.
    The ring is a thin glowing band (the model's Band, 32 m across, on struts every 60 degrees where
    the beacons blink) with open water inside, so it reads as a ring from above and below and never
    hides the mesa or the enemies under it."""
    marks = []
    for i in range(6):
        a = i * math.pi / 3
        marks.append(obj("Beacon%d" % i, [mesh("builtin/sphere", "glow_yellow"), comp("BlinkEffect")],
                         position=(math.cos(a) * radius, 0.6, math.sin(a) * radius), scale=(1.2, 1.2, 1.2)))
    return drawn(obj(name, [box_collider((radius * 2, 12.0, radius * 2), trigger=True),
                            comp("ParkingSpot", bar=ref("/Canvas/ParkingBar"), once=once)],
                     children=marks, position=(x, height, z)), "holding_ring", {"RingGlow": "glow_yellow"})


def finish_gate(name, x, z, width, y=0.0, posts=True):
    half = width / 2
    gate = [
        drawn(obj("PostL", [box_collider((1, 6, 1))], position=(-half - 0.5, 3, 0)), "finish_post"),
        drawn(obj("PostR", [box_collider((1, 6, 1))], position=(half + 0.5, 3, 0)), "finish_post"),
        obj("Banner", [mesh("builtin/box", "finish")], position=(0, 6.2, 0), scale=(width + 2, 0.9, 0.4)),
        obj("Curtain", [mesh("builtin/box", "beam_finish"), comp("BlinkEffect")], position=(0, 3, 0),
            scale=(width, 5.6, 0.1)),
        obj("Bubbles", [comp("ParticleSystem", preset="bubbles", emissionRate=18.0, radius=half)],
            position=(0, 0.3, 0)),
    ]
    if not posts:
        gate = [g for g in gate if g["name"] not in ("PostL", "PostR")]
    return obj(name, [box_collider((width, 5.0, 3.0), trigger=True, center=(0, 2.5, 0))], children=gate,
               position=(x, y, z), tag="Finish")


def water(name, x, z, width, depth, yaw):
    # The model's Surface and Rim are a unit square each, stretched to the pool here.
    return drawn(obj(name, [box_collider((width, 1.2, depth), trigger=True, center=(0, 0.4, 0))], children=[
        obj("Surface", scale=(width, 1, depth)),
        obj("Rim", scale=(width + 1.4, 1, depth + 1.4)),
        obj("Haze", [comp("ParticleSystem", preset="smoke", emissionRate=5.0, radius=min(width, depth) * 0.35,
                          startColor=[0.4, 0.9, 0.85, 0.3], endColor=[0.4, 0.9, 0.85, 0.0])],
            position=(0, 0.2, 0)),
    ], position=(x, 0, z), rotation=(0, yaw, 0), tag="Water"), "brine_pool", {"Brine": "brine", "BrineRim": "brine_rim"})


def homing_zone(name, x, z, radius):
    return obj(name, [comp("SphereCollider", radius=radius, isTrigger=True), comp("PlayerCheck")], children=[
        obj("Ring", [mesh("builtin/cylinder", "homing")], position=(0, -0.9, 0),
            scale=(radius * 2, 0.03, radius * 2)),
        obj("Dome", [mesh("builtin/sphere", "homing_dome")], scale=(radius * 2, radius * 2, radius * 2)),
        obj("Beacon", [mesh("builtin/sphere", "glow_orange"), comp("BlinkEffect")], position=(0, 4, 0),
            scale=(0.8, 0.8, 0.8)),
    ], position=(x, 1.0, z))


def lift(x, z, height):
    """The platform, its ride-along trigger and lifter point; the top trigger and the finish."""
    platform = obj("Lift", [comp("Rigidbody", mass=2000.0, isKinematic=True, useGravity=False),
                            comp("PathMover", offset=[0, height, 0], period=16.0)], children=[
        drawn(obj("Deck", [box_collider((6.0, 0.5, 6.0))], position=(0, 0, 0)), "lift_deck",
              {"Belt": "belt", "Hazard": "hazard", "Metal": "metal"},
              [obj("Belt", [comp("TexRepeat", speed=0.3)])]),
        obj("RideZone", [box_collider((5.0, 2.0, 5.0), trigger=True), comp("runtimechild")], position=(0, 1.3, 0)),
        drawn(obj("Mast", [box_collider((0.4, 4.0, 0.4))], position=(2.7, 2.25, 2.7), tag="LifterPoint"),
              "lift_mast", {"Hazard": "hazard", "Metal": "metal"}),
        obj("Lamp", [mesh("builtin/sphere", "glow_yellow"), comp("BlinkEffect")], position=(2.7, 4.5, 2.7),
            scale=(0.6, 0.6, 0.6)),
    ], position=(x, 0.25, z), tag="LifterPoint")
    top = obj("LiftTop", [box_collider((1.6, 1.6, 1.6), trigger=True), comp("CheckLevelComplete")],
              position=(x + 2.7, 0.25 + height + 3.9, z + 2.7))
    shaft = [block("Guide%d" % i, x + dx, (height + 6) / 2, z + dz, (0.5, height + 6, 0.5), 0, "metal")
             for i, (dx, dz) in enumerate([(-3.6, -3.6), (-3.6, 3.6), (3.6, -3.6)])]
    return [platform, top] + shaft


def cover_piece(i, piece, rnd):
    kind, x, z = piece[0], piece[1], piece[2]
    name = "%s%d" % (kind.capitalize(), i)
    if kind == "rock":
        return rock(name, x, z, piece[3], rnd)
    if kind == "wall":
        return wall(name, x, z, piece[3], piece[4], piece[5])
    if kind == "wreck":
        return wreck(name, x, z, piece[3])
    if kind == "box":
        sx, sy, sz, yaw = piece[3:7]
        return block(name, x, sy / 2, z, (sx, sy, sz), yaw, "concrete")
    if kind == "pillar":
        return pillar(name, x, z, piece[3], piece[4])
    if kind == "container":
        return container(name, x, z, piece[3], piece[4])
    if kind == "pipe":
        return pipe(name, x, z, piece[3], piece[4])
    if kind == "mesa":
        return mesa(name, x, z, piece[3], piece[4])
    if kind == "kelp":
        return kelp(name, x, z, piece[3], rnd)
    if kind == "coral":
        return coral(name, x, z, piece[3], rnd)
    if kind == "pylon":
        return pylon(name, x, z, piece[3])
    raise ValueError("unknown cover kind " + kind)


# --------------------------------------------------------------------------------------------
# Interface
# --------------------------------------------------------------------------------------------
def stick(name, anchor, pos, size, h_axis, v_axis, caption):
    return obj(name, [rect(anchor, anchor, pos, (size, size)),
                      comp("Image", sprite=asset("sprite", "builtin/ring"), color=[1, 1, 1, 0.35]),
                      comp("TouchStick", horizontalAxis=h_axis, verticalAxis=v_axis, radius=size * 0.44,
                           handle={"ref": "Knob", "from": "self"})],
               children=[obj("Knob", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (size * 0.38, size * 0.38)),
                                      comp("Image", sprite=asset("sprite", "builtin/dot"), color=[1, 1, 1, 0.55],
                                           raycastTarget=False)]),
                         label("Caption", caption, 26, (0.5, 0), (0, -26), (size, 40), color=[1, 1, 1, 0.7])])


def touch_button(name, text, anchor, pos, size, button_name, color):
    return obj(name, [rect(anchor, anchor, pos, (size, size)),
                      comp("Image", sprite=asset("sprite", "builtin/dot"), color=list(color)),
                      comp("TouchButton", buttonName=button_name)],
               children=[obj("Label", [fill(), comp("Text", text=text, fontSize=30, font=FONT,
                                                    alignment="MiddleCenter", color=WHITE, raycastTarget=False)])])


FIRE = (1.0, 0.45, 0.1, 0.6)
GUNS = (1.0, 0.75, 0.15, 0.6)


def panel(name, title, title_color, children, size=(1000, 620), color=(0.0, 0.07, 0.12, 0.88), hidden_scale=True,
          sound=None):
    """A centred panel, hidden (and at scale 0 for the ones the level grows in). `sound` plays when
    it is shown, through the audio pause that the level's end brings."""
    components = [rect((0.5, 0.5), (0.5, 0.5), (0, 0), size), comp("Image", color=list(color))]
    if sound:
        components.append(comp("AudioSource", clip=asset("sound", sound), ignorePause=True, volume=0.8))
    return obj(name, components,
               children=[label("Title", title, 84, (0.5, 1), (0, -90), (size[0], 120), color=title_color), *children],
               active=False, scale=(0, 0, 0) if hidden_scale else None)


def canvas_objects():
    hud = obj("Hud", [fill()], children=[
        obj("HealthBack", [rect((0, 1), (0, 1), (40, -36), (520, 44), (0, 1)), comp("Image", color=[0, 0, 0, 0.55])],
            children=[obj("HealthBar", [rect((0, 0), (1, 1), (0, 0), (-8, -8)),
                                        comp("Image", color=[0.25, 0.9, 0.35, 1], fillMethod="Horizontal",
                                             fillAmount=1.0, raycastTarget=False)]),
                      label("Caption", "HULL", 28, (0, 0.5), (12, 0), (200, 40), "MiddleLeft", pivot=(0, 0.5))]),
        obj("TimerBack", [rect((0, 1), (0, 1), (40, -96), (250, 76), (0, 1)), comp("Image", color=[0, 0, 0, 0.45])]),
        obj("Timer", [rect((0, 1), (0, 1), (40, -96), (250, 76), (0, 1)),
                      comp("Text", text="--:--", fontSize=56, font=FONT, alignment="MiddleCenter", color=WHITE,
                           raycastTarget=False),
                      comp("Timer", timerText=ref("/Canvas/Hud/Timer"))]),
        obj("KillBack", [rect((0.5, 1), (0.5, 1), (0, -30), (460, 84), (0.5, 1)), comp("Image", color=[0, 0, 0, 0.45])]),
        label("KillsLabel", "KILLS", 34, (0.5, 1), (-130, -72), (180, 60), color=[1, 0.8, 0.4, 1]),
        label("Kills", "0", 56, (0.5, 1), (25, -72), (110, 70), "MiddleRight"),
        label("Slash", "/", 46, (0.5, 1), (100, -72), (40, 70)),
        label("Total", "0", 56, (0.5, 1), (170, -72), (110, 70), "MiddleLeft"),
    ])
    radar = obj("Radar", [rect((1, 1), (1, 1), (-30, -30), (300, 300), (1, 1)),
                          comp("Image", sprite=asset("sprite", "builtin/dot"), color=[0.0, 0.25, 0.32, 0.6]),
                          comp("RadarMap", target=ref("/Vehicles/Bike1"), range=120.0, dotSize=16.0)],
                children=[obj("Ring", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (300, 300)),
                                       comp("Image", sprite=asset("sprite", "builtin/ring"), color=[0.5, 1, 0.9, 0.5],
                                            raycastTarget=False)]),
                          obj("Centre", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (18, 18)),
                                         comp("Image", color=[0.3, 1, 0.5, 1], raycastTarget=False)])])
    controls = obj("Controls", [fill()], children=[
        # Low enough to clear the radar's lower edge on a 20:9 screen.
        obj("ModeButton", [rect((1, 0.5), (1, 0.5), (-150, 30), (180, 180)),
                           comp("Image", sprite=asset("sprite", "mode_fly"), color=WHITE),
                           comp("Button", onClick=[call("ChangeMode")], shortcut="Mode"),
                           comp("ScaleBtnEffect", enabled=False, targetScale=[1.25, 1.25, 1.25])]),
        obj("PauseButton", [rect((1, 1), (1, 1), (-350, -40), (110, 110), (1, 1)),
                            comp("Image", sprite=asset("sprite", "builtin/dot"), color=[0.05, 0.2, 0.3, 0.75]),
                            comp("Button", onClick=[call("Pause")], shortcut="Cancel")],
            children=[obj("BarL", [rect((0.5, 0.5), (0.5, 0.5), (-14, 0), (16, 50)),
                                   comp("Image", color=WHITE, raycastTarget=False)]),
                      obj("BarR", [rect((0.5, 0.5), (0.5, 0.5), (14, 0), (16, 50)),
                                   comp("Image", color=WHITE, raycastTarget=False)])]),
    ])
    ride_ui = obj("RideUI", [fill()], children=[
        stick("Steer", (0, 0), (250, 250), 320, "Horizontal", "Vertical", "DRIVE"),
        touch_button("Brake", "BRAKE", (0, 0), (560, 130), 150, "Brake", (0.6, 0.6, 0.65, 0.5)),
        touch_button("Rockets", "ROCKET", (1, 0), (-390, 190), 170, "Fire1", FIRE),
        touch_button("Guns", "GUNS", (1, 0), (-180, 300), 190, "Fire2", GUNS),
    ])
    fly_ui = obj("FlyUI", [fill()], active=False, children=[
        stick("Fly", (0, 0), (250, 250), 320, "Mouse X", "Mouse Y", "PITCH / THRUST"),
        stick("Turn", (0, 0), (640, 170), 240, "Horizontal", "", "TURN"),
        touch_button("Brake", "BRAKE", (0, 0), (900, 130), 150, "Brake", (0.6, 0.6, 0.65, 0.5)),
        touch_button("Rockets", "ROCKET", (1, 0), (-390, 190), 170, "Fire1", FIRE),
        touch_button("Guns", "GUNS", (1, 0), (-180, 300), 190, "Fire2", GUNS),
        touch_button("Camera", "CAM", (1, 0), (-420, 420), 120, "C", (0.3, 0.7, 1.0, 0.5)),
    ])
    # Narrow enough to pass between the turn stick and the camera button on a 4:3 screen.
    parking = obj("ParkingBar", [rect((0.5, 0), (0.5, 0), (0, 360), (640, 56)),
                                 comp("Image", color=[0, 0, 0, 0.6]),
                                 comp("ParkingBar", speed=0.5, inner=ref("/Canvas/ParkingBar/Frame/Fill"))],
                  active=False, children=[
        obj("Frame", [rect((0, 0), (1, 1), (0, 0), (-12, -12))], children=[
            obj("Fill", [rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 0.5)),
                         comp("Image", color=[1.0, 0.82, 0.15, 1], raycastTarget=False)], scale=(0, 1, 1))]),
    ])
    story = obj("StoryPanel", [rect((0.5, 0.5), (0.5, 0.5), (0, -20), (1240, 600)),
                               comp("Image", color=[0.0, 0.07, 0.12, 0.9])], children=[
        label("Title", "MISSION BRIEFING", 60, (0.5, 1), (0, -70), (1240, 90), color=[1, 0.8, 0.3, 1]),
        obj("Story", [rect((0.5, 0.5), (0.5, 0.5), (0, 30), (1100, 260)),
                      comp("Text", text="", fontSize=50, font=FONT, alignment="MiddleCenter", color=WHITE,
                           raycastTarget=False),
                      comp("TextReading", thisText=ref("/Canvas/StoryPanel/Story"))]),
        button("StartButton", "START", (0.5, 0), (0, 100), (380, 110), call("StartLevel"),
               color=(0.1, 0.6, 0.3, 0.95), font_size=52, key="Submit"),
    ])
    pause = panel("PausePanel", "PAUSED", WHITE, [
        button("Resume", "RESUME", (0.5, 0.5), (0, 110), (440, 100), call("Resume"), (0.1, 0.6, 0.3, 0.95),
               key="Submit"),
        button("Respawn", "RESPAWN", (0.5, 0.5), (0, -10), (440, 100), call("Respawn")),
        button("Replay", "RESTART", (0.5, 0.5), (-120, -140), (220, 100), call("Replay")),
        button("Home", "HOME", (0.5, 0.5), (120, -140), (220, 100), call("GotoMenu")),
    ], size=(760, 640), hidden_scale=False)
    game_over = panel("GameOverPanel", "MISSION FAILED", [1, 0.35, 0.25, 1], sound="failure", children=[
        label("Text", "Your quad did not make it.", 44, (0.5, 0.5), (0, 40), (900, 80)),
        button("Replay", "RETRY", (0.5, 0), (-170, 110), (300, 110), call("Replay"), (0.1, 0.6, 0.3, 0.95),
               key="Submit"),
        button("Home", "HOME", (0.5, 0), (170, 110), (300, 110), call("GotoMenu")),
    ])
    time_over = panel("TimeOverPanel", "TIME OVER", [1, 0.6, 0.2, 1], sound="failure", children=[
        label("Text", "The clock ran out.", 44, (0.5, 0.5), (0, 40), (900, 80)),
        button("Replay", "RETRY", (0.5, 0), (-170, 110), (300, 110), call("Replay"), (0.1, 0.6, 0.3, 0.95),
               key="Submit"),
        button("Home", "HOME", (0.5, 0), (170, 110), (300, 110), call("GotoMenu")),
    ])
    complete = panel("LevelCompletePanel", "MISSION COMPLETE", [0.4, 1, 0.5, 1], sound="success", children=[
        obj("Complete", children=[label("Text", "Level cleared: +200 points", 44, (0.5, 0.5), (0, 40), (900, 80))]),
        obj("Well", active=False, children=[
            label("Text", "Well done! Every level is cleared.", 44, (0.5, 0.5), (0, 40), (900, 80),
                  color=[1, 0.85, 0.3, 1])]),
        button("Next", "NEXT", (0.5, 0), (-300, 110), (260, 110), call("NextLevel"), (0.1, 0.6, 0.3, 0.95),
               key="Submit"),
        button("Replay", "REPLAY", (0.5, 0), (0, 110), (260, 110), call("Replay")),
        button("Home", "HOME", (0.5, 0), (300, 110), (260, 110), call("GotoMenu")),
    ])
    fade = obj("Fade", [fill(), comp("Image", color=[0, 0.02, 0.05, 1], raycastTarget=False),
                        comp("CanvasGroup", alpha=0.0, blocksRaycasts=False, interactable=False), comp("FadeInOut")])
    return obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5)],
               children=[hud, radar, controls, ride_ui, fly_ui, parking, story, pause, game_over, time_over, complete,
                         fade])


# The level's panels: the hint goes while one of them is up.
PANELS = ["StoryPanel", "PausePanel", "GameOverPanel", "TimeOverPanel", "LevelCompletePanel"]


def keep_clear():
    """The read-outs that markers, arrows and aiming aids never cover: the heads-up display, the
    radar, the pause and mode buttons, the on-screen sticks and buttons and the levels' hint lines
    (hidden ones do not count)."""
    refs = [ref(p) for p in ("/Canvas/Hud/HealthBack", "/Canvas/Hud/TimerBack", "/Canvas/Hud/KillBack",
                             "/Canvas/Radar", "/Canvas/Controls/PauseButton", "/Canvas/Controls/ModeButton")]
    refs += [ref("/Canvas/RideUI/" + p) for p in ("Steer", "Brake", "Rockets", "Guns")]
    refs += [ref("/Canvas/FlyUI/" + p) for p in ("Fly", "Turn", "Rockets", "Guns", "Camera")]
    return refs + [ref("/Levels/Level%d/Hint/Back" % (i + 1)) for i in range(len(LEVELS))]


def feedback_canvas():
    """Hit feedback over the interface: red bars along the screen edges that flash when the player
    is hit, and the tick of the player's hits on an enemy."""
    red = [0.9, 0.08, 0.05, 0.55]
    bars = [obj("Top", [rect((0, 1), (1, 1), (0, 0), (0, 24), (0.5, 1)), comp("Image", color=red, raycastTarget=False)]),
            obj("Bottom", [rect((0, 0), (1, 0), (0, 0), (0, 24), (0.5, 0)),
                           comp("Image", color=red, raycastTarget=False)]),
            obj("Left", [rect((0, 0), (0, 1), (0, 0), (36, 0), (0, 0.5)), comp("Image", color=red, raycastTarget=False)]),
            obj("Right", [rect((1, 0), (1, 1), (0, 0), (36, 0), (1, 0.5)),
                          comp("Image", color=red, raycastTarget=False)])]
    flash = obj("DamageFlash", [fill(), comp("CanvasGroup", alpha=0.0, blocksRaycasts=False, interactable=False)],
                children=bars)
    return obj("Feedback", [comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5, sortOrder=1),
                            comp("AudioSource", clip=asset("sound", "hit_confirm"), playOnAwake=False, volume=0.9),
                            comp("HitFeedback", damageFlash=ref("/Feedback/DamageFlash"),
                                 hitSound=ref("/Feedback"), keepClear=keep_clear())],
               children=[flash])


def markers_object():
    """Where to go and where the enemies are: the objective on the radar and on screen, and arrows
    for the enemies off screen, all kept clear of the heads-up read-outs, the radar and the hint."""
    return obj("Markers", [
        comp("OffscreenMarkers", tag="Enemy", range=250.0, keepClear=keep_clear()),
        comp("ObjectiveMarker", radar=ref("/Canvas/Radar"), enemyArrows=ref("/Markers"), keepClear=keep_clear()),
    ])


def hint_canvas(text):
    # Below the HUD's top row (timer down to 172 units from the top, pause button to 150) and
    # between the timer and the radar on every screen shape: the strip keeps 350 units clear on
    # each side (the radar's left edge is 330 units from the right) and wraps into up to three lines.
    return obj("Hint", [comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5, sortOrder=-1),
                        comp("HideUnderPanels", panels=[ref("/Canvas/" + p) for p in PANELS])],
               children=[obj("Back", [rect((0, 1), (1, 1), (0, -186), (-700, 124), (0.5, 1)),
                                      comp("Image", color=[0, 0.05, 0.1, 0.45], raycastTarget=False)]),
                         obj("Text", [rect((0, 1), (1, 1), (0, -190), (-740, 116), (0.5, 1)),
                                      comp("Text", text=text, fontSize=30, font=FONT, alignment="MiddleCenter",
                                           color=[0.85, 1, 0.95, 1], raycastTarget=False)])])


# --------------------------------------------------------------------------------------------
# Levels and scene
# --------------------------------------------------------------------------------------------

def boundary_radius(plan):
    """Metres from the level's centre to its boundary: past everything laid out in it, and past
    where its enemies turn back toward their battle centre."""
    points = [START] + [(p[1], p[2]) for p in plan["cover"]]
    for key in ("enemies", "pads", "water", "homing", "hulks"):
        points += [(p[0], p[1]) for p in plan.get(key, [])]
    points += [plan[key][:2] for key in ("finish", "lift") if key in plan]
    content = max(math.hypot(x, z) for x, z in points) + 25.0
    bx, bz, _ = plan["battle"]
    return max(content, math.hypot(bx, bz) + ENEMY_BATTLE_RADIUS + 15.0)


def boundary(plan):
    """The edge of the level's area: the vehicle is turned back, and warned, before it gets there."""
    warning = obj("Warning", [comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5, sortOrder=-1)],
                  active=False, children=[label("Text", "Turn back!", 76, (0.5, 0.5), (0, 210), (900, 110),
                                                color=[1, 0.4, 0.2, 1])])
    # The circle of a long level can pass the sea floor's edge; the floor's edge holds there.
    edge = [FLOOR[0] / 2 - 2.0, FLOOR[1] / 2 - 2.0]
    return obj("Boundary", [comp("BattleBoundary", radius=round(boundary_radius(plan), 1), warnWidth=25.0,
                                 turnRate=90.0, edgeMin=[-edge[0], -edge[1]], edgeMax=edge, edgeWidth=8.0,
                                 warning={"ref": "Warning", "from": "self"})],
               children=[warning])


def level_object(index, plan):
    n = index + 1
    rnd = random.Random(1000 + n)
    children = []
    bx, bz, fixed = plan["battle"]
    children.append(obj("BattleCenter", [comp("BattleCenter", FixedFloor=fixed)], position=(bx, 0, bz)))
    for k, (x, z, yaw) in enumerate(plan["enemies"]):
        children.append(prefab(enemy_prefab_name(ENEMY_TIER_OF_LEVEL[index]), "Enemy%d" % (k + 1), (x, 0.7, z), yaw))
    for k, (x, z, h, once) in enumerate(plan.get("pads", [])):
        children.append(parking_spot("ParkingSpot%d" % (k + 1), x, z, h, once))
    for task, delay, change_mode in plan.get("carry", []):
        children.append(obj("NextTask%d" % task, [comp("NextTask", task=task, delay=delay, changeMode=change_mode)]))
    if "finish" in plan:
        x, z, w = plan["finish"]
        children.append(finish_gate("Finish", x, z, w))
    for k, (x, z, w, d, yaw) in enumerate(plan.get("water", [])):
        children.append(water("Water%d" % (k + 1), x, z, w, d, yaw))
    for k, (x, z, r) in enumerate(plan.get("homing", [])):
        children.append(homing_zone("HomingZone" if k == 0 else "HomingZone%d" % (k + 1), x, z, r))
    if "lift" in plan:
        x, z, h = plan["lift"]
        children.extend(lift(x, z, h))
        # The finish waits where the platform's deck arrives at the top of its ride.
        children.append(finish_gate("Finish", x, z, 5.0, y=0.5 + h, posts=False))
    for k, (x, z, yaw) in enumerate(plan.get("hulks", [])):
        children.append(hulk("Hulk%d" % (k + 1), x, z, yaw))
    children.append(obj("Cover", children=[cover_piece(i + 1, p, rnd) for i, p in enumerate(plan["cover"])]))
    if plan.get("light"):
        children.append(obj("DeepLight", [comp("Light", color=[0.35, 0.6, 1.0, 1.0], intensity=0.45)],
                            rotation=(65, 20, 0)))
    children.append(hint_canvas(plan["hint"]))
    children.append(boundary(plan))
    cx, cz = plan["centre"]
    return obj("Level%d" % n, children=children, position=(cx, 0, cz), rotation=(0, plan["yaw"], 0), active=False)


def start_pose(plan):
    cx, cz = plan["centre"]
    dx, dz = turn(START[0], START[1], plan["yaw"])
    return (cx + dx, 1.0, cz + dz), (0, plan["yaw"], 0)


def scenery(rnd):
    """Backdrop rocks and kelp around every level, out past the enemies' battle ground."""
    rocks = []
    for n, plan in enumerate(LEVELS):
        cx, cz = plan["centre"]
        for i in range(14):
            a = rnd.uniform(0, 2 * math.pi)
            r = rnd.uniform(118, 150)
            s = rnd.uniform(3.0, 9.0)
            rocks.append(boulder("Rock%d_%d" % (n + 1, i), (cx + math.cos(a) * r, s * 0.25, cz + math.sin(a) * r),
                                 (rnd.uniform(-10, 10), rnd.uniform(0, 360), 0),
                                 (s * rnd.uniform(1.0, 1.6), s * rnd.uniform(0.5, 0.9), s)))
        for i in range(4):
            a = rnd.uniform(0, 2 * math.pi)
            r = rnd.uniform(85, 110)
            rocks.append(kelp("Kelp%d_%d" % (n + 1, i), cx + math.cos(a) * r, cz + math.sin(a) * r, 5, rnd))
    return obj("Scenery", children=rocks)


def scene():
    rnd = random.Random(20240611)
    objects = []
    hurdles = [ref("/Levels/Level%d" % (i + 1)) for i in range(len(LEVELS))]
    bikes = [ref("/Vehicles/Bike%d" % (i + 1)) for i in range(len(VEHICLES))]
    objects.append(obj("GamePlay", [
        comp("PT07GamePlay",
             mCam=ref("/RideCam"), flyCam=ref("/Vehicles/FlyBike/ChaseCam"),
             trafficSpawner=ref("/RideCam/TrafficSpawner"), map=ref("/Canvas/Radar"),
             controllesBt=ref("/Canvas/Controls"), bikeControlles=ref("/Canvas/RideUI"), flyUI=ref("/Canvas/FlyUI"),
             switchModeBt=ref("/Canvas/Controls/ModeButton"), bike=ref("/Vehicles/Bike1"),
             flyBike=ref("/Vehicles/FlyBike"), normalLight=ref("/Sun"), storyPanel=ref("/Canvas/StoryPanel"),
             pausePanel=ref("/Canvas/PausePanel"), gameOverPanel=ref("/Canvas/GameOverPanel"),
             timeOverPanel=ref("/Canvas/TimeOverPanel"), levelCompletePanel=ref("/Canvas/LevelCompletePanel"),
             levelHurdles=hurdles, vehicles=bikes, UnderTheSea4k=asset("material", "UnderTheSea4k"),
             totalEnemyText=ref("/Canvas/Hud/Total"), killedEnemyText=ref("/Canvas/Hud/Kills"),
             flyImg=asset("sprite", "mode_fly"), rideImg=asset("sprite", "mode_ride"),
             healthBar=ref("/Canvas/Hud/HealthBack/HealthBar"), timerScript=ref("/Canvas/Hud/Timer"),
             fadeScript=ref("/Canvas/Fade")),
        comp("GameManager"),
    ]))
    # The bikes wear the looks chosen in the garage; a level started straight away still has them.
    objects.append(vehicle_catalogue())
    objects.append(obj("Sun", [comp("Light", color=[0.75, 0.9, 1.0, 1.0], intensity=1.15)], rotation=(52, -30, 0)))
    objects.append(obj("Environment", [comp("RenderSettings", ambientLight=[0.2, 0.34, 0.42, 1.0], fog=True,
                                            fogColor=[0.05, 0.26, 0.36, 1.0], fogStartDistance=25.0,
                                            fogEndDistance=175.0, causticStrength=0.35,
                                            skybox=asset("material", "SeaSky"))]))
    objects.append(obj("SeaFloor", [box_collider((FLOOR[0], 2.0, FLOOR[1]), center=(0, -1.0, 0), friction=0.8)],
                       children=[obj("Sand", [mesh("builtin/plane", "seabed")],
                                     scale=(FLOOR[0] / 10, 1, FLOOR[1] / 10))]))
    starts = []
    for n, plan in enumerate(LEVELS):
        p, rot = start_pose(plan)
        starts.append(obj("Start%d" % (n + 1), position=p, rotation=rot))
    objects.append(obj("BikePos", children=starts))
    p0, r0 = start_pose(LEVELS[0])
    vehicles = [prefab("QuadBike%d" % (i + 1), "Bike%d" % (i + 1), (p0[0] + 4 * i, 1.0, p0[2] - 30), 0, active=False)
                for i in range(len(VEHICLES))]
    vehicles.append(prefab("FlyBike", "FlyBike", (p0[0], 8.0, p0[2] - 40), 0, active=False))
    objects.append(obj("Vehicles", [comp("vexicleselection", quadbike=bikes)], children=vehicles))
    traffic = [ref("/Traffic/Car%d" % (i + 1)) for i in range(4)]
    objects.append(obj("RideCam", [
        comp("ChaseCamera", targetTag="Player", distance=7.5, height=3.0, lookHeight=1.1, smoothTime=0.18,
             snapDistance=12.0, lookButton="Look"),
        comp("Camera", fieldOfView=62.0, nearClipPlane=0.3, farClipPlane=400.0),
        comp("AudioListener"),
    ], children=[obj("TrafficSpawner", [comp("TrafficSpawner", cars=traffic, keepRadius=95.0, spawnDistance=60.0,
                                              spread=40.0)])],
        position=(p0[0], 4.0, p0[2] - 8), tag="MainCamera"))
    objects.append(obj("Traffic", children=[
        prefab(traffic_prefab_name(i % TRAFFIC_DESIGNS + 1), "Car%d" % (i + 1),
               (p0[0] - 75 + 50 * i, 0.8, p0[2] - 60 + 30 * (i % 2)), 90 * i)
        for i in range(4)]))
    backdrop = scenery(rnd)
    objects.append(obj("Levels", children=[level_object(i, s) for i, s in enumerate(LEVELS)]))
    objects.append(backdrop)
    objects.append(canvas_objects())
    objects.append(feedback_canvas())
    objects.append(markers_object())
    objects.append(obj("TypingSound", [comp("AudioSource", clip=asset("sound", "typing"), loop=True,
                                            playOnAwake=False, volume=0.7)]))
    objects.append(obj("TimeAlert", [comp("AudioSource", clip=asset("sound", "alarm"), loop=True,
                                          playOnAwake=False, volume=0.8)]))
    objects.append(obj("Ambience", [comp("AudioSource", clip=asset("sound", "underwater_loop"), loop=True,
                                         playOnAwake=True, volume=0.5)]))
    # Odd levels play the calm, deep theme, even levels the driving one; a replay keeps it going.
    objects.append(obj("Music", [comp("MusicPlayer", playOnEnable=False, volume=0.55),
                                 comp("LevelMusic", oddLevels=asset("music", "underwater_theme"),
                                      evenLevels=asset("music", "driving_theme")),
                                 comp("MusicVolume")]))
    # The enemy cars' engines, heard from wherever each car is, rising with its speed.
    objects.append(obj("EnemyEngines", [comp("TaggedEngineSounds", clip=asset("sound", "engine_loop"), volume=0.7,
                                              topSpeed=14.0, idlePitch=0.7, topPitch=1.5)]))
    return {"scene": "GamePlay",
            "tags": ["Enemy", "TrafficCar", "Bullet", "EnemyBullet", "Water", "Finish", "LifterPoint"],
            "objects": objects}


# --------------------------------------------------------------------------------------------
# The riding vehicles, from the combat range's QuadBike
# --------------------------------------------------------------------------------------------

def enemy_prefab_name(tier):
    return "EnemyCar" if tier == 1 else "EnemyCar%d" % tier


def renamed_copy(base, name):
    """A deep copy of the prefab `base`, named `name` (as prefab and as its root object)."""
    p = json.loads(json.dumps(base))
    p["prefab"] = name
    p["root"]["name"] = name
    return p, p["root"]


def enemy_car(base, tier, plan):
    """EnemyCar with the tier's hit points, speed and gun's fire interval scaled, drawn as the tier's
    own design (enemy_car<tier>.glb), and leaving that design's wreck."""
    p, root = renamed_copy(base, enemy_prefab_name(tier))
    root["model"] = "enemy_car%d" % tier
    for c in root["components"]:
        s = c.get("settings", {})
        if c["class"] == "DamageManager":
            s["HP"] = int(round(s.get("HP", 100) * plan["hp"]))
            s["Effect"] = {"prefab": "EnemyWreck%d" % tier}
        elif c["class"] == "EnemyFlightAI":
            s["speed"] = round(s["speed"] * plan["speed"], 2)
    for child in root["children"]:
        for c in child.get("components", []):
            if c["class"] == "WeaponLauncher":
                c["settings"]["fireInterval"] = round(c["settings"]["fireInterval"] * plan["fire_interval"], 3)
    return p


def redrawn(base, name, model, wreck=None):
    """A copy of the prefab `base` named `name`, drawn as `model`, leaving the prefab `wreck`."""
    p, root = renamed_copy(base, name)
    root["model"] = model
    for c in root["components"]:
        if wreck and c["class"] == "DamageManager":
            c["settings"]["Effect"] = {"prefab": wreck}
    return p


# The traffic: TrafficCar (a hatchback) and the generated TrafficCar2 (a van) and TrafficCar3 (a
# pickup), each leaving its own wreck (TrafficWreck, TrafficWreck2, TrafficWreck3).
TRAFFIC_DESIGNS = 3


def traffic_prefab_name(design, kind="TrafficCar"):
    return kind if design == 1 else "%s%d" % (kind, design)


def riding_vehicle(base, n, plan):
    p, root = renamed_copy(base, "QuadBike%d" % n)
    for c in root["components"]:
        s = c.setdefault("settings", {})
        if c["class"] == "BikeController":
            for key in ("maxSpeed", "motorForce", "maxSteer", "grip"):
                s[key] = plan[key]
            # The level leans the centre of mass a whole unit sideways while the quad stands still;
            # 5 cm of it steadies the quad without tipping it over.
            s["shiftScale"] = 0.05
        elif c["class"] == "DamageManager":
            s["HP"] = plan["hp"]
        if not s:
            del c["settings"]
    if not any(c["class"] == "ChangeShiftCenter" for c in root["components"]):
        root["components"].append({"class": "ChangeShiftCenter"})
    if not any(c["class"] == "CollisionScript" for c in root["components"]):
        root["components"].append({"class": "CollisionScript"})
    # The engine, heard from the chase camera behind.
    # Its note rises with the quad's speed, up to this model's top speed.
    root["components"].append(comp("EngineSound", clip=asset("sound", "engine_loop"), volume=0.3,
                                   topSpeed=plan["maxSpeed"]))
    # Each quad draws its own model in the catalogue's shared paint and tyres of its number, so the
    # look chosen in the garage shows in the level.
    assert plan["body"] == CATALOGUE["carMats"][n - 1]
    root["children"] = [quad_visual(n, plan["body"], CATALOGUE["tyreMats"][n - 1]) if c["name"] == "Visual" else c
                        for c in root["children"]]
    return p


# --------------------------------------------------------------------------------------------
# The mode button's pictures: a dark disc with a white sign and its word
# --------------------------------------------------------------------------------------------
GLYPHS = {
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}


def icon(word, sign, size=128):
    sub = 4  # samples per pixel side, for smooth edges
    px = []
    cell = 4  # font pixel in image pixels
    text_w = len(word) * 6 * cell - cell
    tx0, ty0 = (size - text_w) / 2, 84

    def in_text(x, y):
        gx, gy = int((x - tx0) // cell), int((y - ty0) // cell)
        if gy < 0 or gy >= 7 or gx < 0:
            return False
        letter, col = divmod(gx, 6)
        return letter < len(word) and col < 5 and GLYPHS[word[letter]][gy][col] == "1"

    for y in range(size):
        row = []
        for x in range(size):
            disc = shape = 0
            for sy in range(sub):
                for sx in range(sub):
                    fx, fy = x + (sx + 0.5) / sub, y + (sy + 0.5) / sub
                    dx, dy = fx - size / 2, fy - size / 2
                    if dx * dx + dy * dy <= (size / 2 - 1) ** 2:
                        disc += 1
                        if sign(fx, fy) or in_text(fx, fy):
                            shape += 1
            n = sub * sub
            d, s = disc / n, shape / n
            # The disc is a dark sea blue, the sign white on top of it.
            r = (0.05 * (d - s) + s) / max(d, 1e-6) if d else 0
            g = (0.3 * (d - s) + s) / max(d, 1e-6) if d else 0
            b = (0.45 * (d - s) + s) / max(d, 1e-6) if d else 0
            a = 0.82 * (d - s) + s
            row.append(tuple(int(round(255 * min(1.0, v))) for v in (r, g, b, a)))
        px.append(row)
    return px


def wings(x, y):
    # Two upward chevrons: lift off.
    for top in (18, 40):
        cx = 64
        dy = y - top
        if 0 <= dy <= 26:
            half = dy * 1.15
            if half - 7 <= abs(x - cx) <= half + 1 and abs(x - cx) <= 34:
                return True
    return False


def wheel(x, y):
    dx, dy = x - 64, y - 46
    r = math.hypot(dx, dy)
    if 22 <= r <= 30:
        return True
    if r < 22 and (abs(dx) < 3 or abs(dy) < 3 or abs(dx - dy) < 4 or abs(dx + dy) < 4):
        return True
    return False


def write_png(path, px):
    h, w = len(px), len(px[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def main():
    with open(os.path.join(CONTENT, "prefabs", "QuadBike.json"), encoding="utf-8") as f:
        base = json.load(f)
    for i, plan in enumerate(VEHICLES):
        write_json(os.path.join(CONTENT, "prefabs", "QuadBike%d.json" % (i + 1)), riding_vehicle(base, i + 1, plan))
    with open(os.path.join(CONTENT, "prefabs", "EnemyCar.json"), encoding="utf-8") as f:
        enemy = json.load(f)
    for tier, plan in sorted(ENEMY_TIERS.items()):
        write_json(os.path.join(CONTENT, "prefabs", enemy_prefab_name(tier) + ".json"), enemy_car(enemy, tier, plan))
    with open(os.path.join(CONTENT, "prefabs", "EnemyWreck.json"), encoding="utf-8") as f:
        enemy_wreck = json.load(f)
    for tier in sorted(ENEMY_TIERS):
        write_json(os.path.join(CONTENT, "prefabs", "EnemyWreck%d.json" % tier),
                   redrawn(enemy_wreck, "EnemyWreck%d" % tier, "enemy_car%d_wreck" % tier))
    prefabs = {}
    for kind in ("TrafficCar", "TrafficWreck"):
        with open(os.path.join(CONTENT, "prefabs", kind + ".json"), encoding="utf-8") as f:
            prefabs[kind] = json.load(f)
    for d in range(2, TRAFFIC_DESIGNS + 1):
        write_json(os.path.join(CONTENT, "prefabs", traffic_prefab_name(d) + ".json"),
                   redrawn(prefabs["TrafficCar"], traffic_prefab_name(d), "traffic_car%d" % d,
                           traffic_prefab_name(d, "TrafficWreck")))
        write_json(os.path.join(CONTENT, "prefabs", traffic_prefab_name(d, "TrafficWreck") + ".json"),
                   redrawn(prefabs["TrafficWreck"], traffic_prefab_name(d, "TrafficWreck"), "traffic_car%d_wreck" % d))
    os.makedirs(os.path.join(CONTENT, "textures"), exist_ok=True)
    for name, word, sign in (("mode_fly", "FLY", wings), ("mode_ride", "RIDE", wheel)):
        path = os.path.join(CONTENT, "textures", name + ".png")
        write_png(path, icon(word, sign))
        print("wrote", os.path.relpath(path, os.path.dirname(CONTENT)))
    write_json(os.path.join(CONTENT, "scenes", "GamePlay.json"), scene())


if __name__ == "__main__":
    main()
