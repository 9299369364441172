#!/usr/bin/env python3
"""Writes the world plan, assets/scenes/world_plan.json, from the layout below and from
what the play scene already holds.

The hand-built rooms of assets/scenes/game.json keep their places: their rectangles are
read from their entry triggers and what they hold from their components. The generated
rooms (connectors across the gaps between them, and the lower world, a band of rooms
below them) are laid out here. build_world.py then turns the plan into scene objects.

Run from the repository root: python3 scripts/world/plan_world.py
"""
import json
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENE = os.path.join(ROOT, "assets", "scenes", "game.json")
PLAN = os.path.join(ROOT, "assets", "scenes", "world_plan.json")

GENERATED_ID = "mundo"   # room controller id of every generated room
BACK_Z = -1.1
# Rise of one stair step where the way on must be climbable with a single jump (its
# peak lifts the feet about 1.6).
SINGLE_JUMP_RISE = 1.2

# The lower world: a band of rooms of one size below the hand-built strip, walked as a
# serpentine (west to east on even rows, back on odd ones), with climbs between rows at
# both ends of each row and in the middle.
BAND_X0 = -60.0
BAND_TOP = -40.0
CELL_W = 24.0
CELL_H = 14.0
BAND_COLS = 20
BAND_ROOMS = 157
BAND_LOOP_COL = 10
BED_EVERY = 8

# Hand-built rooms with a controller, in the order they take in `salas` around the
# generated ones; the final arena must be room 179.
FINAL_ARENA = "sala_mulher"
FINAL_INDEX = 179

# Areas of the play scene without a room controller (always on, outside `salas`):
# name -> rectangle [x0, y0, x1, y1].
AREAS = {
    "sala_habilidades": [-12.5, 10.65, 12.5, 17.0],
    "sala_ataques": [35.0, -2.0, 80.75, 16.0],
    "sala_objetos": [80.75, -2.0, 117.25, 16.0],
    "sala_chefe1": [132.75, -2.35, 151.25, 5.6],
}


def walk(o, pos=(0.0, 0.0, 0.0), sc=(1.0, 1.0), path=""):
    t = o.get("transform", {})
    lp = t.get("position", [0, 0, 0])
    s = t.get("scale", [1, 1, 1])
    wp = (pos[0] + lp[0] * sc[0], pos[1] + lp[1] * sc[1], pos[2] + (lp[2] if len(lp) > 2 else 0))
    ws = (sc[0] * s[0], sc[1] * s[1])
    p = path + o["name"]
    yield p, o, wp, ws
    for c in o.get("children", []):
        yield from walk(c, wp, ws, p + "/")


def collider_rect(comp, wp, ws):
    f = comp.get("fields", {})
    if comp["type"] == "PolygonCollider2D":
        xs = [wp[0] + q[0] * ws[0] for q in f["points"]]
        ys = [wp[1] + q[1] * ws[1] for q in f["points"]]
        return [min(xs), min(ys), max(xs), max(ys)]
    sz = f.get("size", [1, 1])
    off = f.get("offset", [0, 0])
    cx, cy = wp[0] + off[0] * ws[0], wp[1] + off[1] * ws[1]
    w, h = abs(sz[0] * ws[0]), abs(sz[1] * ws[1])
    return [cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2]


def r2(v):
    return round(v + 0.0, 2)


def survey(scene):
    """Hand-built rooms: name -> {id, rect, holds, z}, and what stands where."""
    rooms, triggers, things = {}, {}, []
    for root in scene["objects"]:
        if root["name"].startswith("mundo_"):
            continue
        for path, o, wp, ws in walk(root):
            for c in o.get("components", []):
                t, f = c["type"], c.get("fields", {})
                if t == "respawn":
                    rooms[path.rsplit("/", 1)[0]] = {"id": f.get("id", ""), "fields": f}
                elif t == "TriggerCall":
                    for call in f.get("calls", []):
                        if call.get("method") == "spawn" and call["target"].endswith("/respawn"):
                            for cc in o.get("components", []):
                                if cc["type"] in ("BoxCollider2D", "PolygonCollider2D"):
                                    triggers[call["target"][: -len("/respawn")]] = collider_rect(cc, wp, ws)
                things.append((path, t, f, wp))
    return rooms, triggers, things


