#!/usr/bin/env python3
"""Writes the home screen: content/scenes/MainMenu.json, the ad icon service's configuration
content/ads/ad_icons.json, the two promotion icons content/textures/promo_icon1.png and
promo_icon2.png and the rating stars content/textures/star_empty.png and star_filled.png.

Run it after changing this file; what it writes is committed too.

Object paths that scenario scripts use:
  /Menu                          MainMenu and MainMenuScript (the exit panel's tweens call back here)
  /Canvas                        FocusNavigator, FocusScope (first: Play, back: Quit)
  /Canvas/Buttons/PlayButton     MainMenu.Play        -> "Player_Selection"
  /Canvas/Buttons/GarageButton   MainMenu.Garage      -> "Garage"
  /Canvas/Buttons/RateButton     MainMenu.RateUs, opens /Canvas/RatePanel
  /Canvas/Buttons/MoreButton     MainMenu.MoreApps (shows /Canvas/MoreAppsPanel)
  /Canvas/Buttons/PrivacyButton  MainMenu.PrivacyButton, opens /Canvas/PrivacyPanel
  /Canvas/Buttons/QuitButton     MainMenu.Exit (grows /Canvas/ExitPanel in)
  /Canvas/PromoIcon              MoreAppsAdIcon (placement 0), MoreGames: the promotion icon
  /Canvas/ExitPanel/Box/Yes|No|RateUs   MainMenu.Yes / MainMenu.No / RateUS (the store page)
  /Canvas/RatePanel/Box/Stars/Star1..Star5 (children Empty, Filled), .../Submit, .../Thanks, .../Close
  /Canvas/MoreAppsPanel/Box/Confirm|Cancel   MainMenuScript.MoreApps / MainMenuScript.oncancel
  /Canvas/PrivacyPanel           PopUp: shows Box with the privacy text in Box/Body; Box/Close
"""
import math
import os
import random
import sys

from scene_blocks import (CATALOGUE, FONT, WHITE, asset, call, comp, fill, label, mesh, obj, quad_visual, rect, ref, vehicle_catalogue,
                          write_json, REPO)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "art"))
from pngwrite import write_png  # noqa: E402

random.seed(11)

# The two store pages (held here and written into the scene and the ad icon service's file).
GAME_STORE_PAGE = "https://play.google.com/store/apps/details?id=com.deepquad.game"
MAKER_STORE_PAGE = "https://play.google.com/store/apps/developer?id=Deepquad+Studio"

PRIVACY_TEXT = (
    "deepquad keeps your progress, your bikes and your settings on this device only. "
    "The game counts which screens and buttons are used (no name, no contact details, no location) "
    "to learn which missions are too hard. Promotion icons show our own games; tapping one opens "
    "the store. Clearing the app's data removes everything the game has stored.")

MENU = "/Menu"
SOUNDS = "/UiSounds"
GOLD = [1.0, 0.84, 0.32, 1.0]
BLUE = (0.1, 0.42, 0.66, 0.94)
GREEN = (0.12, 0.62, 0.34, 0.96)
RED = (0.62, 0.2, 0.2, 0.94)
GREY = (0.25, 0.32, 0.38, 0.94)


def menu_call(method, component="MainMenu", arg=None, target=MENU):
    c = call(method, target, component)
    if arg is not None:
        c["call"]["arg"] = arg
    return c


def click_sound():
    return call("Play", SOUNDS, "AudioSource")


def button(name, text, anchor, pos, size, calls, color=BLUE, font_size=44, extra=(), active=True):
    """A button that clicks (sound) and then makes `calls`; reachable by touch, mouse, keys and pad
    through the canvas's FocusNavigator."""
    return obj(name, [rect(anchor, anchor, pos, size), comp("Image", color=list(color)),
                      comp("Button", onClick=[click_sound(), *calls]), *extra],
               children=[obj("Label", [fill(), comp("Text", text=text, fontSize=font_size, font=FONT,
                                                    alignment="MiddleCenter", color=WHITE, raycastTarget=False)])],
               active=active)


def hidden(o):
    o["active"] = False
    return o


def button_ref(path):
    return ref(path, "Button")


