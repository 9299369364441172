#!/usr/bin/env python3
"""Writes the generated rooms of the world plan into the play scene.

Reads assets/scenes/world_plan.json and rewrites assets/scenes/game.json in place:
every top-level object whose name starts with "mundo_" is replaced by the ones built
from the plan (one holder per generated room, holding the room object and its entry
trigger, and the world map's canvas), and the game controller's `salas` becomes the
plan's rooms in index order followed by the entries that are not rooms (the rooms'
parts under the plane collider roots). The text of every other object is left as it
stands, so the script can be run again after scene changes elsewhere; a second run
changes nothing.

Run from the repository root: python3 scripts/world/build_world.py [--check]
(--check: exit 1 when game.json is not what the plan gives, writing nothing).
"""
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENE = os.path.join(ROOT, "assets", "scenes", "game.json")
PLAN = os.path.join(ROOT, "assets", "scenes", "world_plan.json")

PREFIX = "mundo_"
MAP_CANVAS = PREFIX + "mapa"
BACK_Z = -1.1
WALL_T = 0.5          # wall thickness
DOOR_H = 4.0          # height of an opening between two generated rooms
HOLE_HALF = 2.6       # half width of a hole in a floor
STEP_MAX = 1.2        # rise of one stair platform: what a single jump climbs with room to spare
STEP_DX = 1.3         # stair platforms alternate this far either side of their x
STEP_W = 1.8
LAYER_GROUND, LAYER_PLATFORM, LAYER_WALL, LAYER_ZONE, LAYER_INTERACT = 1, 3, 10, 18, 16
MAP_SCALE = 1.6       # world map: pixels per world unit
MAP_CENTRE = (180.0, -56.0)
MAP_PANEL = "_GameController/PauseCanvas/panelMap"

WALL_COLOUR = [0.42, 0.4, 0.5, 1]
FLOOR_COLOUR = [0.5, 0.46, 0.4, 1]


def r3(v):
    v = round(v + 0.0, 3)
    return int(v) if v == int(v) else v


def box(name, layer, cx, cy, w, h, sprite="ground", colour=None, order=0):
    sr = {"sprite": sprite, "sortingOrder": order}
    if colour:
        sr["color"] = colour
    return {"name": name, "layer": layer,
            "transform": {"position": [r3(cx), r3(cy), 0], "scale": [r3(w / 2), r3(h / 2), 1]},
            "components": [{"type": "SpriteRenderer", "fields": sr},
                           {"type": "BoxCollider2D", "fields": {"size": [2, 2]}}]}


def platform(name, cx, top, w):
    return {"name": name, "layer": LAYER_PLATFORM, "transform": {"position": [r3(cx), r3(top - 0.15), 0]},
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "platform", "sortingOrder": 1}},
                           {"type": "BoxCollider2D", "fields": {"size": [r3(w), 0.3], "usedByEffector": True}},
                           {"type": "PlatformEffector2D"}]}


def spans_without(x0, x1, holes):
    out, at = [], x0
    for a, b in sorted(holes):
        a, b = max(a, x0), min(b, x1)
        if b <= a:
            continue
        if a > at:
            out.append((at, a))
        at = max(at, b)
    if at < x1:
        out.append((at, x1))
    return [s for s in out if s[1] - s[0] > 0.05]


def stair(prefix, x, frm, to, step_max=STEP_MAX):
    """Platforms from a floor at `frm` up to a top at `to`, alternating either side of x,
    none rising more than `step_max` over the one before."""
    n = max(1, math.ceil((to - frm) / step_max - 1e-6))
    rise = (to - frm) / n
    out = []
    for k in range(1, n + 1):
        side = -1 if k % 2 else 1
        out.append(platform("%s_%d" % (prefix, k), x + side * STEP_DX, frm + k * rise, STEP_W))
    return out


