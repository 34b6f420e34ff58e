#!/usr/bin/env python3
"""An independent reader and writer of the tracker's queue file, for the tests.

The queue file is a .NET BinaryFormatter stream ([MS-NRBF]) whose root is a
List<OrbKit.TrackItem>. This script shares no code with the game: it reads any
well-formed stream of the record kinds a List of classes can use, and writes one
laid out the way BinaryFormatter lays it out (library first, list, the items
array with spare capacity padded with nulls, the items after it by reference).

  nrbf_queue.py dump FILE      one JSON object per item on stdout
  nrbf_queue.py write FILE     JSON objects (one per line) from stdin to FILE

Item keys: time, action, v (list of strings or null), level, confVersion,
appVersion, persist. Exit status 1 with one line on stderr on any error.
"""
import json
import struct
import sys

ASSEMBLY = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
ITEM_CLASS = "OrbKit.TrackItem"
LIST_CLASS = "System.Collections.Generic.List`1[[%s, %s]]" % (ITEM_CLASS, ASSEMBLY)
MEMBERS = ["time", "action", "v", "level", "confVersion", "appVersion", "persist"]

# PrimitiveTypeEnumeration -> struct format (Decimal/TimeSpan/DateTime handled apart)
PRIMITIVES = {1: "<?", 2: "<B", 3: None, 5: None, 6: "<d", 7: "<h", 8: "<i", 9: "<q",
              10: "<b", 11: "<f", 12: "<q", 13: "<Q", 14: "<H", 15: "<I", 16: "<Q"}


class Bad(Exception):
    pass


class Ref:
    def __init__(self, target):
        self.target = target


class Obj:
    def __init__(self, name, members, values):
        self.name, self.members, self.values = name, members, values


class Arr:
    def __init__(self, elements):
        self.elements = elements