# ---- the 3D backdrop: a patch of sea floor with one quad bike turning on a stand ----
def backdrop():
    objects = [
        obj("Main Camera", [comp("Camera", fieldOfView=55.0, nearClipPlane=0.3, farClipPlane=300.0, depth=0.0),
                            comp("AudioListener")], position=(-1.5, 1.2, -6.8), rotation=(9, 0, 0), tag="MainCamera"),
        obj("Sun", [comp("Light", color=[0.75, 0.9, 1.0, 1.0], intensity=1.1)], rotation=(50, -30, 0)),
        obj("Environment", [comp("RenderSettings", ambientLight=[0.2, 0.34, 0.42, 1.0], fog=True,
                                 fogColor=[0.05, 0.26, 0.36, 1.0], fogStartDistance=12.0, fogEndDistance=90.0,
                                 causticStrength=0.35, skybox=asset("material", "SeaSky"))]),
        obj("SeaFloor", [mesh("seafloor", "sand")], position=(0, -3.2, 20)),
    ]
    rocks = []
    for i in range(14):
        a = random.uniform(0.15 * math.pi, 0.85 * math.pi)
        r = random.uniform(14, 45)
        s = random.uniform(0.8, 3.0)
        rocks.append(obj("Rock%02d" % i, [mesh("rock", "rock")], position=(math.cos(a) * r, -0.5, math.sin(a) * r),
                         rotation=(random.uniform(0, 40), random.uniform(0, 360), 0),
                         scale=(s * random.uniform(0.8, 1.4), s * 0.7, s)))
    kelp = []
    for i, (x, z) in enumerate([(-9, 12), (-6.5, 15), (8, 11), (11, 16), (5.5, 18)]):
        h = random.uniform(3.5, 6.5) / 5.0
        o = obj("Kelp%d" % i, [comp("KelpSway")], position=(x, -1.0, z), rotation=(0, random.uniform(0, 360), 0),
                scale=(h, h, h))
        o["model"] = "kelp"
        kelp.append(o)
    corals = []
    for i, (x, z, s) in enumerate([(-4.5, 7, 1.2), (6.5, 6, 1.0), (-1, 13, 1.5)]):
        o = obj("Coral%d" % i, position=(x, -1.0, z), rotation=(0, 70 * i, 0), scale=(s, s, s))
        o["model"] = "coral%d" % (i + 1)
        corals.append(o)
    objects.append(obj("Scenery", children=rocks + kelp + corals))
    # The bike turns on a display stand rising out of the sand, in its look from the garage; the
    # catalogue of the game's first screen stays for every later one.
    objects.append(vehicle_catalogue())
    objects.append(obj("Stand", [mesh("builtin/cylinder", "metal")], position=(1.9, -2.4, 0), scale=(3.4, 1.15, 3.4)))
    objects.append(obj("StandTop", [mesh("builtin/cylinder", "pad_deck")], position=(1.9, -1.27, 0),
                       scale=(3.8, 0.07, 3.8)))
    objects.append(obj("Showcase", [comp("roatating", vector=[0, 0.35, 0])], position=(1.9, -1.2, 0),
                       rotation=(0, -30, 0),
                       children=[quad_visual(1, CATALOGUE["carMats"][0], CATALOGUE["tyreMats"][0], position=(0, 0.7, 0))]))
    objects.append(obj("Bubbles", [comp("ParticleSystem", preset="bubbles")], position=(3.5, -1, 3)))
    objects.append(obj("Music", [comp("MusicPlayer", music=asset("music", "menu_theme"), volume=0.6),
                                 comp("MusicVolume")]))
    objects.append(obj("UiSounds", [comp("AudioSource", clip=asset("sound", "button_click"), volume=0.8)]))
    return objects


