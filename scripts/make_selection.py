#!/usr/bin/env python3
"""Writes the screens between the main menu and the level: content/scenes/Player_Selection.json
(the priced quad bike selection), content/scenes/LevelSelection.json (ten levels on two pages and
the loading panel) and content/scenes/SpinWheel.json (the prize wheel's screen), each over a patch
of sea floor.

Run it after changing this file; the generated scenes are committed too. Standard library only and
fixed seeds, so running it twice gives the same bytes.

The interface is laid out on a 1920x1080 canvas that scales with the screen (match 0.5): the
visible canvas is 1920x1080 at 16:9, about 1660x1250 at 4:3 and 2150x970 at 20:9, so everything
sits within 1600x940 of the centre or is anchored to an edge.

Object paths that test scripts can use (docs/automation.md):

Player_Selection
  /Selection                    VehicleSelectionController (LastIndex 5, prices in PRICES)
  /Showroom/Turntable/Bikes     VehicleModels: Bike1..Bike5 (only Bike1 shown at the start)
  /Canvas/Back                  OnBack ("Cancel")
  /Canvas/Balance/Coins         TotalCoinsText
  /Canvas/Previous, /Canvas/Next    browsing ("Previous", "Next")
  /Canvas/Lock                  VehiclesLockImage
  /Canvas/Price, /Canvas/Price/Caption, /Canvas/Price/Icon, /Canvas/Price/Value
                                the price row: PriceText, MoneyIcon, VehiclePriceText
  /Canvas/Buy, /Canvas/Play     BuyButton (OnBuy), PlayButton (OnPlay); both "Submit"
  /Canvas/Stats/Stats1..Stats5  _stats
  /Canvas/BuyDlg                the confirmation, over the whole screen: Panel/Yes (OnBuyYes,
                                "Submit"), Panel/No (UpdateUI, which closes it; "Cancel")
  /Canvas/PromoHolder           MoreAppsAdIcon (placement 1), MoreGames: the promotion icon

LevelSelection
  /Levels                       LevelController
  /Canvas/Content               content; pages Page1 (levels 1-5), Page2 (6-10), each with
                                Level1..Level5 / Level6..Level10 and a Lock child on every button
  /Canvas/PreviousPage, /Canvas/NextPage   paging ("Previous", "Next")
  /Canvas/Loading               loading (SetLoadingOn shows Loading/Caption, whose LoadingDots
                                run its Dot1..Dot3); Loading/Bar/Fill is inner
  /Canvas/Back                  GotoMenu ("Cancel"); /Canvas/SpinWheel  GotoSpinWheel
  /Canvas/MoreAppsHolder        MoreAppsAdIcon (placement 2), MoreGames: the more-apps icon
  /Showroom/Chosen              vexicleselection: the bike chosen in the selection

SpinWheel
  /Wheel                        SpinWheel: /Canvas/Coins/Count, Diamonds/Count, Gems/Count
  /Canvas/Back                  GotoLevelSelection ("Cancel")
  /Canvas/Warmup                loadingscreen1 (hides itself after 4 s)
"""
import math
import os
import random

from make_gameplay import VEHICLES, drawn, kelp, pick, ROCKS
from scene_blocks import (CATALOGUE, FONT, WHITE, asset, button, comp, fill, label, mesh, obj, quad_visual, rect, ref,
                          vehicle_catalogue, write_json)

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.normpath(os.path.join(HERE, "..", "content", "scenes"))

# Remaining price of each bike on a fresh store; the first is owned from the start.
PRICES = [0, 1000, 2500, 4000, 6000]
NAMES = ["SCOUT", "RANGER", "BRUISER", "STRIKER", "LEVIATHAN"]

GOLD = [1.0, 0.82, 0.25, 1]
PANEL = (0.02, 0.12, 0.2, 0.78)
GREEN = (0.1, 0.6, 0.3, 0.95)
BLUE = (0.1, 0.45, 0.7, 0.92)
GREY = (0.25, 0.3, 0.36, 0.92)


def click_call(method, target, component):
    return {"call": {"target": ref(target), "component": component, "method": method}}


CLICK = {"call": {"target": ref("/ClickSound"), "component": "AudioSource", "method": "Play"}}


def promo_holder(name, placement):
    """A corner holder the ad icon service draws a promotion icon into (its Image stays off until
    then); refreshed every 8.5 s while it is shown, and a tap opens the more-apps page."""
    return obj(name, [rect((1, 0), (1, 0), (-40, 40), (200, 200), (1, 0)), comp("Image", enabled=False, color=WHITE),
                      comp("Button", onClick=[CLICK]), comp("MoreGames"), comp("MoreAppsAdIcon", sceneIndex=placement)])