KIND_OF = {
    "save": "beds", "door": "doors", "porta": "doors", "icecave": "doors", "elevador": "lifts",
    "elevador_unlock": "lift_panels", "porco_teleport": "stations", "unlokTeleport": "teleport_unlocks",
    "mapGatilho": "plane_walks", "cutscene": "story_scenes", "EnemyDamage": "enemies",
    "EnemyDamageVoador": "enemies", "boxDamage": "breakables", "paredeQuebra": "breakables",
    "luminarias": "breakables", "Chest": "chests", "Jaula": "cages", "shop": "shop",
    "chefe1": "bosses", "chefao": "bosses", "fireBoss": "bosses", "minhocaStart": "bosses",
    "startmulher": "bosses", "PickupHeath": "story_pickups",
}


# What the survey cannot place (objects without a place of their own in the room).
MANUAL_HOLDS = {
    "sala_chefe1": {"bosses": ["sala_chefe1/moldes/chefe1"]},
    "sala_mulher": {"bosses": ["sala_mulher/startmulher"]},
}


def inside(rect, p):
    return rect[0] - 0.01 <= p[0] <= rect[2] + 0.01 and rect[1] - 0.01 <= p[1] <= rect[3] + 0.01


def holds_of(rect, things, prefix):
    h = {}
    for path, t, f, wp in things:
        kind = KIND_OF.get(t)
        if not kind or not inside(rect, wp):
            continue
        if prefix and not (path == prefix or path.startswith(prefix + "/") or path.startswith("area_portas/")
                           or "/" not in path):
            continue
        label = path
        if t == "PickupHeath" and f.get("funcao"):
            label = path + " (" + f["funcao"] + ")"
        h.setdefault(kind, [])
        if label not in h[kind]:
            h[kind].append(label)
    for kind, labels in MANUAL_HOLDS.get(prefix, {}).items():
        h.setdefault(kind, []).extend(x for x in labels if x not in h.get(kind, []))
    return {k: sorted(v) for k, v in sorted(h.items())}


def gen_room(name, rect, **kw):
    r = {"name": name, "id": GENERATED_ID, "generated": True, "rect": [r2(v) for v in rect]}
    r.update(kw)
    return r


def band_rooms():
    """The lower world: (name, rect, row, col) in serpentine order."""
    out = []
    for i in range(BAND_ROOMS):
        row, k = divmod(i, BAND_COLS)
        col = k if row % 2 == 0 else BAND_COLS - 1 - k
        x0 = BAND_X0 + col * CELL_W
        y1 = BAND_TOP - row * CELL_H
        out.append(("sala_m%03d" % (i + 1), [x0, y1 - CELL_H, x0 + CELL_W, y1], row, col))
    return out