# ---- the interface ----
def dialog(name, title, body_children, scope_first, scope_cancel, extra=(), scale=None, box_size=(1100, 640),
           box_active=True):
    """A modal panel: a dim backdrop over the whole screen (it takes the pointer, so the menu under
    it cannot be pressed) and a box in the middle."""
    base = "/Canvas/%s/Box/" % name
    box = obj("Box", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), box_size), comp("Image", color=[0.04, 0.16, 0.24, 0.97])],
              children=[obj("Rim", [rect((0, 1), (1, 1), (0, 0), (0, 10), (0.5, 1)),
                                    comp("Image", color=GOLD, raycastTarget=False)]),
                        label("Title", title, 64, anchor=(0.5, 1), pos=(0, -90), box=(box_size[0] - 80, 100),
                              color=GOLD),
                        *body_children], active=box_active)
    return obj(name, [fill(), comp("ActiveSwitch"),
                      comp("FocusScope", first=button_ref(base + scope_first), cancel=button_ref(base + scope_cancel)),
                      *extra],
               children=[obj("Backdrop", [fill(), comp("Image", color=[0, 0.02, 0.05, 0.72])]), box],
               active=False, scale=scale)


def exit_panel():
    return dialog("ExitPanel", "Leave the sea floor?", [
        label("Body", "Your bikes, looks and unlocked levels are saved.", 40, pos=(0, 70), box=(1000, 120)),
        button("Yes", "YES, QUIT", (0.5, 0), (-250, 225), (420, 120), [menu_call("Yes")], color=RED),
        button("No", "NO, STAY", (0.5, 0), (250, 225), (420, 120), [menu_call("No")], color=GREEN),
        button("RateUs", "RATE US FIRST", (0.5, 0), (0, 75), (520, 86), [], color=GREY, font_size=36,
               extra=[comp("RateUS")]),
    ], "No", "No", scale=(0, 0, 0))


def star_image(name, sprite):
    return obj(name, [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (118, 118)),
                      comp("Image", sprite=asset("sprite", sprite), color=GOLD, raycastTarget=False)])


def rating_panel():
    stars = []
    for i in range(5):
        stars.append(obj("Star%d" % (i + 1), [
            rect((0.5, 0.5), (0.5, 0.5), ((i - 2) * 150, 0), (130, 130)),
            comp("Image", color=[1, 1, 1, 0.06]),
            comp("Button", onClick=[click_sound(), menu_call("ActivateStars", "MainMenuScript", i)])],
            children=[star_image("Empty", "star_empty"), hidden(star_image("Filled", "star_filled"))]))
    show = call("Hide", "/Canvas/RatePanel", "ActiveSwitch")
    return dialog("RatePanel", "Enjoying deepquad?", [
        label("Hint", "Tap the stars to rate the game.", 40, pos=(0, 130), box=(1000, 70)),
        obj("Stars", [rect((0.5, 0.5), (0.5, 0.5), (0, 10), (760, 140))], children=stars),
        button("Submit", "RATE IN THE STORE", (0.5, 0), (-190, 100), (560, 110),
               [menu_call("OnSubmit", "MainMenuScript"), show], color=GREEN, font_size=40, active=False),
        hidden(label("Thanks", "Thank you for rating!", 40, anchor=(0.5, 0), pos=(-190, 100),
                     box=(600, 110), color=WHITE)),
        button("Close", "NOT NOW", (0.5, 0), (330, 100), (340, 110),
               [menu_call("OnReset", "MainMenuScript"), show], color=GREY, font_size=40),
    ], "Stars/Star5", "Close")


def more_apps_panel():
    return dialog("MoreAppsPanel", "More games from our studio", [
        label("Body", "This opens our page in the store.", 42, pos=(0, 40), box=(1000, 120)),
        button("Confirm", "OPEN STORE", (0.5, 0), (-250, 120), (420, 120),
               [menu_call("MoreApps", "MainMenuScript")], color=GREEN),
        button("Cancel", "CANCEL", (0.5, 0), (250, 120), (420, 120),
               [menu_call("oncancel", "MainMenuScript")], color=GREY),
    ], "Confirm", "Cancel")


def privacy_panel():
    body = obj("Body", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1260, 380)),
                        comp("Text", text="", fontSize=36, font=FONT, alignment="UpperLeft", color=WHITE,
                             horizontalOverflow="Wrap", raycastTarget=False)])
    panel = dialog("PrivacyPanel", "Privacy", [
        body,
        button("Close", "CLOSE", (0.5, 0), (0, 90), (400, 110), [call("Hide", "/Canvas/PrivacyPanel", "ActiveSwitch")],
               color=GREY),
    ], "Close", "Close", box_size=(1400, 760), box_active=False,
        extra=[comp("PopUp", pop_up_panel=ref("/Canvas/PrivacyPanel/Box"), text_to_show=PRIVACY_TEXT,
                    pop_up_text=ref("/Canvas/PrivacyPanel/Box/Body", "Text"))])
    return panel