def sbutton(name, text, anchor, pos, size, on_click, color=BLUE, font_size=44, key=None, arg=None):
    """A button that clicks audibly before its own call."""
    if arg is not None:
        on_click["call"]["arg"] = arg
    b = button(name, text, anchor, pos, size, on_click, color, font_size, key)
    b["components"][2]["settings"]["onClick"].insert(0, CLICK)
    return b


def image(name, anchor, pos, size, color, sprite=None, pivot=(0.5, 0.5), children=(), active=True, raycast=False,
          extra=()):
    settings = dict(color=list(color), raycastTarget=raycast)
    if sprite:
        settings["sprite"] = asset("sprite", sprite)
    return obj(name, [rect(anchor, anchor, pos, size, pivot), comp("Image", **settings), *extra],
               children=children, active=active)


def coin(name, pos, size=64, active=True):
    """The balance's coin: a gold disc with a darker rim."""
    return image(name, (0.5, 0.5), pos, (size, size), GOLD, "builtin/dot", active=active, children=[
        image("Rim", (0.5, 0.5), (0, 0), (size * 0.7, size * 0.7), (0.75, 0.55, 0.1, 1), "builtin/ring")])


def canvas(children):
    return obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5)],
               children=children)


# ---- the sea floor behind every screen ----

def sea_floor(rnd, camera_pos, camera_rot, fov=40.0):
    """Camera, light, fog, floor, rocks, kelp, bubbles and the sea's hum: the Showcase's floor
    seen from close by."""
    objects = [
        obj("Main Camera", [comp("Camera", fieldOfView=fov, nearClipPlane=0.3, farClipPlane=300.0, depth=0.0),
                            comp("AudioListener"),
                            comp("AudioSource", clip=asset("sound", "purchase"), playOnAwake=False,
                                 ignorePause=True, volume=0.9)],
            position=camera_pos, rotation=camera_rot, tag="MainCamera"),
        obj("Sun", [comp("Light", color=[0.75, 0.9, 1.0, 1.0], intensity=1.15)], rotation=(55, -35, 0)),
        obj("Environment", [comp("RenderSettings", ambientLight=[0.2, 0.34, 0.42, 1.0], fog=True,
                                 fogColor=[0.05, 0.26, 0.36, 1.0], fogStartDistance=12.0, fogEndDistance=90.0,
                                 skybox=asset("material", "SeaSky"))]),
        obj("SeaFloor", [mesh("seafloor", "sand")], position=(0, -3.2, 20)),
        # The bikes on show wear the looks dressed in the garage.
        vehicle_catalogue(),
    ]
    rocks = []
    for i in range(16):
        a = rnd.uniform(math.radians(20), math.radians(160))
        r = rnd.uniform(9, 40)
        s = rnd.uniform(1.0, 3.5)
        name = "Rock%02d" % i
        rocks.append(drawn(obj(name, position=(math.cos(a) * r, s * 0.2 - 0.4, math.sin(a) * r + 2),
                               rotation=(rnd.uniform(-10, 10), rnd.uniform(0, 360), 0),
                               scale=(s * rnd.uniform(1.0, 1.5), s * rnd.uniform(0.5, 0.9), s)),
                           pick(name, ROCKS), {"Rock": "rock"}))
    for i, (x, z) in enumerate([(-7, 9), (8, 12), (-14, 20), (15, 24), (3, 30)]):
        rocks.append(kelp("Kelp%d" % i, x, z, 4, rnd))
    objects.append(obj("Scenery", children=rocks))
    objects.append(obj("Bubbles", [comp("ParticleSystem", preset="bubbles")], position=(2.5, -0.5, 3)))
    objects.append(obj("Ambience", [comp("AudioSource", clip=asset("sound", "underwater_loop"), loop=True,
                                         playOnAwake=True, volume=0.5)]))
    objects.append(obj("ClickSound", [comp("AudioSource", clip=asset("sound", "button_click"), playOnAwake=False,
                                           ignorePause=True, volume=0.8)]))
    return objects


def bike(n, active=True, name=None):
    """Quad bike n (from 1) in its look from the garage, standing on the turntable."""
    return obj(name or "Bike%d" % n, children=[quad_visual(n, CATALOGUE["carMats"][n - 1], CATALOGUE["tyreMats"][n - 1],
                                                           position=(0, 0.7, 0))],
               active=active)