def build_room(room, rooms, gc_paths):
    name = room["name"]
    x0, y0, x1, y1 = room["rect"]
    holder = PREFIX + name
    path = holder + "/" + name
    content_path = path + "/conteudo"
    fy = room.get("floor_y")
    floor_top = y0 if fy is None else fy
    rng = random.Random(room["index"] * 7919 + 39)

    def L(v, base):  # world -> local
        return v - base

    kids = []
    # Floor, with holes where a drop leads down.
    holes = []
    for e in room.get("links", []):
        if e["kind"] == "drop" and "at" in e:
            half = e.get("hole_half", HOLE_HALF)
            holes.append((e["at"] - half, e["at"] + half))
    if fy is not None:
        thick = max(0.5, fy - y0)
        segs = room.get("floor_segments") or [[x0, x1]]
        n = 0
        for sa, sb in segs:
            for a, b in spans_without(sa, sb, holes):
                n += 1
                kids.append(box("chao_%d" % n, LAYER_GROUND, L((a + b) / 2, x0), L(fy - thick / 2, y0), b - a, thick,
                                colour=FLOOR_COLOUR))
    # Walls: generated neighbours get an opening of DOOR_H above the floor; hand-built
    # ones bring their own walls; "walls" in the plan says which sides stay open.
    open_sides = room.get("walls", {})
    for side, wx in (("west", x0 + WALL_T / 2), ("east", x1 - WALL_T / 2)):
        if side in open_sides:
            # The neighbour's own walls close only its height: wall off the rest of this
            # side, so that nobody walks out above or below the neighbour.
            covered = [(rooms[e["to"]]["rect"][1], rooms[e["to"]]["rect"][3]) for e in room.get("links", [])
                       if e.get("side") == side and e["kind"] == "walk"]
            for k, (a, b) in enumerate(spans_without(y0, y1, covered), 1):
                if b - a > 0.1:
                    kids.append(box("%s_%d" % ({"west": "parede_oeste", "east": "parede_leste"}[side], k), LAYER_WALL,
                                    L(wx, x0), L((a + b) / 2, y0), WALL_T, b - a, colour=WALL_COLOUR))
            continue
        gen_link = [e for e in room.get("links", []) if e.get("side") == side and e["kind"] == "walk"]
        bottom = floor_top
        if gen_link:
            bottom = floor_top + DOOR_H
        if y1 - bottom > 0.1:
            kids.append(box({"west": "parede_oeste", "east": "parede_leste"}[side], LAYER_WALL, L(wx, x0), L((bottom + y1) / 2, y0), WALL_T, y1 - bottom,
                            colour=WALL_COLOUR))
    # Stairs: up to every room above that a hole leads down from, and those the plan lists.
    n = 0
    for e in room.get("links", []):
        if e["kind"] == "climb" and "at" in e:
            upper = rooms[e["to"]]
            top = upper["rect"][1] if upper.get("floor_y") is None else upper["floor_y"]
            n += 1
            for p in stair("degrau_%d" % n, L(e["at"], x0), L(floor_top, y0), L(top, y0)):
                kids.append(p)
    for s in room.get("stairs", []):
        n += 1
        for p in stair("degrau_%d" % n, L(s["x"], x0), L(s["from"], y0), L(s["to"], y0), s.get("rise", STEP_MAX)):
            kids.append(p)
        if "landing" in s:
            a, b = s["landing"]
            kids.append(platform("patamar_%d" % n, L((a + b) / 2, x0), L(s["to"], y0), b - a))
    for k, (a, b, top) in enumerate(room.get("ledges", []), 1):
        kids.append(platform("ressalto_%d" % k, L((a + b) / 2, x0), L(top, y0), b - a))

    # The room controller.
    respawn = {"id": room["id"], "Ativa_objetos": [path, content_path], "map": MAP_CANVAS + "/quadro/capas/capa_" + name,
               "tileOrder": 1}
    bed = room.get("bed")
    if bed is not None:
        respawn["salaDeSalvar"] = True
        respawn["saveposition"] = [r3(bed), r3(floor_top + 0.75), BACK_Z]
    kids.append({"name": "respawn", "transform": {"position": [r3(L((x0 + x1) / 2, x0)), r3(L(floor_top + 2, y0)), 0]},
                 "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sign", "color": [1, 0.3, 0.9, 0.6]}},
                                {"type": "respawn", "fields": respawn}]})
    if bed is not None:
        kids.append({"name": "cama", "transform": {"position": [r3(L(bed, x0)), r3(L(floor_top + 0.4, y0)), 0]},
                     "components": [
                         {"type": "SpriteRenderer", "fields": {"sprite": "bed", "sortingOrder": 2}},
                         {"type": "Animator", "fields": {"controller": "cama"}},
                         {"type": "reSkin", "fields": {"spriteName": "allcama_b"}},
                         {"type": "skinCama"},
                         {"type": "colisorSave", "fields": {"obj": ["saveHud/confirmaSave", "Canvas/panelHud"],
                                                            "BalaoAnimation": "player/Balloon/balao"}},
                         {"type": "save", "fields": {"Player": "player"}}],
                     "children": [{"name": "sensor", "layer": LAYER_INTERACT,
                                   "transform": {"position": [0, -0.4, 0]},
                                   "components": [{"type": "BoxCollider", "fields": {"isTrigger": True,
                                                                                     "size": [1.6, 0.1, 1]}}]}]})
        kids.append({"name": "checkpoint", "layer": LAYER_ZONE,
                     "transform": {"position": [r3(L(bed, x0)), r3(L(floor_top + 1.5, y0)), 0]},
                     "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [2, 3]}},
                                    {"type": "TriggerCall", "fields": {"calls": [{"target": path + "/respawn",
                                                                                   "method": "save"}]}}]})

    # What the room holds, asleep until the room is entered.
    content = []
    margin = 3.0
    spots = [x0 + margin + (x1 - x0 - 2 * margin) * (k + 0.5) / 6 for k in range(6)]
    spots = [s for s in spots if all(abs(s - (h[0] + h[1]) / 2) > HOLE_HALF + 1 for h in holes)]
    if bed is not None:
        spots = [s for s in spots if abs(s - bed) > 2.5]
    rng.shuffle(spots)
    for k in range(room.get("enemies", 0)):
        if not spots:
            break
        sx = spots.pop()
        content.append({"template": "enemies/orc", "name": "orc_%d" % (k + 1),
                        "transform": {"position": [r3(L(sx, x0)), r3(L(floor_top + 0.6, y0)), 0],
                                      "scale": [rng.choice([-1, 1]), 1, 1]}})
    for k in range(room.get("breakables", 0)):
        if not spots:
            break
        sx = spots.pop()
        me = content_path + "/caixote_%d" % (k + 1)
        content.append({"name": "caixote_%d" % (k + 1),
                        "transform": {"position": [r3(L(sx, x0)), r3(L(floor_top + 0.46, y0)), 0]},
                        "components": [
                            {"type": "SpriteRenderer", "fields": {"sprite": "itens/caixote", "sortingOrder": 5,
                                                                  "color": [0.6, 0.45, 0.3, 1]}},
                            {"type": "BoxCollider2D", "fields": {"size": [0.8, 0.92], "isTrigger": True}},
                            {"type": "boxDamage"},
                            {"type": "drop", "fields": {"maximoMoedas": 3, "coins": ["pickups/moeda", "pickups/moeda_prata"],
                                                        "dropvida": ["pickups/comida", "pickups/mana"],
                                                        "dropespecial": "pickups/especial", "dropposition": me}}]})
    if room.get("chest") and spots:
        sx = spots.pop()
        content.append({"name": "bau", "transform": {"position": [r3(L(sx, x0)), r3(L(floor_top + 0.35, y0)), 0]},
                        "components": [{"type": "BoxCollider2D", "fields": {"size": [0.8, 0.7], "isTrigger": True}},
                                       {"type": "Animator", "fields": {"controller": "bau"}},
                                       {"type": "Chest", "fields": {"loot": "pickups/moeda",
                                                                    "fxSword": "world/objects/faisca"}}],
                        "children": [{"name": "visual", "components": [
                                          {"type": "SpriteRenderer", "fields": {"sprite": "chest", "sortingOrder": 4}}]},
                                     {"name": "sensor", "layer": LAYER_INTERACT,
                                      "transform": {"position": [0, -0.29, 0]},
                                      "components": [{"type": "BoxCollider",
                                                      "fields": {"isTrigger": True, "size": [0.84, 0.12, 1]}}]}]})
    coins = room.get("coins", 0)
    if coins:
        cx = x0 + (x1 - x0) * rng.uniform(0.3, 0.7)
        if any(abs(cx - (h[0] + h[1]) / 2) < HOLE_HALF + 1 for h in holes):
            cx = x0 + 2.5
        for k in range(coins):
            content.append({"template": "pickups/moeda", "name": "moeda_%d" % (k + 1),
                            "transform": {"position": [r3(L(cx + 0.6 * k, x0)), r3(L(floor_top + 0.3, y0)), 0]}})
    kids.append({"name": "conteudo", "active": False, "children": content})

    room_obj = {"name": name, "children": kids}
    entry = {"name": "entrada", "layer": LAYER_ZONE,
             "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": True,
                                                                  "offset": [r3((x1 - x0) / 2), r3((y1 - y0) / 2)],
                                                                  "size": [r3(x1 - x0), r3(y1 - y0)]}},
                            {"type": "TriggerCall", "fields": {"tag": "Player", "calls": [
                                {"target": path + "/respawn", "method": "destroi"},
                                {"target": path + "/respawn", "method": "spawn"}]}}]}
    gc_paths.append(path)
    return {"name": holder, "transform": {"position": [r3(x0), r3(y0), BACK_Z]}, "children": [room_obj, entry]}