def focus_frame():
    """The keyboard and pad focus: a gold outline the navigator lays over the focused button."""
    t = 8

    def bar(name, a_min, a_max, pivot, size):
        return obj(name, [rect(a_min, a_max, (0, 0), size, pivot), comp("Image", color=GOLD, raycastTarget=False)])

    return obj("FocusFrame", [rect((0, 0), (1, 1), (0, 0), (24, 24))], children=[
        bar("Top", (0, 1), (1, 1), (0.5, 1), (0, t)), bar("Bottom", (0, 0), (1, 0), (0.5, 0), (0, t)),
        bar("Left", (0, 0), (0, 1), (0, 0.5), (t, 0)), bar("Right", (1, 0), (1, 1), (1, 0.5), (t, 0))], active=False)


def main_buttons():
    left = (0, 0.5)
    show = lambda panel: call("Show", "/Canvas/" + panel, "ActiveSwitch")  # noqa: E731
    return obj("Buttons", [fill()], children=[
        button("PlayButton", "PLAY", left, (400, 40), (620, 150), [menu_call("Play")], color=GREEN, font_size=72),
        button("GarageButton", "GARAGE", left, (400, -115), (620, 110), [menu_call("Garage")], font_size=50),
        button("RateButton", "RATE", left, (242, -250), (296, 100), [menu_call("RateUs"), show("RatePanel")],
               font_size=40),
        button("MoreButton", "MORE GAMES", left, (558, -250), (296, 100), [menu_call("MoreApps")], font_size=36),
        button("PrivacyButton", "PRIVACY", left, (242, -370), (296, 100),
               [menu_call("PrivacyButton"), show("PrivacyPanel")], color=GREY, font_size=38),
        button("QuitButton", "QUIT", left, (558, -370), (296, 100), [menu_call("Exit")], color=RED, font_size=40),
    ])


def canvas():
    buttons = "/Canvas/Buttons/"
    promo = obj("PromoIcon", [rect((1, 1), (1, 1), (-140, -140), (190, 190)),
                              comp("Image", enabled=False, color=WHITE),
                              comp("Button", onClick=[click_sound()]), comp("MoreGames"),
                              comp("MoreAppsAdIcon", sceneIndex=0)], active=False)
    children = [
        label("Title", "DEEPQUAD", 132, anchor=(0, 1), pos=(90, -50), box=(1100, 160), align="MiddleLeft",
              color=GOLD, pivot=(0, 1)),
        label("Subtitle", "Ten missions on the sea floor", 46, anchor=(0, 1), pos=(98, -210), box=(1100, 70),
              align="MiddleLeft", pivot=(0, 1)),
        main_buttons(),
        promo,
        rating_panel(),
        more_apps_panel(),
        exit_panel(),
        privacy_panel(),
        focus_frame(),
    ]
    return obj("Canvas", [comp("Canvas", referenceResolution=[1920, 1080], matchWidthOrHeight=0.5),
                          comp("FocusNavigator", highlight=ref("/Canvas/FocusFrame"),
                               submitButtons=["Submit", "Fire1"]),
                          comp("FocusScope", first=button_ref(buttons + "PlayButton"),
                               cancel=button_ref(buttons + "QuitButton"))],
               children=children)


def menu_controller():
    return obj("Menu", [
        comp("MainMenu", exitPanel=ref("/Canvas/ExitPanel"), moreappspanel=ref("/Canvas/MoreAppsPanel"),
             promoIcon=ref("/Canvas/PromoIcon")),
        comp("MainMenuScript", MoreAppsPanel=ref("/Canvas/MoreAppsPanel"),
             EmptyStars=[ref("/Canvas/RatePanel/Box/Stars/Star%d/Empty" % (i + 1)) for i in range(5)],
             FilledStars=[ref("/Canvas/RatePanel/Box/Stars/Star%d/Filled" % (i + 1)) for i in range(5)],
             submitButton=ref("/Canvas/RatePanel/Box/Submit"), ThanksText=ref("/Canvas/RatePanel/Box/Thanks"),
             promoIcon=ref("/Canvas/PromoIcon"), gameStorePage=GAME_STORE_PAGE, makerStorePage=MAKER_STORE_PAGE)])