def turntable(children, spin=0.25):
    return obj("Showroom", children=[
        obj("Pedestal", [mesh("builtin/cylinder", "pad_deck")], position=(0, -0.1, 0), scale=(4.2, 0.1, 4.2)),
        obj("Rim", [mesh("builtin/cylinder", "glow_cyan")], position=(0, -0.12, 0), scale=(4.4, 0.08, 4.4)),
        obj("Turntable", [comp("roatating", vector=[0, spin, 0])], rotation=(0, 210, 0), children=children),
    ])


# ---- Player_Selection ----

def stat_row(name, caption, value, fraction, y):
    return obj(name, [rect((0, 1), (1, 1), (0, y), (0, 60), (0.5, 1))], children=[
        label("Caption", caption, 30, (0, 0.5), (24, 0), (220, 50), "MiddleLeft", pivot=(0, 0.5)),
        label("Value", value, 30, (1, 0.5), (-24, 0), (200, 50), "MiddleRight", GOLD, pivot=(1, 0.5)),
        image("Back", (0, 0), (24, 0), (432, 10), (1, 1, 1, 0.15), pivot=(0, 0), children=[
            obj("Fill", [rect((0, 0), (1, 1)), comp("Image", color=[0.3, 0.85, 1.0, 1], fillMethod="Horizontal",
                                                    fillAmount=round(fraction, 3), raycastTarget=False)])]),
    ])


def stats_panel(i):
    v = VEHICLES[i]
    hp_max = max(p["hp"] for p in VEHICLES)
    speed_max = max(p["maxSpeed"] for p in VEHICLES)
    grip_max = max(p["grip"] for p in VEHICLES)
    return image("Stats%d" % (i + 1), (0, 0), (0, 0), (480, 300), PANEL, pivot=(0, 0), active=i == 0, children=[
        label("Name", "QUAD %d  %s" % (i + 1, NAMES[i]), 38, (0.5, 1), (0, -16), (460, 56), pivot=(0.5, 1)),
        stat_row("Hull", "HULL", "%d" % v["hp"], v["hp"] / hp_max, -84),
        stat_row("Speed", "TOP SPEED", "%d m/s" % v["maxSpeed"], v["maxSpeed"] / speed_max, -154),
        stat_row("Grip", "GRIP", "%d %%" % round(v["grip"] * 100), v["grip"] / grip_max, -224),
    ])