class Nulls:
    def __init__(self, count):
        self.count = count


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0
        self.objects, self.metadata = {}, {}

    def take(self, n):
        if self.pos + n > len(self.data):
            raise Bad("truncated at byte %d" % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def string(self):
        length, shift = 0, 0
        for _ in range(5):
            b = self.u8()
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
        else:
            raise Bad("bad string length")
        return self.take(length).decode("utf-8")

    def primitive(self, kind):
        if kind == 3:  # Char: one UTF-8 encoded character
            first = self.data[self.pos] if self.pos < len(self.data) else 0
            n = 1 if first < 0x80 else 2 if first < 0xE0 else 3 if first < 0xF0 else 4
            return self.take(n).decode("utf-8")
        if kind == 5:
            return self.string()
        fmt = PRIMITIVES.get(kind)
        if fmt is None:
            raise Bad("unknown primitive type %d" % kind)
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]

    def type_info(self, count):
        kinds = [self.u8() for _ in range(count)]
        extra = []
        for k in kinds:
            if k in (0, 7):
                extra.append(self.u8())
            elif k == 3:
                extra.append(self.string())
            elif k == 4:
                extra.append((self.string(), self.i32()))
            elif k in (1, 2, 5, 6):
                extra.append(None)
            else:
                raise Bad("unknown binary type %d" % k)
        return list(zip(kinds, extra))

    def class_info(self):
        object_id = self.i32()
        name = self.string()
        count = self.i32()
        if count < 0 or count > len(self.data):
            raise Bad("bad member count")
        return object_id, name, [self.string() for _ in range(count)]

    def values(self, types, count):
        out = []
        for i in range(count):
            if types is not None and types[i][0] == 0:
                out.append(self.primitive(types[i][1]))
            else:
                out.append(self.record())
        return out

    def elements(self, length, primitive=None):
        out = []
        while len(out) < length:
            if primitive is not None:
                out.append(self.primitive(primitive))
                continue
            item = self.record()
            if isinstance(item, Nulls):
                out.extend([None] * item.count)
            else:
                out.append(item)
        if len(out) != length:
            raise Bad("null run overflows its array")
        return out

    def record(self):
        kind = self.u8()
        if kind == 12:  # BinaryLibrary, then the record it precedes
            self.i32()
            self.string()
            return self.record()
        if kind in (5, 4):  # ClassWithMembersAndTypes / SystemClassWithMembersAndTypes
            object_id, name, members = self.class_info()
            types = self.type_info(len(members))
            if kind == 5:
                self.i32()  # library id
            self.metadata[object_id] = (name, members, types)
            obj = Obj(name, members, None)
            self.objects[object_id] = obj
            obj.values = self.values(types, len(members))
            return obj
        if kind in (3, 2):  # ClassWithMembers / SystemClassWithMembers: no member types
            object_id, name, members = self.class_info()
            if kind == 3:
                self.i32()
            self.metadata[object_id] = (name, members, None)
            obj = Obj(name, members, None)
            self.objects[object_id] = obj
            obj.values = self.values(None, len(members))
            return obj
        if kind == 1:  # ClassWithId
            object_id, metadata_id = self.i32(), self.i32()
            if metadata_id not in self.metadata:
                raise Bad("ClassWithId before its metadata")
            name, members, types = self.metadata[metadata_id]
            obj = Obj(name, members, None)
            self.objects[object_id] = obj
            obj.values = self.values(types, len(members))
            return obj
        if kind == 6:  # BinaryObjectString
            object_id = self.i32()
            text = self.string()
            self.objects[object_id] = text
            return text
        if kind == 9:  # MemberReference
            return Ref(self.i32())
        if kind == 10:
            return None
        if kind == 13:
            return Nulls(self.u8())
        if kind == 14:
            return Nulls(self.i32())
        if kind == 8:  # MemberPrimitiveTyped
            return self.primitive(self.u8())
        if kind in (16, 17, 15):  # ArraySingleObject / ArraySingleString / ArraySinglePrimitive
            object_id, length = self.i32(), self.i32()
            if length < 0 or length > len(self.data) * 256:
                raise Bad("bad array length")
            arr = Arr(None)
            self.objects[object_id] = arr
            arr.elements = self.elements(length, self.u8() if kind == 15 else None)
            return arr
        if kind == 7:  # BinaryArray
            object_id, shape, rank = self.i32(), self.u8(), self.i32()
            if rank != 1:
                raise Bad("only one-dimensional arrays are expected here")
            length = self.i32()
            if shape in (3, 4, 5):
                self.i32()  # lower bound
            ((elem_kind, elem_extra),) = self.type_info(1)
            if length < 0 or length > len(self.data) * 256:
                raise Bad("bad array length")
            arr = Arr(None)
            self.objects[object_id] = arr
            arr.elements = self.elements(length, elem_extra if elem_kind == 0 else None)
            return arr
        raise Bad("unexpected record type %d at byte %d" % (kind, self.pos - 1))

    def read(self):
        if self.u8() != 0:
            raise Bad("no serialization header")
        root_id = self.i32()
        self.i32()
        if (self.i32(), self.i32()) != (1, 0):
            raise Bad("unknown format version")
        while True:
            if self.data[self.pos:self.pos + 1] == b"\x0b":
                self.pos += 1
                break
            self.record()
        return self.resolve(self.objects.get(root_id))

    def resolve(self, value):
        while isinstance(value, Ref):
            if value.target not in self.objects:
                raise Bad("reference to a missing object %d" % value.target)
            value = self.objects[value.target]
        return value


def dump(path):
    with open(path, "rb") as f:
        reader = Reader(f.read())
    root = reader.read()
    if not isinstance(root, Obj) or root.name != LIST_CLASS:
        raise Bad("the root is not a List<OrbKit.TrackItem>")
    fields = dict(zip(root.members, root.values))
    items = reader.resolve(fields.get("_items"))
    size = fields.get("_size")
    if not isinstance(items, Arr) or not isinstance(size, int) or not 0 <= size <= len(items.elements):
        raise Bad("bad list")
    for element in items.elements[:size]:
        item = reader.resolve(element)
        if not isinstance(item, Obj) or item.name != ITEM_CLASS or item.members != MEMBERS:
            raise Bad("an item is not an OrbKit.TrackItem with the seven members in order")
        raw = dict(zip(item.members, item.values))
        values = reader.resolve(raw["v"])
        out = {
            "time": raw["time"],
            "action": reader.resolve(raw["action"]),
            "v": None if values is None else [reader.resolve(x) for x in values.elements],
            "level": raw["level"],
            "confVersion": raw["confVersion"],
            "appVersion": reader.resolve(raw["appVersion"]),
            "persist": raw["persist"],
        }
        print(json.dumps(out, ensure_ascii=False))