def map_canvas(plan):
    """The world map of the map screen: one cell per room and area, and a cover over each
    room, keyed by the room, that goes once the room is found (a generated room's entry
    removes it at once, the others when the board is next shown)."""
    cells, covers = [], []

    def ui(rect):
        x0, y0, x1, y1 = rect
        return ([r3(((x0 + x1) / 2 - MAP_CENTRE[0]) * MAP_SCALE), r3(((y0 + y1) / 2 - MAP_CENTRE[1]) * MAP_SCALE)],
                [r3(max(2.0, (x1 - x0) * MAP_SCALE - 1)), r3(max(2.0, (y1 - y0) * MAP_SCALE - 1))])

    for r in plan["rooms"] + plan["areas"]:
        pos, size = ui(r["rect"])
        colour = [0.45, 0.65, 0.9, 1] if r.get("generated") else [0.55, 0.85, 0.55, 1]
        cells.append({"name": r["name"], "transform": {"position": pos},
                      "components": [{"type": "Image", "fields": {"size": size, "color": colour,
                                                                  "raycastTarget": False}}]})
        if "key" in r:
            covers.append({"name": "capa_" + r["name"], "transform": {"position": pos},
                           "components": [{"type": "Image", "fields": {"size": size, "color": [0.05, 0.05, 0.07, 1],
                                                                       "raycastTarget": False}},
                                          {"type": "persist", "fields": {"id": r["key"]}}]})
    back = {"name": "fundo", "components": [{"type": "Image", "fields": {"size": [840, 340],
                                                                      "color": [0.08, 0.12, 0.1, 1],
                                                                      "raycastTarget": False}}]}
    board = {"name": "quadro", "active": False, "children": [{"name": "fundo", "children": [back]},
                                                            {"name": "salas", "children": cells},
                                                            {"name": "capas", "children": covers}]}
    return {"name": MAP_CANVAS,
            "components": [{"type": "Canvas", "fields": {"sortingOrder": 26}},
                           {"type": "mapaMundo", "fields": {"painel": MAP_PANEL, "quadro": MAP_CANVAS + "/quadro"}}],
            "children": [board]}


