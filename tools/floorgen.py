#!/usr/bin/env python3
"""Throwaway generator of the first playable floors (replaced by Tiled maps later)."""
import json, re, sys

PHYS = {  # filled in once the physics layer names are known
    "wall_layer": "Wall",
    "enemy_body_layer": "Enemy",
    "trigger_layer": "Trigger",
}

def box(size, offset=(0, 0), trigger=False, layer=None):
    f = {"size": list(size)}
    if offset != (0, 0): f["offset"] = list(offset)
    if trigger: f["isTrigger"] = True
    if layer: f["layer"] = layer
    return {"type": "BoxCollider2D", "fields": f}

def tiled(sprite, size, layer=0, order=0, pivot=(0.5, 0)):
    return {"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Tiles/" + sprite, "drawMode": "Tiled",
            "size": list(size), "sortingLayer": layer, "sortingOrder": order, "pivot": list(pivot)}}

OFFSET = 2  # the building starts 2 units from the origin, where the hidden follower stands


def shift(o):
    if "position" in o:
        o["position"] = [o["position"][0] + OFFSET, o["position"][1] + OFFSET] + o["position"][2:]
    for c in o.get("components", []):
        fields = c.get("fields", {})
        pts = fields.get("Pos_points")
        if pts: fields["Pos_points"] = [[p[0] + OFFSET, p[1] + OFFSET] for p in pts]
        if c["type"] == "Portal": fields["pos"] = [fields["pos"][0] + OFFSET, fields["pos"][1] + OFFSET, 0]
    for ch in o.get("children", []):
        if o.get("name") in ("Floors", "Walls", "Props", "Enemies", "MapCheck", "Charas", "Items", "TalkAreas"): shift(ch)


class Floor:
    def __init__(self, name, comment):
        self.name, self.comment = name, comment
        self.floors, self.walls, self.props, self.objects = [], [], [], []
        self.n = 0
    def floor(self, name, x0, y0, x1, y1, sprite):
        self.floors.append({"name": name, "position": [(x0 + x1) / 2, y0],
                            "components": [tiled(sprite, (x1 - x0, y1 - y0), layer=-1)]})
    def hwall(self, x0, x1, y):
        """A wall along y (its base), two units tall: the front face and the top above it."""
        self.n += 1
        w = x1 - x0
        self.walls.append({"name": "H%d" % self.n, "position": [(x0 + x1) / 2, y],
            "components": [box((w, 2), (0, 1), layer=PHYS["wall_layer"]), tiled("wall_front", (w, 1))],
            "children": [{"name": "Top", "position": [0, 1], "components": [tiled("wall_top", (w, 1))]}]})
    def vwall(self, x, y0, y1):
        """A wall one unit wide from y0 up to y1 (its top face only)."""
        self.n += 1
        h = y1 - y0
        self.walls.append({"name": "V%d" % self.n, "position": [x, y0],
            "components": [box((1, h), (0, h / 2), layer=PHYS["wall_layer"]), tiled("wall_top", (1, h))]})
    def prop(self, name, sprite, x, y, solid=True):
        comps = [{"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Tiles/" + sprite, "pivot": [0.5, 0]}}]
        if solid: comps.insert(0, box((0.9, 0.6), (0, 0.3), layer=PHYS["wall_layer"]))
        self.props.append({"name": name, "position": [x, y], "components": comps})
    def add(self, obj): self.objects.append(obj)
    def write(self, path, camera):
        x0, y0, x1, y1 = (v + OFFSET for v in camera)
        for group in (self.floors, self.walls, self.props, self.objects):
            for o in group: shift(o)
        objs = [{"name": "CameraArea", "position": [(x0 + x1) / 2, (y0 + y1) / 2],
                 "components": [box((x1 - x0, y1 - y0), trigger=True, layer=PHYS["trigger_layer"])]},
                {"name": "Floors", "children": self.floors},
                {"name": "Walls", "children": self.walls},
                {"name": "Props", "children": self.props}] + self.objects
        text = json.dumps({"comment": self.comment, "objects": objs}, ensure_ascii=False, indent=1)
        # short lists of numbers or names on one line, as the hand-written scenes have them
        text = re.sub(r"\[\s*([^\[\]{}]*?)\s*\]", lambda m: "[" + re.sub(r",\s+", ", ", m.group(1).strip()) + "]", text)
        text = re.sub(r"(\d)\.0\b", r"\1", text)
        with open(path, "w") as f:
            f.write(text + "\n")

