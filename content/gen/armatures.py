"""Skeletal animations in our JSON format (docs/armature-format.md): the
princess's eyes, the cutting scissors and the (unplayed) loading star."""
import json
import math

from common import (INK, HOTPINK, LEMON, GOLD, out_path, surface, save, fill_glossy, star_path,
                    rgb)
from model import EYE_C
import princess

FPS = 60


def write(name, armatures):
    doc = {"version": 1, "frameRate": FPS, "armatures": armatures}
    with open(out_path("image", name), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, sort_keys=True)
        f.write("\n")


# ------------------------------------------------------------ eyes

# Anchor points the model gives its own sprites for each bone.
EYE_ANCHORS = {
    "eyeskin_01": (-0.0018796993, 0.9375),
    "eyeskin_02": (-0.02189781, 1.0396825),
    "eyelash_0": (0.0, 1.0),
    "pupil_0": (0.08564815, 0.8220339),
}
EYE_PICS = {
    "pupil_0": (princess.PUPIL_RECT, "mosp_pupil_0_0.png"),
    "eyeskin_02": (princess.MASK_RECT, "mosp_eyeskin2_0.png"),
    "eyeskin_01": (princess.LID_RECT, "mosp_eyeskin1_0.png"),
    "eyelash_0": (princess.LASH_RECT, "mosp_eyelash_0.png"),
}
LID_OPEN = 0.06       # the lid's setup scale: folded up under the lash line


def bone_origin(bone):
    """Where the bone must sit so that its picture, hung from the anchor the
    model uses, covers its rectangle; in armature space (origin = eye centre)."""
    (x0, y0, w, h), _ = EYE_PICS[bone]
    ax, ay = EYE_ANCHORS[bone]
    return round(x0 + ax * w - EYE_C[0], 3), round(y0 + ay * h - EYE_C[1], 3)


def eye_bones():
    bones = []
    for z, name in enumerate(("pupil_0", "eyeskin_02", "eyeskin_01", "eyelash_0"), 1):
        x, y = bone_origin(name)
        ax, ay = EYE_ANCHORS[name]
        bone = {"name": name, "parent": "", "x": x, "y": y, "rotation": 0, "scaleX": 1,
                "scaleY": LID_OPEN if name == "eyeskin_01" else 1, "z": z,
                "displays": [{"image": EYE_PICS[name][1], "anchorX": ax, "anchorY": ay,
                              "x": 0, "y": 0}]}
        bones.append(bone)
    return bones


def blink(at, frames):
    """Lid and lash key frames for one blink starting at frame `at`."""
    close = 1.0 / LID_OPEN
    lid = [{"frame": at, "scaleY": 1}, {"frame": at + 5, "scaleY": close, "tweenEasing": 2},
           {"frame": at + 11, "scaleY": 1, "tweenEasing": 1}]
    lash = [{"frame": at, "y": 0, "scaleY": 1}, {"frame": at + 5, "y": -103, "scaleY": 0.5},
            {"frame": at + 11, "y": 0, "scaleY": 1}]
    frames["eyeskin_01"] += lid
    frames["eyelash_0"] += lash


def eye_model():
    act = {"eyeskin_01": [{"frame": 0, "scaleY": 1}], "eyelash_0": [{"frame": 0, "y": 0}],
           "pupil_0": [{"frame": 0, "x": 0}, {"frame": 70, "x": 0}, {"frame": 90, "x": -4},
                       {"frame": 130, "x": -4}, {"frame": 150, "x": 3}, {"frame": 175, "x": 3},
                       {"frame": 190, "x": 0}, {"frame": 260, "x": 0}]}
    blink(120, act)
    blink(228, act)       # a double blink now and then
    blink(244, act)
    act["eyeskin_01"].append({"frame": 260, "scaleY": 1})
    act["eyelash_0"].append({"frame": 260, "y": 0})
    arm = {"name": "eye_model55", "bones": eye_bones(), "movements": [
        {"name": "act", "duration": 260, "durationTo": 4, "loop": True, "tweenEasing": 0,
         "bones": act},
        {"name": "stop", "duration": 60, "durationTo": 4, "loop": True, "tweenEasing": 0,
         "bones": {}},
        {"name": "setup", "duration": 1, "durationTo": 0, "loop": False, "tweenEasing": 0,
         "bones": {}},
    ]}
    write("eye_model55.ExportJson", [arm])