def spans(text):
    i = text.index('"objects"')
    i = text.index("[", i) + 1
    dec = json.JSONDecoder()
    out, j = [], i
    while True:
        while text[j] in " \t\r\n,":
            j += 1
        if text[j] == "]":
            return i, out, j
        obj, end = dec.raw_decode(text, j)
        out.append((obj.get("name"), obj, j, end))
        j = end


def dump_object(o):
    """A generated root: one line per child object of its room."""
    lines = ['    {"name": %s, "transform": %s, "children": [' % (json.dumps(o["name"]), json.dumps(o["transform"]))]
    room, entry = o["children"]
    lines.append('      {"name": %s, "children": [' % json.dumps(room["name"]))
    lines.append(",\n".join("        " + json.dumps(k) for k in room["children"]))
    lines.append("      ]},")
    lines.append("      " + json.dumps(entry))
    lines.append("    ]}")
    return "\n".join(lines)


def dump_map(o):
    board = o["children"][0]
    lines = ['    {"name": %s, "components": %s, "children": [' % (json.dumps(o["name"]), json.dumps(o["components"])),
             '      {"name": %s, "active": false, "children": [' % json.dumps(board["name"])]
    groups = []
    for g in board["children"]:
        groups.append('        {"name": %s, "children": [\n%s\n        ]}' %
                      (json.dumps(g["name"]), ",\n".join("          " + json.dumps(c) for c in g["children"])))
    lines.append(",\n".join(groups))
    lines.append("      ]}")
    lines.append("    ]}")
    return "\n".join(lines)