# ---- the promotion icons: our own two games, as the ad icon service draws them ----
def promo_icon(path, top, bottom, accent):
    n = 128
    px = bytearray(n * n * 4)
    for y in range(n):
        for x in range(n):
            # A rounded square (corner radius 22) with a vertical gradient, a wave and a wheel.
            cx, cy = min(max(x, 22), n - 23), min(max(y, 22), n - 23)
            d = math.hypot(x - cx, y - cy)
            alpha = max(0.0, min(1.0, 22.5 - d))
            t = y / (n - 1)
            c = [top[k] * (1 - t) + bottom[k] * t for k in range(3)]
            wave = 78 + 7 * math.sin(x / 9.0)
            if y > wave:
                c = [c[k] * 0.55 + accent[k] * 0.2 for k in range(3)]
            r = math.hypot(x - 64, y - 56)
            if 20 <= r <= 31:
                c = [accent[k] for k in range(3)]
            elif r < 9:
                c = [1.0, 1.0, 1.0]
            i = (y * n + x) * 4
            px[i:i + 4] = bytes([int(255 * max(0.0, min(1.0, v))) for v in c] + [int(255 * alpha)])
    write_png(path, n, n, px)
    print("wrote", os.path.relpath(path, REPO))


def star_png(path, filled):
    """A white five-pointed star (the image tints it): solid, or an outline over a faint fill."""
    n, ss = 128, 4
    outer = [(64 + 60 * math.sin(math.pi * 2 * k / 10) * (1 if k % 2 == 0 else 0.42),
              68 - 60 * math.cos(math.pi * 2 * k / 10) * (1 if k % 2 == 0 else 0.42)) for k in range(10)]
    inner = [(64 + (x - 64) * 0.7, 66 + (y - 68) * 0.7) for x, y in outer]

    def inside(poly, x, y):
        hit = False
        for i in range(len(poly)):
            (x1, y1), (x2, y2) = poly[i], poly[i - 1]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    px = bytearray(n * n * 4)
    for y in range(n):
        for x in range(n):
            cover = 0.0
            for sy in range(ss):
                for sx in range(ss):
                    u, v = x + (sx + 0.5) / ss, y + (sy + 0.5) / ss
                    if inside(outer, u, v):
                        cover += 1.0 if filled or not inside(inner, u, v) else 0.18
            a = cover / (ss * ss)
            i = (y * n + x) * 4
            px[i:i + 4] = bytes([255, 255, 255, int(255 * a)])
    write_png(path, n, n, px)
    print("wrote", os.path.relpath(path, REPO))


def main():
    scene = {"scene": "MainMenu", "objects": [menu_controller(), *backdrop(), canvas()]}
    write_json(os.path.join(REPO, "content", "scenes", "MainMenu.json"), scene)
    os.makedirs(os.path.join(REPO, "content", "ads"), exist_ok=True)
    write_json(os.path.join(REPO, "content", "ads", "ad_icons.json"), {
        "moreAppsAddress": MAKER_STORE_PAGE,
        "rateAddress": GAME_STORE_PAGE,
        # 0: the home screen's icon; 1: the bike selection's; 2: the level selection's.
        "placements": [["promo_icon1", "promo_icon2"], ["promo_icon2", "promo_icon1"], ["promo_icon1", "promo_icon2"]],
    })
    star_png(os.path.join(REPO, "content", "textures", "star_empty.png"), False)
    star_png(os.path.join(REPO, "content", "textures", "star_filled.png"), True)
    promo_icon(os.path.join(REPO, "content", "textures", "promo_icon1.png"),
               (0.1, 0.55, 0.85), (0.02, 0.18, 0.35), (1.0, 0.78, 0.2))
    promo_icon(os.path.join(REPO, "content", "textures", "promo_icon2.png"),
               (0.9, 0.35, 0.2), (0.35, 0.06, 0.12), (0.3, 0.95, 0.85))


if __name__ == "__main__":
    main()