def enemy(name, points):
    return {"name": name, "position": list(points[0]),
            "components": [
                {"type": "Rigidbody2D", "fields": {"bodyType": "Dynamic"}},
                {"type": "CircleCollider2D", "fields": {"radius": 0.35, "offset": [0, 0.35], "layer": PHYS["enemy_body_layer"]}},
                {"type": "CircleCollider2D", "fields": {"radius": 0.45, "offset": [0, 0.45], "isTrigger": True, "layer": PHYS["trigger_layer"]}},
                {"type": "SpriteRenderer", "fields": {"pivot": [0.5, 0.06]}},
                {"type": "Animator", "fields": {"controller": "Anim/enemy"}},
                {"type": "AnimationController", "fields": {"StartDirect": [0, -1]}},
                {"type": "Enemy", "fields": {"Pos_points": [list(p) for p in points]}}]}

def character(chara, x, y, talk, other="", needs=(), facing=(0, -1)):
    """A rescuable character waiting in a room: kinematic until its walk to the player."""
    fields = {"talkDataID": talk, "list_talkCharaID": list(needs)}
    if other: fields["talkDataID_other"] = other
    return {"name": chara, "position": [x, y],
            "components": [
                {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}},
                {"type": "CircleCollider2D", "fields": {"radius": 0.3, "offset": [0, 0.3], "layer": "Character"}},
                {"type": "CircleCollider2D", "fields": {"radius": 0.9, "offset": [0, 0.4], "isTrigger": True, "layer": "Trigger"}},
                {"type": "CharaData", "fields": {"charaID": chara}},
                {"type": "AnimationController", "fields": {"StartDirect": list(facing)}},
                {"type": "PartnerEnterTrigger", "fields": fields}],
            "children": [{"name": "Sprite", "components": [
                {"type": "SpriteRenderer", "fields": {"pivot": [0.5, 0.06]}},
                {"type": "Animator", "fields": {"controller": "Anim/" + chara}}]}]}

def elevator(x, y, to_scene, to_x, to_y):
    """The elevator in a north wall; its trigger is the strip of floor in front of its doors.
    The rider arrives at (to_x, to_y) of the other floor, facing south, outside that floor's
    elevator strip so that arriving does not ride back."""
    return {"name": "Elevator", "position": [x, y],
            "components": [tiled("elevator", (2, 2), order=1),
                           box((2, 1), (0, -0.5), trigger=True, layer=PHYS["trigger_layer"]),
                           {"type": "Portal", "fields": {"sceneName": to_scene, "pos": [to_x, to_y, 0], "drt": [0, -1]}}]}

def talk_area(base, x0, y0, x1, y1, charas, item=""):
    """A talk area over the floor rectangle (x0, y0)-(x1, y1)."""
    fields = {"list_talkDataID": base, "list_talkCharaID": list(charas)}
    if item: fields["itemID_return"] = item
    return {"name": base, "position": [(x0 + x1) / 2, (y0 + y1) / 2],
            "components": [box((x1 - x0, y1 - y0), trigger=True, layer=PHYS["trigger_layer"]),
                           {"type": "TalkTrigger", "fields": fields}]}

def notice_area(x0, y0, x1, y1):
    """The area before the exit that asks, once per run, whether the player really means to leave."""
    return {"name": "NoticeArea", "position": [(x0 + x1) / 2, (y0 + y1) / 2],
            "components": [box((x1 - x0, y1 - y0), trigger=True, layer=PHYS["trigger_layer"]),
                           {"type": "AttentionGlobalTrigger"}]}

def pick_up(item, x, y):
    """An item lying on the floor, picked up by walking over it."""
    return {"name": item, "position": [x, y],
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Tiles/item_" + item, "pivot": [0.5, 0]}},
                           box((0.8, 0.6), (0, 0.3), trigger=True, layer=PHYS["trigger_layer"]),
                           {"type": "GetItem", "fields": {"itemID": item}}]}

