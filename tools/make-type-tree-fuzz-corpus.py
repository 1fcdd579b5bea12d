#!/usr/bin/env python3
# Writes the seed inputs of the type-tree reader's fuzz target: small valid
# and near-valid stored trees in both forms and byte orders, laid out field by
# field. The first byte of each seed selects the form as the target reads it:
# bits 0-1 the format version (0: 9, 1: 11, 2: 17, 3: 20), bit 2 big-endian.
import os
import struct
import sys

COMMON = {"int": 222, "float": 161, "Base": 55, "Array": 49, "size": 795, "data": 106, "char": 81, "vector": 981}


def common(name):
    return 0x80000000 | COMMON[name]


def record(endian, version, level, flags, type_offset, name_offset, byte_size, index, meta, tail=None):
    body = struct.pack(endian + "hBBIIiiI", version, level, flags, type_offset, name_offset, byte_size, index, meta)
    if tail is not None:
        body += struct.pack("<Q", tail)
    return body


def blob(endian, records, strings):
    return struct.pack(endian + "II", len(records), len(strings)) + b"".join(records) + strings


def component_blob(endian, with_tail):
    tail = 0 if with_tail else None
    strings = b"MyComponent\0m_Value\0m_Speed\0"
    records = [
        record(endian, 1, 0, 0, 0, common("Base"), 8, 0, 0, tail),
        record(endian, 1, 1, 0, common("int"), 12, 4, 1, 0, tail),
        record(endian, 1, 1, 0, common("float"), 20, 4, 2, 0x4000, tail),
    ]
    return blob(endian, records, strings)


def array_blob(endian, with_tail):
    tail = 0 if with_tail else None
    records = [
        record(endian, 1, 0, 1, common("vector"), common("Base"), -1, 0, 0x8000, tail),
        record(endian, 1, 1, 0, common("int"), common("size"), 4, 1, 0, tail),
        record(endian, 1, 1, 0, common("char"), common("data"), 1, 2, 0, tail),
    ]
    return blob(endian, records, b"")


def recursive_node(endian, type_name, name, byte_size, index, is_array, version, meta, children):
    return (type_name + b"\0" + name + b"\0" + struct.pack(endian + "iiIIII", byte_size, index, is_array, version, meta, children))


def component_recursive(endian):
    return (recursive_node(endian, b"MyComponent", b"Base", 8, 0, 0, 1, 0, 2)
            + recursive_node(endian, b"int", b"m_Value", 4, 1, 0, 1, 0, 0)
            + recursive_node(endian, b"float", b"m_Speed", 4, 2, 0, 1, 0x4000, 0))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Runtime", "Serialize", "TypeTreeIOFuzzer.corpus")
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "blob-v20-little": b"\x03" + component_blob("<", True),
        "blob-v20-big": b"\x07" + component_blob(">", True),
        "blob-v17-array": b"\x02" + array_blob("<", False),
        "blob-v20-array-big": b"\x07" + array_blob(">", True),
        "blob-v20-no-nodes": b"\x03" + struct.pack("<I", 0),
        "blob-v20-strings-cut": b"\x03" + component_blob("<", True)[:-5],
        "recursive-v9-little": b"\x00" + component_recursive("<"),
        "recursive-v11-big": b"\x05" + component_recursive(">"),
        "recursive-v9-bare-array": b"\x00" + recursive_node("<", b"vector", b"m_List", -1, 0, 1, 1, 0, 0),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
