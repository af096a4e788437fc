"""Step templates (the JSON prefabs the game loads) for the art generators: nodes with a
transform, pictures, skeletons, the pointing hand, and writing them under assets/."""

import json
import os

from svgkit import ASSETS


def node(name, pos=None, scale=None, rot=None, comps=(), children=(), active=None, **extra):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    tr = {}
    if pos is not None:
        tr["position"] = [round(pos[0], 2), round(pos[1], 2), 0]
    if rot is not None:
        tr["rotation"] = [0, 0, rot]
    if scale is not None:
        tr["scale"] = [scale, scale, 1] if not isinstance(scale, (list, tuple)) else [scale[0], scale[1], 1]
    if tr:
        n["transform"] = tr
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    n.update(extra)
    return n


def sprite(name, path, pos, order=0, scale=100, active=None, **comp):
    return node(name, pos, scale, comps=[{"type": "SpriteRenderer", "sprite": path, "sortingOrder": order, **comp}], active=active)


def spine(name, path, pos, order=10, anim="1", scale=100, active=None, loop=True, **comp):
    c = {"type": "SkeletonAnimation", "skeletonData": path, "sortingOrder": order}
    if anim:
        c["animationName"] = anim
        c["loop"] = loop
    c.update(comp)
    return node(name, pos, scale, comps=[c], active=active)


def hint(pos, active=None, name="hint", right_touch=False):
    """The pulsing hand, its fingertip at `pos` (the finger points up to the left); with
    `right_touch` it stays until the step takes a touch where it points (the step hides it)."""
    touch_hint = {"type": "TouchHint"} | ({"hideOnPress": False} if right_touch else {})
    return sprite(name, "default/hand", (pos[0] + 44, pos[1] - 48), 900, 100, active, **{}) | {
        "components": [{"type": "SpriteRenderer", "sprite": "default/hand", "sortingOrder": 900}, touch_hint]}


def save(path, data):
    full = os.path.join(ASSETS, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")
    return path


def game_scene(ko, en, cards, texts, title_y=170, slots=None):
    """A game's scene templates: ko + "Prefabs/GameScene" shows the opening and ending pictures
    and `cards` card pictures of ko + "Sprites/" in `slots` card slots (one a card by default),
    plays the narrations and card sounds of ko + "Sound/" and titles them texts["ko"] (opening,
    ending), the opening's `title_y` above the middle; en + "Prefabs/GameScene" extends it and
    swaps only the sounds (en + "Sound/") and the titles (texts["en"])."""
    spr = ko + "Sprites/"
    slots = cards if slots is None else slots
    save(ko + "Prefabs/GameScene", {
        "base": "Game/Default/Default/Prefabs/GameScene", "name": "GameScene",
        "components": [{"type": "GameScene", "opNarrSound": ko + "Sound/narr_op", "edNarrSound": ko + "Sound/narr_ed",
                        "cardScaleIdx": 2, "cardSlotCnt": slots, "cardSprList": [spr + f"card_{i}" for i in range(cards)],
                        "cardAudioList": [ko + f"Sound/card_{i}" for i in range(cards)]}],
        "overrides": {
            "Canvas/Panel/opening_btn": {"components": [{"type": "Image", "sprite": spr + "opening"}]},
            "Canvas/Panel/opening_btn/Text": {"rect": {"anchoredPosition": [0, title_y], "sizeDelta": [900, 140]},
                                              "components": [{"type": "Text", "text": texts["ko"][0]}]},
            "Canvas/Panel/ending_btn": {"components": [{"type": "Image", "sprite": spr + "ending"}]},
            "Canvas/Panel/ending_btn/Text": {"components": [{"type": "Text", "text": texts["ko"][1]}]},
        }})
    save(en + "Prefabs/GameScene", {
        "base": ko + "Prefabs/GameScene", "name": "GameScene",
        "components": [{"type": "GameScene", "opNarrSound": en + "Sound/narr_op", "edNarrSound": en + "Sound/narr_ed",
                        "cardAudioList": [en + f"Sound/card_{i}" for i in range(cards)]}],
        "overrides": {
            "Canvas/Panel/opening_btn/Text": {"components": [{"type": "Text", "text": texts["en"][0]}]},
            "Canvas/Panel/ending_btn/Text": {"components": [{"type": "Text", "text": texts["en"][1]}]},
        }})