def main():
    scene = json.load(open(SCENE))
    built, triggers, things = survey(scene)
    for name in built:
        if name not in triggers:
            sys.exit("plan_world: the room %s has no entry trigger" % name)

    links = []   # (a, b, kind, extra)

    def link(a, b, kind, **extra):
        links.append((a, b, kind, extra))

    gen = {}

    # Connectors across the gaps of the hand-built strip.
    gen["sala_m_ponte_chefe1"] = gen_room(
        "sala_m_ponte_chefe1", [117.25, -2.0, 132.75, 16.0], floor_y=0.0, bed=121.0,
        walls={"west": None, "east": None},
        stairs=[{"x": 130.4, "from": 0.0, "to": 6.1, "landing": [130.0, 132.75], "rise": SINGLE_JUMP_RISE}],
        # a step inside the arena's gate: its floor lies 1.65 below the bridge's
        ledges=[[132.75, 134.0, -0.85]],
        note="a bed before the brute's arena; the brute's gate opens to the west once he is beaten")
    gen["sala_m_poco"] = gen_room(
        "sala_m_poco", [117.25, -40.0, 132.0, -2.0], floor_y=None,
        note="a shaft from the bridge down to the lower world")
    gen["sala_m_sobre_chefe1"] = gen_room(
        "sala_m_sobre_chefe1", [132.75, 5.6, 151.25, 16.0], floor_y=6.1, walls={"west": None, "east": None},
        note="over the brute's arena")
    gen["sala_m_subida_mulher"] = gen_room(
        "sala_m_subida_mulher", [151.25, 5.6, 175.5, 34.0], floor_y=6.1, walls={"west": None, "east": None},
        ledges=[[173.2, 175.5, 17.9], [171.0, 175.5, 26.65]], stairs=[{"x": 171.6, "from": 6.1, "to": 26.65, "rise": SINGLE_JUMP_RISE}],
        bed=158.0, enemies=1, coins=3, note="a bed before the final arena; up to it and over it",
        stations=["estacao_subida/estacao_porco_3"], teleport_unlocks=["estacao_subida/desbloqueio_porco_3"])
    gen["sala_m_sobre_mulher"] = gen_room(
        "sala_m_sobre_mulher", [175.5, 26.15, 195.35, 34.0], floor_y=26.65, walls={"west": None, "east": None},
        coins=3, note="over the final arena")
    gen["sala_m_ante_marionete"] = gen_room(
        "sala_m_ante_marionete", [195.35, 16.0, 215.0, 34.0], floor_y=18.2, floor_segments=[[195.35, 215.0]],
        walls={"west": None, "east": None}, bed=213.2,
        ledges=[[195.35, 199.0, 26.65]], stairs=[{"x": 200.6, "from": 17.9, "to": 26.65, "rise": SINGLE_JUMP_RISE}],
        note="a bed before the marionette's arena")
    gen["sala_m_poco_fogo"] = gen_room(
        "sala_m_poco_fogo", [250.0, -21.5, 255.0, 28.7], floor_y=-20.5, walls={"west": None, "east": None},
        # gone down on the way to the fire arena; back up with the cape's double jump
        stairs=[{"x": 252.5, "from": -20.5, "to": 18.2, "rise": 1.9}], bed=253.4,
        note="a shaft from the marionette's arena down to the fire arena, with a bed at its foot")
    gen["sala_m_passagem_minhoca"] = gen_room(
        "sala_m_passagem_minhoca", [290.0, -21.5, 294.75, 10.0], floor_y=-20.5, walls={"west": None, "east": None},
        # the floor reaches a little under the fire arena's, so that the room change at the
        # threshold never leaves the player over nothing
        floor_segments=[[289.4, 294.75]],
        stairs=[{"x": 292.4, "from": -20.5, "to": 0.0, "landing": [292.0, 294.75], "rise": 1.1}], bed=292.4,
        note="from the fire arena up to the worm's cave, with a bed")
    gen["sala_m_passagem_portas"] = gen_room(
        "sala_m_passagem_portas", [330.25, -2.0, 334.75, 16.0], floor_y=0.0, walls={"west": None, "east": None},
        coins=2, bed=332.5, note="from the worm's cave to the doors hall, with a bed")
    gen["sala_m_passagem_historia"] = gen_room(
        "sala_m_passagem_historia", [380.25, -2.0, 384.5, 16.0], floor_y=0.0, walls={"west": None, "east": None},
        coins=2, note="from the doors hall to the story hall")

    # Walls of hand-built rooms cut open for a link: (room, link partner) -> what was changed.
    openings = {
        ("sala_objetos", "sala_m_ponte_chefe1"): "sala_objetos/parede_fim: cut open at y 0..4 (the wall now stands above it)",
        ("sala_chefe1", "sala_m_ponte_chefe1"): "sala_chefe1/parede_esquerda: cut to y 2.5..5 (done here); below it the gate portao_chefe1 (sala2) shuts the way until the brute is beaten, and arena_fecha (now tagged Finish, for his turn) while he fights",
        ("sala_chefe1", "sala_m_sobre_chefe1"): "sala_chefe1/colisor_teto_feche1: shortened to x 138.3..150.7 and colisor_teto_oeste over x 133.25..136.1 (done here), the way in from above, just east of the encounter (the cannon's button under it wakes only with the brute's intermission)",
        ("sala_mulher", "sala_m_subida_mulher"): "sala_mulher/parede_esquerda: cut open at y 17.9..21.5 (the wall now stands above it)",
        ("sala_marionete", "sala_m_poco_fogo"): "sala_marionete/parede_leste: cut open at y 18.2..21.5 (the wall now stands above it)",
        ("sala_fogo", "sala_m_passagem_minhoca"): "sala_fogo/parede_leste: cut open at y -20.5..-17 (the wall now stands above it)",
        ("sala_minhoca", "sala_m_passagem_minhoca"): "sala_minhoca/parede_oeste: cut open at y 0..4 (the wall now stands above it)",
        ("sala_minhoca", "sala_m_passagem_portas"): "sala_minhoca/parede_leste: cut open at y 0..4 (the wall now stands above it)",
        ("sala_portas", "sala_m_passagem_portas"): "area_portas/paredes/parede_esq: cut open at y 0..4 (the wall now stands above it)",
        ("sala_baixa", "sala_m_passagem_historia"): "area_portas/paredes/parede_dir: cut open at y 0..4 (the wall now stands above it)",
        ("sala_historia", "sala_m_passagem_historia"): "sala_historia/parede_oeste: cut open at y 0..4 (the wall now stands above it)",
    }

    # The hand-built strip, west to east.
    link("sala_secreta", "sala_oeste", "walk", via="the secret wall sala_oeste/rachadura (broken by a blow)")
    link("sala_oeste", "sala_espinhos", "walk")
    link("sala_espinhos", "sala_inicio", "walk")
    link("sala_inicio", "sala_habilidades", "walk", via="the trampoline")
    link("sala_inicio", "sala_inimigos", "walk")
    link("sala_inimigos", "sala_ataques", "walk")
    link("sala_ataques", "sala_objetos", "walk")
    link("sala_objetos", "sala_m_ponte_chefe1", "walk")
    link("sala_m_ponte_chefe1", "sala_chefe1", "walk", gate="boss1")
    link("sala_m_ponte_chefe1", "sala_m_sobre_chefe1", "walk")
    link("sala_m_ponte_chefe1", "sala_m_poco", "drop")
    link("sala_m_sobre_chefe1", "sala_m_subida_mulher", "walk")
    link("sala_m_sobre_chefe1", "sala_chefe1", "drop", at=137.2, hole_half=1.1, one_way=True)  # over the cannon's button, narrow enough to jump over
    link("sala_m_subida_mulher", "sala_mulher", "walk", gate="ice_cave")
    link("sala_m_subida_mulher", "sala_m_sobre_mulher", "walk")
    link("sala_m_sobre_mulher", "sala_m_ante_marionete", "walk")
    link("sala_m_ante_marionete", "sala_marionete", "walk")
    link("sala_marionete", "sala_m_poco_fogo", "walk")
    link("sala_m_poco_fogo", "sala_fogo", "walk")
    link("sala_fogo", "sala_m_passagem_minhoca", "walk")
    link("sala_m_passagem_minhoca", "sala_minhoca", "walk")
    link("sala_minhoca", "sala_m_passagem_portas", "walk")
    link("sala_m_passagem_portas", "sala_portas", "walk")
    link("sala_portas", "sala_baixa", "door", via="area_portas/porta_a and porta_b")
    link("sala_baixa", "sala_alta", "lift", gate="lift", via="area_portas/elevador")
    link("sala_portas", "sala_alta", "teleport", gate="teleport_alta", via="area_portas/portal_porco")
    link("sala_portas", "sala_m_subida_mulher", "teleport", gate="teleport_subida", via="area_portas/portal_porco")
    link("sala_baixa", "sala_m_passagem_historia", "walk")
    link("sala_m_passagem_historia", "sala_historia", "walk")

    # The lower world.
    band = band_rooms()
    rng = random.Random(39)
    by_cell = {}
    for n, (name, rect, row, col) in enumerate(band):
        by_cell[(row, col)] = name
        room = gen_room(name, rect, floor_y=rect[1] + 1.0, region="mundo_baixo")
        room["enemies"] = rng.choice([0, 1, 1, 2])
        room["coins"] = rng.choice([0, 2, 3, 4])
        room["breakables"] = rng.choice([0, 0, 1])
        room["chest"] = n % 11 == 5
        if n % BED_EVERY == 3:
            room["bed"] = rect[0] + 6.0
        gen[name] = room
    for n, (name, rect, row, col) in enumerate(band):
        if n + 1 < len(band):
            nxt = band[n + 1]
            if nxt[2] == row:
                link(name, nxt[0], "walk")
    for (row, col), name in by_cell.items():
        below = by_cell.get((row + 1, col))
        if below and col in (0, BAND_COLS - 1, BAND_LOOP_COL):
            link(name, below, "drop")
    link("sala_m_poco", by_cell[(0, 7)], "drop")

    # Order in `salas`.
    order = ["sala_inicio", "sala_espinhos", "sala_oeste", "sala_secreta", "sala_inimigos",
             "sala_m_ponte_chefe1", "sala_m_poco"]
    order += [b[0] for b in band]
    order += ["sala_m_sobre_chefe1", "sala_m_subida_mulher", "sala_m_sobre_mulher", "sala_m_ante_marionete",
              "sala_marionete", "sala_m_poco_fogo", "sala_fogo", "sala_m_passagem_minhoca", "sala_minhoca",
              "sala_m_passagem_portas", "sala_portas", "sala_baixa", "sala_alta", "sala_m_passagem_historia",
              "sala_historia", FINAL_ARENA]
    missing = [n for n in list(built) + list(gen) if n not in order]
    if missing or len(order) != len(set(order)):
        sys.exit("plan_world: order incomplete or repeated: %s" % missing)
    if order.index(FINAL_ARENA) != FINAL_INDEX:
        sys.exit("plan_world: the final arena is room %d, not %d" % (order.index(FINAL_ARENA), FINAL_INDEX))

    rooms = []
    for i, name in enumerate(order):
        if name in gen:
            r = dict(gen[name])
        else:
            rect = [r2(v) for v in triggers[name]]
            r = {"name": name, "id": built[name]["id"], "generated": False, "rect": rect,
                 "holds": holds_of(rect, things, name)}
        r["index"] = i
        r["key"] = r["id"] + name
        r["plane"] = "back"
        rooms.append(r)
    names = {r["name"]: r for r in rooms}
    areas = [{"name": n, "rect": rect, "holds": holds_of(rect, things, n),
              "note": "no room controller: always on, outside salas"} for n, rect in AREAS.items()]
    for a in areas:
        names[a["name"]] = a

    def side_of(a, b):
        ra, rb = names[a]["rect"], names[b]["rect"]
        if abs(ra[2] - rb[0]) < 0.6:
            return "east"
        if abs(ra[0] - rb[2]) < 0.6:
            return "west"
        if abs(ra[1] - rb[3]) < 0.6:
            return "down"
        if abs(ra[3] - rb[1]) < 0.6:
            return "up"
        if ra[0] < rb[2] and rb[0] < ra[2] and ra[1] < rb[3] and rb[1] < ra[3]:
            return "within"  # an area inside a room's trigger
        return None

    back_kind = {"walk": "walk", "drop": "climb", "door": "door", "lift": "lift", "teleport": "teleport",
                 "plane": "plane"}
    for a, b, kind, extra in links:
        ways = [(a, b, kind)]
        if not extra.get("one_way"):
            ways.append((b, a, back_kind[kind]))
        for x, y, k in ways:
            e = {"to": y, "kind": k}
            if k in ("walk", "drop", "climb"):
                e["side"] = side_of(x, y)
                if e["side"] is None:
                    sys.exit("plan_world: %s and %s do not touch" % (x, y))
            for key in ("gate", "via", "one_way"):
                if key in extra:
                    e[key] = extra[key]
            op = openings.get((x, y)) or openings.get((y, x))
            if op:
                e["opening"] = op
            if "gate" in extra and k == "teleport" and x == b:
                e.pop("gate")  # the ride back needs only the station it left from
            names[x].setdefault("links", []).append(e)
        if kind == "drop":
            # a drop down a hole: the upper room's floor is open at x, the lower one climbs to it
            ra, rb = names[a]["rect"], names[b]["rect"]
            lo, hi = max(ra[0], rb[0]), min(ra[2], rb[2])
            x = extra.get("at", r2(min(hi - 3.0, (lo + hi) / 2 + 4.0)))
            for e in names[a]["links"]:
                if e["to"] == b:
                    e["at"] = x
                    if "hole_half" in extra:
                        e["hole_half"] = extra["hole_half"]
            for e in names[b].get("links", []):
                if e["to"] == a:
                    e["at"] = x

    for r in rooms:
        if r["generated"]:
            h = {}
            if r.get("bed") is not None:
                h["beds"] = ["%s/cama" % r["name"]]
            for k in ("enemies", "coins", "breakables"):
                if r.get(k):
                    h[k] = r[k]
            if r.get("chest"):
                h["chests"] = 1
            for k in ("stations", "teleport_unlocks"):
                if r.get(k):
                    h[k] = r[k]
            r["holds"] = h

    gates = {
        "boss1": {"what": "the brute's gate portao_chefe1 (sala2) is gone once the brute is beaten",
                  "key": "persist:portao_chefe1_sala2", "key_room": "sala_chefe1"},
        "lift": {"what": "the lift works once its panel is repaired with the crank (quest flag 1)",
                 "key": "quest:1", "key_room": "sala_historia", "key_object": "the crank pickup (manivela)"},
        "teleport_alta": {"what": "the pig station of the upper hall is listed once its unlock trigger is touched",
                          "key": "portal:text_map4", "key_room": "sala_alta"},
        "teleport_subida": {"what": "the pig station under the final arena is listed once its unlock trigger is touched",
                            "key": "portal:text_map5", "key_room": "sala_m_subida_mulher"},
        "ice_cave": {"what": "the final arena's gate portao_gelo, between the antechamber and the fight, is gone once the ice cave"
                             " is open (its door needs quest flag 0, the worm beaten)",
                     "key": "persist:sala_alta_caverna_gelo", "key_room": "sala_alta", "object": "sala_mulher/portao_gelo",
                     "needs": ["quest:0"]},
        "quest:0": {"what": "the worm beaten", "key": "quest:0", "key_room": "sala_minhoca"},
    }
    for t in things:
        if t[1] == "PickupHeath" and t[2].get("funcao") == "manivela":
            for r in rooms + areas:
                if inside(r["rect"], t[3]):
                    gates["lift"]["key_room"] = r["name"]

    plan = {
        "about": ["The world of the play scene, room by room in the order of the game controller's salas.",
                  "key: the room controller's id followed by the room object's name.",
                  "rect: [x0, y0, x1, y1] in world units, the room's entry trigger; plane: the plane rooms are entered on.",
                  "links: kind walk (side west/east), drop (down a hole at x 'at', 'hole_half' to each side where not the default), climb (back up it), door, lift,",
                  "teleport; gate names an entry of gates whose key must be had first; opening names the wall of a",
                  "hand-built room that was cut open for the link.",
                  "generated rooms are written into game.json by scripts/world/build_world.py; areas are parts of",
                  "the play scene without a room controller."],
        "planes": {"back": -1.1, "front": -13.1},
        "fixed": {"final_arena": {"room": FINAL_INDEX, "name": FINAL_ARENA, "player": [194.13, 18.65, -1.1],
                                  "boss": [189.9, 18.27, -1.1]}},
        "start": "sala_inicio",
        "rooms": rooms,
        "areas": areas,
        "gates": gates,
    }
    with open(PLAN, "w") as f:
        json.dump(plan, f, indent=1)
        f.write("\n")
    print("plan_world: %d rooms (%d generated), %d areas -> %s" %
          (len(rooms), sum(r["generated"] for r in rooms), len(areas), os.path.relpath(PLAN, ROOT)))


if __name__ == "__main__":
    main()