class Writer:
    def __init__(self):
        self.out = bytearray()
        self.next_id = 1

    def new_id(self):
        self.next_id += 1
        return self.next_id

    def u8(self, b):
        self.out.append(b)

    def i32(self, n):
        self.out += struct.pack("<i", n)

    def string(self, text):
        data = text.encode("utf-8")
        n = len(data)
        while True:
            if n < 0x80:
                self.u8(n)
                break
            self.u8((n & 0x7F) | 0x80)
            n >>= 7
        self.out += data

    def object_string(self, text):
        if text is None:
            self.u8(10)
            return
        self.u8(6)
        self.i32(self.new_id())
        self.string(text)

    def nulls(self, count):
        while count > 0:
            if count == 1:
                self.u8(10)
                count = 0
            else:
                run = min(count, 255)
                self.u8(13)
                self.u8(run)
                count -= run


def write(path, items):
    w = Writer()
    capacity = 4
    while capacity < len(items):
        capacity *= 2
    w.u8(0)
    w.i32(1)
    w.i32(-1)
    w.i32(1)
    w.i32(0)
    w.u8(12)
    w.i32(2)
    w.string(ASSEMBLY)
    w.next_id = 2
    # the list
    w.u8(4)
    w.i32(1)
    w.string(LIST_CLASS)
    w.i32(3)
    for m in ("_items", "_size", "_version"):
        w.string(m)
    w.u8(4)
    w.u8(0)
    w.u8(0)
    w.string(ITEM_CLASS + "[]")
    w.i32(2)
    w.u8(8)
    w.u8(8)
    items_id = w.new_id()
    w.u8(9)
    w.i32(items_id)
    w.i32(len(items))
    w.i32(len(items) + 7)
    # the array, its elements by reference
    w.u8(7)
    w.i32(items_id)
    w.u8(0)
    w.i32(1)
    w.i32(capacity)
    w.u8(4)
    w.string(ITEM_CLASS)
    w.i32(2)
    item_ids = [w.new_id() for _ in items]
    for item_id in item_ids:
        w.u8(9)
        w.i32(item_id)
    w.nulls(capacity - len(items))
    # the items
    pending_arrays = []
    for index, (item_id, item) in enumerate(zip(item_ids, items)):
        if index == 0:
            w.u8(5)
            w.i32(item_id)
            w.string(ITEM_CLASS)
            w.i32(len(MEMBERS))
            for m in MEMBERS:
                w.string(m)
            for k in (0, 1, 6, 0, 0, 1, 0):
                w.u8(k)
            for p in (8, 8, 8, 1):  # additional info of the four primitive members
                w.u8(p)
            w.i32(2)
        else:
            w.u8(1)
            w.i32(item_id)
            w.i32(item_ids[0])
        w.i32(int(item["time"]))
        w.object_string(item["action"])
        if item.get("v") is None:
            w.u8(10)
        else:
            array_id = w.new_id()
            pending_arrays.append((array_id, item["v"]))
            w.u8(9)
            w.i32(array_id)
        w.i32(int(item["level"]))
        w.i32(int(item["confVersion"]))
        w.object_string(item["appVersion"])
        w.u8(1 if item.get("persist", True) else 0)
    for array_id, values in pending_arrays:
        w.u8(17)
        w.i32(array_id)
        w.i32(len(values))
        run = 0
        for value in values:
            if value is None:
                run += 1
                continue
            w.nulls(run)
            run = 0
            w.object_string(value)
        w.nulls(run)
    w.u8(11)
    with open(path, "wb") as f:
        f.write(w.out)


def main():
    try:
        if len(sys.argv) != 3 or sys.argv[1] not in ("dump", "write"):
            raise Bad("usage: nrbf_queue.py dump|write FILE")
        if sys.argv[1] == "dump":
            dump(sys.argv[2])
        else:
            items = [json.loads(line) for line in sys.stdin if line.strip()]
            write(sys.argv[2], items)
    except (Bad, OSError, ValueError, KeyError, struct.error) as e:
        print("nrbf_queue.py: %s" % e, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
