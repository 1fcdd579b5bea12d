#!/usr/bin/env python3
# Writes the seed inputs of the type-tree-driven reader's fuzz target. A seed
# is one flag byte (bit 0: the data has the other byte order), the 32-bit
# length of a stored type tree in the binary form of format version 20, that
# tree, and the object's bytes. The trees describe the fuzzed class's fields
# stored in order, reordered, renamed, retyped and with huge counts, and its
# arrays, strings and maps in both byte orders, and its constant string,
# integer and constant string pair and fixed 200-entry index table.
import importlib.util
import os
import struct
import sys

_here = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("type_tree_corpus", os.path.join(_here, "make-type-tree-fuzz-corpus.py"))
type_tree_corpus = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(type_tree_corpus)

ALIGN = 0x4000
CHILD_ALIGNS = 0x8000


class Tree:
    """Nodes in stored order; every text lives in the tree's own strings."""

    def __init__(self, endian):
        self.endian = endian
        self.nodes = []
        self.strings = b""

    def text(self, value):
        offset = self.strings.find(value.encode() + b"\0")
        if offset < 0 or (offset > 0 and self.strings[offset - 1] != 0):
            offset = len(self.strings)
            self.strings += value.encode() + b"\0"
        return offset

    def node(self, level, type_name, name, size, meta=0, array=False):
        self.nodes.append(type_tree_corpus.record(self.endian, 1, level, 1 if array else 0, self.text(type_name), self.text(name), size,
                                                   len(self.nodes), meta, 0))

    def string(self, level, name):
        self.node(level, "string", name, -1, CHILD_ALIGNS)
        self.array(level + 1, "char", 1, ALIGN)

    def array(self, level, element, size, meta=0):
        self.node(level, "Array", "Array", -1, meta, True)
        self.node(level + 1, "int", "size", 4)
        self.node(level + 1, element, "data", size)

    def blob(self):
        return type_tree_corpus.blob(self.endian, self.nodes, self.strings)


def fuzzed_object_tree(endian, order, renamed=False, retyped=False):
    tree = Tree(endian)
    # Retyped elements leave the fast element loop: floats stored as "int"
    # convert one by one; a renamed colour structure still takes it.
    float_element = "int" if retyped else "float"
    colour_element = "OldColour" if retyped else "ColorRGBA"
    tree.node(0, "FuzzedObject", "Base", -1, CHILD_ALIGNS)
    fields = {
        "m_Int": lambda: tree.node(1, "SInt16" if retyped else "int", "m_OldInt" if renamed else "m_Int", 2 if retyped else 4),
        "m_Float": lambda: tree.node(1, "float", "m_Float", 4),
        "m_Name": lambda: tree.string(1, "m_Name"),
        "m_Names": lambda: (tree.node(1, "vector", "m_Names", -1, CHILD_ALIGNS),
                            tree.node(2, "Array", "Array", -1, CHILD_ALIGNS, True),
                            tree.node(3, "int", "size", 4),
                            tree.string(3, "data")),
        "m_Bytes": lambda: (tree.node(1, "vector", "m_Bytes", -1, CHILD_ALIGNS), tree.array(2, "UInt8", 1, ALIGN)),
        "m_Map": lambda: (tree.node(1, "map", "m_Map", -1, CHILD_ALIGNS),
                          tree.node(2, "Array", "Array", -1, CHILD_ALIGNS, True),
                          tree.node(3, "int", "size", 4),
                          tree.node(3, "pair", "data", -1, CHILD_ALIGNS),
                          tree.string(4, "first"),
                          tree.node(4, "int", "second", 4)),
        "m_Floats": lambda: (tree.node(1, "vector", "m_Floats", -1), tree.array(2, float_element, 4)),
        "m_Colours": lambda: (tree.node(1, "vector", "m_Colours", -1),
                              tree.array(2, colour_element, 4),
                              tree.node(4, "unsigned int", "rgba", 4)),
        "m_Texts": lambda: (tree.node(1, "map", "m_Texts", -1, CHILD_ALIGNS),
                            tree.node(2, "Array", "Array", -1, CHILD_ALIGNS, True),
                            tree.node(3, "int", "size", 4),
                            tree.node(3, "pair", "data", -1, CHILD_ALIGNS),
                            tree.string(4, "first"),
                            tree.string(4, "second")),
        "m_TypeHashes": lambda: (tree.node(1, "map", "m_TypeHashes", -1),
                                 tree.node(2, "Array", "Array", -1, 0, True),
                                 tree.node(3, "int", "size", 4),
                                 tree.node(3, "pair", "data", 20),
                                 tree.node(4, "int", "first", 4),
                                 tree.node(4, "Hash128", "second", 16),
                                 [tree.node(5, "UInt8", "bytes[%d]" % i, 1) for i in range(16)]),
        "m_Constant": lambda: tree.string(1, "m_Constant"),
        "m_Pair": lambda: (tree.node(1, "pair", "m_Pair", -1, CHILD_ALIGNS), tree.node(2, "int", "first", 4), tree.string(2, "second")),
        "m_IndexArray": lambda: (tree.node(1, "staticvector", "m_IndexArray", -1), tree.array(2, "int", 4)),
    }
    for name in order:
        fields[name]()
    return tree.blob()


def pack(endian, fmt, *values):
    return struct.pack(endian + fmt, *values)