# ------------------------------------------------------------ scissors

BLADE_W, BLADE_H = 120, 44


def blade(name, upper):
    """One half of the cutting scissors, pointing left; the pivot is the
    picture's point (0.62, 0.5)."""
    s, c = surface(BLADE_W, BLADE_H)
    px, py = BLADE_W * 0.62, BLADE_H / 2
    k = -1 if upper else 1
    c.new_path()
    c.move_to(4, py + k * 2)
    c.curve_to(30, py - k * 8, 60, py - k * 9, px + 4, py - k * 2)
    c.line_to(px + 4, py + k * 5)
    c.curve_to(60, py + k * 4, 30, py + k * 3, 4, py + k * 2)
    c.close_path()
    fill_glossy(c, rgb(225, 230, 245), (4, py - 10, px + 4, py + 10), lw=3)
    c.new_path()
    c.arc(px + 24, py + k * 9, 12, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc_negative(px + 24, py + k * 9, 6, 2 * math.pi, 0)
    fill_glossy(c, HOTPINK, (px + 12, py + k * 9 - 12, px + 36, py + k * 9 + 12), lw=3)
    c.new_path()
    c.arc(px, py, 4, 0, 2 * math.pi)
    c.set_source_rgb(*GOLD)
    c.fill()
    save(s, name)


def scissor():
    bones = [
        {"name": "blade_back", "parent": "", "x": 0, "y": 0, "z": 1,
         "displays": [{"image": "scissor_blade_b.png", "anchorX": 0.62, "anchorY": 0.5}]},
        {"name": "blade_front", "parent": "", "x": 0, "y": 0, "z": 2,
         "displays": [{"image": "scissor_blade_a.png", "anchorX": 0.62, "anchorY": 0.5}]},
    ]
    snip = {"blade_front": [{"frame": 0, "rotation": -22}, {"frame": 6, "rotation": 0},
                            {"frame": 12, "rotation": -22}],
            "blade_back": [{"frame": 0, "rotation": 22}, {"frame": 6, "rotation": 0},
                           {"frame": 12, "rotation": 22}]}
    arm = {"name": "scissor", "bones": bones, "movements": [
        {"name": "cut", "duration": 12, "loop": True, "tweenEasing": 6, "bones": snip},
        {"name": "idle", "duration": 1, "loop": False, "bones": {}},
    ]}
    write("scissor.ExportJson", [arm])


# ------------------------------------------------------------ loading

def loading_star():
    s, c = surface(96, 96)
    star_path(c, 48, 50, 44, 20, round_tips=0.18)
    fill_glossy(c, LEMON, (4, 4, 92, 92))
    save(s, "loading_star.png")


def loading():
    arm = {"name": "loading", "bones": [
        {"name": "star", "parent": "", "x": 0, "y": 0, "z": 0, "displays": ["loading_star.png"]}],
        "movements": [{"name": "loading", "duration": 60, "loop": True, "bones": {
            "star": [{"frame": 0, "rotation": 0, "scaleX": 1, "scaleY": 1},
                     {"frame": 30, "rotation": 180, "scaleX": 1.15, "scaleY": 1.15},
                     {"frame": 60, "rotation": 360, "scaleX": 1, "scaleY": 1}]}}]}
    write("loading.ExportJson", [arm])


def jobs():
    return [(eye_model,), (scissor,), (blade, "scissor_blade_a.png", True),
            (blade, "scissor_blade_b.png", False), (loading_star,), (loading,)]