def player_selection():
    rnd = random.Random(61)
    objects = [obj("Selection", [comp(
        "VehicleSelectionController",
        TotalCoinsText=ref("/Canvas/Balance/Coins", "Text"),
        VehiclePriceText=ref("/Canvas/Price/Value", "Text"),
        BuyButton=ref("/Canvas/Buy"), PlayButton=ref("/Canvas/Play"),
        PriceText=ref("/Canvas/Price/Caption"), MoneyIcon=ref("/Canvas/Price/Icon"),
        BuyDlg=ref("/Canvas/BuyDlg"), VehiclesLockImage=ref("/Canvas/Lock"),
        ButtonSoundMusic=asset("sound", "purchase"),
        Vehicles_List=[[ref("/Showroom/Turntable/Bikes/Bike%d" % (i + 1)), i, p] for i, p in enumerate(PRICES)],
        VehicleModels=ref("/Showroom/Turntable/Bikes"),
        LastIndex=len(PRICES),
        _stats=[ref("/Canvas/Stats/Stats%d" % (i + 1)) for i in range(len(PRICES))])])]
    objects += sea_floor(rnd, (0, 2.4, -6.2), (15, 0, 0))
    objects.append(turntable([obj("Bikes", children=[bike(n, n == 1) for n in range(1, len(PRICES) + 1)])]))

    sel = "/Selection"
    ctl = "VehicleSelectionController"
    ui = [
        label("Title", "CHOOSE YOUR QUAD", 64, (0.5, 1), (0, -80), (1000, 90)),
        sbutton("Back", "BACK", (0, 1), (160, -80), (240, 100), click_call("OnBack", sel, ctl), GREY, key="Cancel"),
        image("Balance", (1, 1), (-40, -30), (400, 100), PANEL, pivot=(1, 1), children=[
            coin("Icon", (-140, 0)),
            obj("Coins", [rect((0.5, 0.5), (0.5, 0.5), (50, 0), (280, 90)),
                          comp("Text", text="0", fontSize=56, font=FONT, alignment="MiddleLeft", color=GOLD,
                               raycastTarget=False)]),
        ]),
        sbutton("Previous", "<", (0, 0.5), (130, 60), (150, 180), click_call("Previous", sel, ctl), font_size=90,
                key="Previous"),
        sbutton("Next", ">", (1, 0.5), (-130, 60), (150, 180), click_call("Next", sel, ctl), font_size=90,
                key="Next"),
        image("Lock", (0.5, 0.5), (0, 330), (300, 70), (0.6, 0.12, 0.1, 0.9), active=False, children=[
            image("Shackle", (0, 0.5), (46, 10), (44, 44), (1, 1, 1, 1), "builtin/ring"),
            image("Body", (0, 0.5), (46, -8), (44, 32), (1, 1, 1, 1)),
            label("Text", "LOCKED", 40, (0.5, 0.5), (24, 0), (220, 60)),
        ]),
        obj("Stats", [rect((0, 0), (0, 0), (40, 40), (480, 300), (0, 0))],
            children=[stats_panel(i) for i in range(len(PRICES))]),
        obj("Price", [rect((0.5, 0), (0.5, 0), (0, 250), (560, 90))], children=[
            label("Caption", "PRICE", 44, (0.5, 0.5), (-170, 0), (200, 80), "MiddleRight"),
            coin("Icon", (-30, 0), 60),
            obj("Value", [rect((0.5, 0.5), (0.5, 0.5), (140, 0), (260, 80)),
                          comp("Text", text="0", fontSize=60, font=FONT, alignment="MiddleLeft", color=GOLD,
                               raycastTarget=False)]),
        ]),
        sbutton("Buy", "BUY", (0.5, 0), (0, 120), (380, 130), click_call("OnBuy", sel, ctl), (0.8, 0.55, 0.1, 0.95),
                font_size=56, key="Submit"),
        sbutton("Play", "PLAY", (0.5, 0), (0, 120), (380, 130), click_call("OnPlay", sel, ctl), GREEN, font_size=56,
                key="Submit"),
        # The promotion icon the ad icon service draws here (placement 1); a tap opens the maker's page.
        promo_holder("PromoHolder", 1),
    ]
    ui.append(obj("BuyDlg", [fill(), comp("Image", color=[0, 0, 0, 0.6])], active=False, children=[
        image("Panel", (0.5, 0.5), (0, 0), (940, 500), (0.03, 0.17, 0.26, 0.97), raycast=True, children=[
            label("Question", "Buy this quad?", 60, (0.5, 1), (0, -90), (860, 90)),
            label("Note", "Its price comes off your balance. You need more than the price.", 32,
                  (0.5, 1), (0, -180), (860, 100)),
            sbutton("No", "NO", (0.5, 0), (-200, 100), (300, 120), click_call("UpdateUI", sel, ctl), GREY,
                    font_size=52, key="Cancel"),
            sbutton("Yes", "YES", (0.5, 0), (200, 100), (300, 120), click_call("OnBuyYes", sel, ctl), GREEN,
                    font_size=52, key="Submit"),
        ]),
    ]))
    objects.append(canvas(ui))
    return {"scene": "Player_Selection", "objects": objects}


# ---- LevelSelection ----
PAGE_OFFSET = 2600  # canvas units between the pages: the other page is off even a 20:9 screen
LEVEL_SPACING = 250


def level_button(n):
    x = ((n - 1) % 5 - 2) * LEVEL_SPACING
    b = sbutton("Level%d" % n, str(n), (0.5, 0.5), (x, 0), (210, 210),
                click_call("OnClick", "/Levels", "LevelController"), BLUE, font_size=96, arg=n)
    b["children"][0]["components"][0] = rect((0, 0), (1, 1), (0, 14), (0, -28))
    b["children"].append(label("Caption", "LEVEL", 26, (0.5, 0), (0, 30), (200, 40), color=[0.8, 0.92, 1, 1]))
    b["children"].append(obj("Lock", [fill(), comp("Image", color=[0.03, 0.07, 0.11, 0.96], raycastTarget=False)],
                             children=[
                                 label("Number", str(n), 64, (0.5, 1), (0, -50), (200, 80), color=[0.45, 0.52, 0.6, 1]),
                                 image("Shackle", (0.5, 0.5), (0, -4), (40, 40), (0.85, 0.9, 0.95, 1), "builtin/ring"),
                                 image("Body", (0.5, 0.5), (0, -26), (54, 38), (0.85, 0.9, 0.95, 1)),
                                 label("Text", "LOCKED", 26, (0.5, 0), (0, 26), (200, 40),
                                       color=[0.85, 0.9, 0.95, 1]),
                             ]))
    return b