def replace_salas(text, start, end, salas):
    """The game controller's object text with its `salas` list replaced."""
    seg = text[start:end]
    k = seg.index('"salas"')
    a = seg.index("[", k)
    _, stop = json.JSONDecoder().raw_decode(seg, a)
    line = seg.rfind("\n", 0, k) + 1
    indent = " " * (k - line)
    items = ",\n".join(indent + "  " + json.dumps(s) for s in salas)
    return seg[:a] + "[\n" + items + "\n" + indent + "]" + seg[stop:]


def build(text, plan):
    head, objs, tail_at = spans(text)
    rooms = {r["name"]: r for r in plan["rooms"] + plan["areas"]}
    gc_paths = []
    generated = []
    salas = []
    for r in plan["rooms"]:
        if r["generated"]:
            generated.append(build_room(r, rooms, gc_paths))
            salas.append(PREFIX + r["name"] + "/" + r["name"])
        else:
            salas.append(r["name"])
    pieces = []
    gc_seen = False
    for name, obj, a, b in objs:
        if name and name.startswith(PREFIX):
            continue
        if name == "_GameController":
            gc_seen = True
            old = next(c for c in obj["components"] if c["type"] == "_GameController")["fields"].get("salas", [])
            extra = [s for s in old if s not in salas and "/" in s and s.split("/", 1)[0] in ("mapaA", "mapaB")]
            pieces.append(replace_salas(text, a, b, salas + extra))
        else:
            pieces.append(text[a:b])
    if not gc_seen:
        sys.exit("build_world: no _GameController in the scene")
    pieces += [dump_object(g) for g in generated]
    pieces.append(dump_map(map_canvas(plan)))
    return text[:head] + "\n    " + ",\n    ".join(p.strip() for p in pieces) + "\n  " + text[tail_at:]


def main():
    check = "--check" in sys.argv[1:]
    text = open(SCENE).read()
    plan = json.load(open(PLAN))
    out = build(text, plan)
    json.loads(out)  # what is written must read back
    if check:
        if out != text:
            print("build_world: game.json is not what the plan gives; run scripts/world/build_world.py")
            sys.exit(1)
        return
    if out != text:
        with open(SCENE, "w") as f:
            f.write(out)
    n = sum(1 for r in plan["rooms"] if r["generated"])
    print("build_world: %d generated rooms, %d rooms in salas" % (n, len(plan["rooms"])))


if __name__ == "__main__":
    main()