def goal(x, y):
    """The way out, against a wall: stepping on it ends the run."""
    return {"name": "Goal", "position": [x, y],
            "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Sprites/Tiles/goal", "pivot": [0.5, 0]}},
                           box((1, 1), (0, 0.5), trigger=True, layer=PHYS["trigger_layer"]),
                           {"type": "Goal"}]}

def start_room(x0, y0, x1, y1, door_x):
    """The room the run starts in, from (x0, y0) to (x1, y1) inside its walls: a roof over it
    and its walls while nobody is inside, and a door in the doorway of its south wall (the
    wall's base at y0 - 2), from door_x - 1 to door_x + 1."""
    cx = (x0 + x1) / 2
    room = {"name": "StartRoom", "position": [cx, y0],
            "children": [
                {"name": "Entrance", "position": [0, (y1 - y0) / 2],
                 "components": [box((x1 - x0, y1 - y0), trigger=True, layer=PHYS["trigger_layer"]),
                                {"type": "RoomEntrance", "fields": {"isStartRoom": True}}]},
                # from the top face of the south wall to the top of the north wall, walls included
                {"name": "Roof", "position": [0, -1],
                 "components": [tiled("roof", (x1 - x0 + 2, y1 - y0 + 3), layer=2)]}]}
    door = {"name": "StartRoomDoor", "position": [door_x, y0 - 2],
            "components": [tiled("door_closed", (2, 2), order=2),
                           {"type": "AudioSource"},
                           box((2, 2), (0, 1), trigger=True, layer=PHYS["trigger_layer"]),
                           {"type": "Door"}],
            # the open doorway lies with the floors, so whoever stands in it is drawn over it
            "children": [{"name": "Open", "components": [tiled("door_open", (2, 2), layer=-1, order=1)]}]}
    return room, door

def map_check(charas, items=()):
    return {"name": "MapCheck", "components": [{"type": "MapCheck"}],
            "children": [{"name": "Charas", "children": list(charas)}, {"name": "Items", "children": list(items)}]}

# Both elevators stand at the east end of the corridor's north wall; a rider arrives just south
# of the strip in front of the other floor's doors.
ELEVATOR = (52, 24)
ARRIVAL = (52, 22)

def floor1(path):
    f = Floor("Floor1", "The first floor: the start room in the middle of the north side, a long corridor, "
              "rooms west, east and south; va_m waiting in the west room, ro_s in the east room, va_s in the south-west room; "
              "three guards on patrol; a talk area before the elevator to the second floor at the east end of the corridor.")
    # floor surfaces
    f.floor("Corridor", 1, 18, 55, 24, "floor_wood")
    f.floor("StartRoom", 20, 24, 34, 42, "floor_carpet")
    f.floor("WestRoom", 1, 24, 19, 42, "floor_tile")
    f.floor("EastRoom", 35, 24, 55, 42, "floor_tile")
    f.floor("SouthWest", 1, 2, 27, 18, "floor_wood")
    f.floor("SouthEast", 28, 2, 55, 18, "floor_tile")
    # outer walls
    f.hwall(0, 56, 42); f.hwall(0, 56, 0)
    f.vwall(0.5, 0, 44); f.vwall(55.5, 0, 44)
    # the north rooms' south wall, with doors at x 9-11 (west), 26-28 (start room), 44-46 (east)
    f.hwall(0, 9, 24); f.hwall(11, 26, 24); f.hwall(28, 44, 24); f.hwall(46, 56, 24)
    f.vwall(19.5, 26, 42); f.vwall(34.5, 26, 42)
    # the south rooms' north wall, doors at x 12-14 and 40-42, and the wall between them
    f.hwall(0, 12, 16); f.hwall(14, 40, 16); f.hwall(42, 56, 16)
    f.vwall(27.5, 0, 16)
    # furniture
    for i, (x, y) in enumerate([(4, 38), (7, 38), (15, 30), (40, 38), (50, 30), (50, 34), (6, 6), (22, 10), (33, 6), (48, 12)]):
        f.prop("Desk%d" % i, "desk", x, y)
    for i, (x, y) in enumerate([(21.5, 36), (32.5, 36), (2, 22.5), (54, 22.5), (17, 4), (30, 14)]):
        f.prop("Plant%d" % i, "plant", x, y)
    f.add({"name": "Enemies", "children": [
        enemy("CorridorGuard", [(4, 20.5), (50, 20.5)]),
        enemy("SouthGuard", [(4, 12), (24, 12), (24, 4), (4, 4)]),
        enemy("EastGuard", [(38, 28), (52, 28), (52, 36), (38, 36)])]})
    f.add(map_check([
        character("va_m", 9, 34, "va_m_meet", facing=(1, 0)),
        # inside the east guard's round and the south-west guard's round, out of their way
        character("ro_s", 45, 32, "ro_s_meet", "ro_s_meet_other", ["va_s"], facing=(0, -1)),
        character("va_s", 14, 8, "va_s_meet", "va_s_meet_other", ["ro_s"], facing=(0, 1))]))
    f.add({"name": "TalkAreas", "children": [talk_area("area_lift", 47, 18, 48, 24, ["ro_m", "va_m"])]})
    f.add(elevator(*ELEVATOR, "Floor2", *ARRIVAL))
    for o in start_room(20, 26, 34, 42, 27): f.add(o)
    f.write(path, (0, 0, 56, 44))