class Stream:
    """Bytes as the streamed writer lays them out: padding reaches the next
    multiple of 4 of the position in the object."""

    def __init__(self, endian):
        self.endian = endian
        self.data = b""

    def put(self, fmt, *values):
        self.data += struct.pack(self.endian + fmt, *values)

    def align(self):
        self.data += b"\0" * (-len(self.data) % 4)

    def string(self, text):
        self.put("I", len(text))
        self.data += text
        self.align()


def fuzzed_object_bytes(endian, order, retyped=False, name_count=None, count=None):
    names = [b"a", b"bcd"]
    stream = Stream(endian)
    for field in order:
        if field == "m_Int":
            stream.put("h", -3) if retyped else stream.put("i", 7)
        elif field == "m_Float":
            stream.put("f", 1.5)
        elif field == "m_Name":
            stream.string(b"hello")
        elif field == "m_Names":
            stream.put("I", len(names) if name_count is None else name_count)
            for name in names:
                stream.string(name)
        elif field == "m_Map":
            stream.put("I", 3)
            for key, value in ((b"a", 1), (b"b", 2), (b"a", 3)):
                stream.string(key)
                stream.put("i", value)
        elif field == "m_Floats":
            stream.put("I", 3 if count is None else count)
            for value in (0.5, -2.0, 1e9):
                stream.put("i", int(value)) if retyped else stream.put("f", value)
        elif field == "m_Colours":
            stream.put("I", 2)
            stream.data += b"\x01\x02\x03\x04\xff\x80\x40\x00"
        elif field == "m_Texts":
            stream.put("I", 3 if count is None else count)
            for text in (b"key", b"first", b"other", b"", b"key", b"second"):
                stream.string(text)
        elif field == "m_TypeHashes":
            stream.put("I", 3)
            for key in (-1, 1, 987654):
                stream.put("i", key)
                stream.data += bytes(range(16))
        elif field == "m_Constant":
            stream.string(b"a constant name")
        elif field == "m_Pair":
            stream.put("i", 5)
            stream.string(b"second")
        elif field == "m_IndexArray":
            stream.put("I", 200 if count is None else count)
            for i in range(200):
                stream.put("i", i - 1)
        elif field == "m_Bytes":
            stream.put("I", 3)
            stream.data += b"\x01\x02\x03"
            stream.align()
    return stream.data


def seed(flags, tree, data):
    return bytes([flags]) + struct.pack("<I", len(tree)) + tree + data


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(_here, "..", "Runtime", "Serialize", "TransferFunctions", "SafeBinaryReadFuzzer.corpus")
    os.makedirs(folder, exist_ok=True)
    stored = ["m_Int", "m_Float", "m_Name", "m_Names", "m_Bytes"]
    reordered = ["m_Bytes", "m_Names", "m_Name", "m_Float", "m_Int"]
    arrays = ["m_Floats", "m_Colours", "m_Bytes"]
    constants = ["m_Constant", "m_Pair", "m_IndexArray", "m_Int"]
    seeds = {
        "stored-order": seed(0, fuzzed_object_tree("<", stored), fuzzed_object_bytes("<", stored)),
        "reordered": seed(0, fuzzed_object_tree("<", reordered), fuzzed_object_bytes("<", reordered)),
        "renamed-and-retyped": seed(0, fuzzed_object_tree("<", stored, True, True), fuzzed_object_bytes("<", stored, True)),
        "other-byte-order": seed(1, fuzzed_object_tree(">", stored), fuzzed_object_bytes(">", stored)),
        "huge-name-count": seed(0, fuzzed_object_tree("<", stored), fuzzed_object_bytes("<", stored, name_count=0x7FFFFFFF)),
        "negative-name-count": seed(0, fuzzed_object_tree("<", stored), fuzzed_object_bytes("<", stored, name_count=0xFFFFFFFF)),
        "with-repeated-map-key": seed(0, fuzzed_object_tree("<", stored + ["m_Map"]), fuzzed_object_bytes("<", stored + ["m_Map"])),
        "missing-fields": seed(0, fuzzed_object_tree("<", ["m_Float"]), fuzzed_object_bytes("<", ["m_Float"])),
        "arrays": seed(0, fuzzed_object_tree("<", arrays), fuzzed_object_bytes("<", arrays)),
        "arrays-retyped-elements": seed(0, fuzzed_object_tree("<", arrays, retyped=True), fuzzed_object_bytes("<", arrays, retyped=True)),
        "arrays-other-byte-order": seed(1, fuzzed_object_tree(">", arrays), fuzzed_object_bytes(">", arrays)),
        "arrays-miscounted": seed(0, fuzzed_object_tree("<", arrays), fuzzed_object_bytes("<", arrays, count=4)),
        "string-map": seed(0, fuzzed_object_tree("<", ["m_Name", "m_Texts"]), fuzzed_object_bytes("<", ["m_Name", "m_Texts"])),
        "string-map-huge-count": seed(0, fuzzed_object_tree("<", ["m_Texts"]), fuzzed_object_bytes("<", ["m_Texts"], count=0x7FFFFFFF)),
        "string-map-other-byte-order": seed(1, fuzzed_object_tree(">", ["m_Texts", "m_Name"]), fuzzed_object_bytes(">", ["m_Texts", "m_Name"])),
        "type-keyed-map": seed(0, fuzzed_object_tree("<", ["m_TypeHashes", "m_Map"]), fuzzed_object_bytes("<", ["m_TypeHashes", "m_Map"])),
        "constant-string-pair-index-table": seed(0, fuzzed_object_tree("<", constants), fuzzed_object_bytes("<", constants)),
        "constant-string-pair-index-table-other-byte-order": seed(1, fuzzed_object_tree(">", constants), fuzzed_object_bytes(">", constants)),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