def page(k):
    first = k * 5 + 1
    return obj("Page%d" % (k + 1), [rect((0.5, 0.5), (0.5, 0.5), (k * PAGE_OFFSET, 0), (1500, 400))], children=[
        label("Heading", "LEVELS %d \u2013 %d" % (first, first + 4), 40, (0.5, 1), (0, 20), (800, 60),
              color=[0.8, 0.92, 1, 1]),
        *[level_button(n) for n in range(first, first + 5)],
    ])


def level_selection():
    rnd = random.Random(72)
    objects = [obj("Levels", [comp(
        "LevelController",
        levelBtns=[ref("/Canvas/Content/Page%d/Level%d" % ((n - 1) // 5 + 1, n)) for n in range(1, 11)],
        locks=[ref("/Canvas/Content/Page%d/Level%d/Lock" % ((n - 1) // 5 + 1, n)) for n in range(1, 11)],
        loading=ref("/Canvas/Loading"), content=ref("/Canvas/Content"),
        inner=ref("/Canvas/Loading/Bar/Fill", "Image"),
        pos=[[0, 0], [-PAGE_OFFSET, 0]],
        pages=[ref("/Canvas/Content/Page1"), ref("/Canvas/Content/Page2")])])]
    objects += sea_floor(rnd, (0, 3.0, -7.5), (6, 0, 0))
    objects.append(turntable([obj("Chosen", [comp("vexicleselection", quadbike=[
        ref("/Showroom/Turntable/Chosen/Bike%d" % n) for n in range(1, 6)])],
        children=[bike(n, False) for n in range(1, 6)])], spin=0.2))

    lc = "LevelController"
    # The caption's first three children are the dots; the first one is always up.
    dots = [label("Dot%d" % (i + 1), ".", 64, (0.5, 0.5), (84 + 28 * i, 0), (40, 100)) for i in range(3)]
    for d in dots[1:]:
        d["active"] = False
    ui = [
        label("Title", "SELECT A LEVEL", 64, (0.5, 1), (0, -80), (1000, 90)),
        obj("Content", [rect((0.5, 0.5), (0.5, 0.5), (0, 90), (1500, 400))], children=[page(0), page(1)]),
        sbutton("PreviousPage", "<", (0, 0.5), (100, 90), (120, 200), click_call("PreviousPage", "/Levels", lc),
                font_size=90, key="Previous"),
        sbutton("NextPage", ">", (1, 0.5), (-100, 90), (120, 200), click_call("NextPage", "/Levels", lc),
                font_size=90, key="Next"),
        obj("Loading", [fill(), comp("Image", color=[0.0, 0.04, 0.07, 0.94]),
                        comp("SetLoadingOn", loadingPanal=ref("/Canvas/Loading/Caption"))], active=False, children=[
            obj("Caption", [rect((0.5, 0.5), (0.5, 0.5), (0, 120), (1000, 100)), comp("LoadingDots")], active=False,
                children=dots + [label("Text", "DIVING IN", 64, (0.5, 0.5), (-290, 0), (700, 100), "MiddleRight")]),
            image("Bar", (0.5, 0.5), (0, 0), (900, 46), (0.12, 0.2, 0.27, 1), children=[
                obj("Fill", [rect((0, 0), (1, 1), (0, 0), (-10, -10)),
                             comp("Image", color=[0.3, 0.85, 1.0, 1], fillMethod="Horizontal", fillAmount=0.0,
                                  raycastTarget=False)])]),
            label("Tip", "Tip: rockets lock on to cars close ahead; guns reach further.", 34, (0.5, 0.5), (0, -110),
                  (1200, 60), color=[0.8, 0.92, 1, 1]),
        ]),
        # Back and the wheel stay on top of the loading panel: either still leaves the screen.
        sbutton("Back", "BACK", (0, 1), (160, -80), (240, 100), click_call("GotoMenu", "/Levels", lc), GREY,
                key="Cancel"),
        sbutton("SpinWheel", "PRIZE WHEEL", (1, 1), (-200, -80), (320, 100), click_call("GotoSpinWheel", "/Levels", lc),
                (0.75, 0.45, 0.1, 0.95), font_size=40),
        # The more-apps icon the ad icon service draws here (placement 2).
        promo_holder("MoreAppsHolder", 2),
    ]
    objects.append(canvas(ui))
    return {"scene": "LevelSelection", "objects": objects}


# ---- SpinWheel ----

def wheel():
    colours = [(0.85, 0.3, 0.2, 1), (0.95, 0.75, 0.2, 1), (0.2, 0.6, 0.9, 1), (0.3, 0.8, 0.4, 1)]
    spokes = [image("Spoke%d" % i, (0.5, 0.5), (0, 0), (16, 500), colours[i % 4])
              for i in range(8)]
    for i, s in enumerate(spokes):
        s["transform"] = {"rotation": [0.0, 0.0, 22.5 * i]}
    return image("Wheel", (0.5, 0.5), (-330, -20), (520, 520), (0.9, 0.95, 1.0, 0.95), "builtin/dot",
                 extra=[comp("roatating", vector=[0, 0, -0.4])], children=[
                     image("Rim", (0.5, 0.5), (0, 0), (540, 540), GOLD, "builtin/ring"),
                     *spokes,
                     image("Hub", (0.5, 0.5), (0, 0), (110, 110), GOLD, "builtin/dot"),
                 ])


def counter(name, caption, colour, y):
    return obj(name, [rect((0.5, 0.5), (0.5, 0.5), (330, y), (560, 90))], children=[
        image("Icon", (0, 0.5), (45, 0), (70, 70), colour, "builtin/dot"),
        label("Caption", caption, 44, (0, 0.5), (110, 0), (260, 80), "MiddleLeft", pivot=(0, 0.5)),
        obj("Count", [rect((1, 0.5), (1, 0.5), (0, 0), (180, 80), (1, 0.5)),
                      comp("Text", text="0", fontSize=52, font=FONT, alignment="MiddleRight", color=list(colour),
                           raycastTarget=False)]),
    ])


def spin_wheel():
    rnd = random.Random(83)
    objects = [obj("Wheel", [comp("SpinWheel", coinsText=ref("/Canvas/Coins/Count", "Text"),
                                  diamondsText=ref("/Canvas/Diamonds/Count", "Text"),
                                  gemsText=ref("/Canvas/Gems/Count", "Text"))])]
    objects += sea_floor(rnd, (0, 3.0, -9.0), (4, 0, 0))
    ui = [
        label("Title", "PRIZE WHEEL", 64, (0.5, 1), (0, -80), (1000, 90)),
        wheel(),
        image("Pointer", (0.5, 0.5), (-330, 270), (40, 70), (1, 1, 1, 1)),
        image("Info", (0.5, 0.5), (330, 0), (680, 640), PANEL),
        label("Soon", "The wheel opens soon: one free spin a day for coins, diamonds and gems.", 36,
              (0.5, 0.5), (330, 240), (620, 160), color=[0.85, 0.93, 1, 1]),
        counter("Coins", "COINS", GOLD, 80),
        counter("Diamonds", "DIAMONDS", [0.55, 0.9, 1.0, 1], -30),
        counter("Gems", "GEMS", [0.85, 0.45, 1.0, 1], -140),
        label("Note", "Wheel coins are their own; bikes are bought with the balance you win in levels.", 28,
              (0.5, 0.5), (330, -260), (620, 100), color=[0.7, 0.8, 0.9, 1]),
        image("Warmup", (0.5, 0), (0, 60), (900, 70), PANEL, extra=[comp("loadingscreen1",
                                                                         loadingBar=ref("/Canvas/Warmup/Bar/Fill",
                                                                                        "Image"))], children=[
            label("Text", "Polishing the wheel", 30, (0, 0.5), (20, 0), (360, 60), "MiddleLeft", pivot=(0, 0.5)),
            image("Bar", (1, 0.5), (-20, 0), (460, 24), (1, 1, 1, 0.15), pivot=(1, 0.5), children=[
                obj("Fill", [fill(), comp("Image", color=[0.3, 0.85, 1.0, 1], fillMethod="Horizontal",
                                          fillAmount=0.0, raycastTarget=False)])]),
        ]),
        sbutton("Back", "BACK", (0, 1), (160, -80), (240, 100), click_call("GotoLevelSelection", "/Wheel", "SpinWheel"),
                GREY, key="Cancel"),
    ]
    objects.append(canvas(ui))
    return {"scene": "SpinWheel", "objects": objects}


def main():
    write_json(os.path.join(SCENES, "Player_Selection.json"), player_selection())
    write_json(os.path.join(SCENES, "LevelSelection.json"), level_selection())
    write_json(os.path.join(SCENES, "SpinWheel.json"), spin_wheel())


if __name__ == "__main__":
    main()