def floor2(path):
    f = Floor("Floor2", "The second floor: a corridor from the elevator west to the exit, rooms to the north and south; "
              "va_b in the north-east room, ro_gb in the north-west room, va_gb and ro_b in the south-west room, the book in "
              "the secret room to the south-east (its doorway waits for a door), talk areas before the secret room and the exit, "
              "two guards.")
    f.floor("Corridor", 1, 18, 55, 24, "floor_wood")
    f.floor("NorthRooms", 1, 24, 55, 42, "floor_carpet")
    f.floor("SouthRooms", 1, 2, 55, 18, "floor_tile")
    f.hwall(0, 56, 42); f.hwall(0, 56, 0)
    f.vwall(0.5, 0, 44); f.vwall(55.5, 0, 44)
    f.hwall(0, 14, 24); f.hwall(16, 40, 24); f.hwall(42, 56, 24)
    f.vwall(28.5, 26, 42)
    # the south rooms' north wall: the south-west room's door at x 20-22, the secret room's doorway at 46-48
    f.hwall(0, 20, 16); f.hwall(22, 46, 16); f.hwall(48, 56, 16)
    f.vwall(36.5, 0, 16)
    for i, (x, y) in enumerate([(6, 36), (22, 30), (34, 38), (48, 32), (10, 8), (44, 6)]):
        f.prop("Desk%d" % i, "desk", x, y)
    for i, (x, y) in enumerate([(2, 40), (54, 40), (2, 3), (35, 3)]):
        f.prop("Plant%d" % i, "plant", x, y)
    f.add({"name": "Enemies", "children": [enemy("CorridorGuard", [(50, 21), (6, 21)]),
                                           enemy("NorthGuard", [(8, 28), (24, 28), (24, 38), (8, 38)])]})
    f.add(map_check([
        character("va_b", 48, 36, "va_b_meet", "va_b_meet_other", ["va_m"], facing=(-1, 0)),
        # in the middle of the north guard's round
        character("ro_gb", 16, 33, "ro_gb_meet", "ro_gb_meet_other", ["va_gb"], facing=(0, -1)),
        character("va_gb", 28, 9, "va_gb_meet", "va_gb_meet_other", ["ro_gb"], facing=(-1, 0)),
        # deepest in: met after va_b in the usual walk; she joins only once va_b has
        character("ro_b", 5, 12, "ro_b_meet", "ro_b_meet_other", ["va_b"], facing=(1, 0))],
        [pick_up("book", 50, 8)]))
    f.add({"name": "TalkAreas", "children": [
        talk_area("area_secret", 45, 18, 49, 20, ["ro_m", "va_m", "va_gb"], item="book"),
        talk_area("area_exit", 6, 18, 7, 24, ["ro_m", "va_m"])]})
    f.add(notice_area(10, 18, 11, 24))
    f.add(goal(2, 20.5))
    f.add(elevator(*ELEVATOR, "Floor1", *ARRIVAL))
    f.write(path, (0, 0, 56, 44))

if __name__ == "__main__":
    floor1(sys.argv[1] + "/Floor1.json")
    floor2(sys.argv[1] + "/Floor2.json")
