#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets of the text, path, command-line,
Base64, Unicode and compression readers: a few small valid and near-valid
inputs each, built here from the formats' rules (the LZMA streams by Python's
own lzma module). Run from the source root; files are rewritten in place and
nothing else in the folders is touched, so crash inputs kept there stay."""

import lzma
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write(folder, name, data):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


def texts(folder, cases):
    for name, data in cases.items():
        write(folder, name, data)


# LZ4 blocks: a 32-bit destination capacity, then the block.
def lz4_literals(data):
    n = len(data)
    if n < 15:
        return bytes([n << 4]) + data
    rest = n - 15
    out = bytes([0xF0])
    while rest >= 255:
        out += b"\xff"
        rest -= 255
    return out + bytes([rest]) + data


def lz4_cases():
    folder = "Runtime/Utilities/Compression/Lz4DecompressFuzzer.corpus"
    cap = lambda n: struct.pack("<I", n)
    # "abcdefgh" + a match of 8 at offset 8 + "12345": 21 bytes.
    matched = bytes([0x84]) + b"abcdefgh" + b"\x08\x00" + bytes([0x50]) + b"12345"
    long_literals = lz4_literals(bytes(range(256)) * 2)
    # A match of 15 + 4 + 40 bytes needs a length extension byte.
    long_match = bytes([0x1F]) + b"x" + b"\x01\x00" + bytes([40]) + bytes([0x50]) + b"tail!"
    texts(folder, {
        "literals": cap(64) + lz4_literals(b"hello, fuzzing world"),
        "match": cap(21) + matched,
        "match-room": cap(4096) + matched,
        "long-literals": cap(512) + long_literals,
        "long-match": cap(70) + long_match,
        "too-small": cap(20) + matched,
        "offset-zero": cap(64) + bytes([0x84]) + b"abcdefgh" + b"\x00\x00" + bytes([0x50]) + b"12345",
        "offset-before-start": cap(64) + bytes([0x84]) + b"abcdefgh" + b"\x20\x00" + bytes([0x50]) + b"12345",
        "truncated": cap(64) + matched[:-3],
        "empty": cap(0),
    })


# LZMA streams: a 32-bit destination capacity, a piece-size byte, then the
# 5-byte properties header and the raw data.
def lzma_raw(data, dict_size=1 << 16, lc=3, lp=0, pb=2):
    filters = [{"id": lzma.FILTER_LZMA1, "dict_size": dict_size, "lc": lc, "lp": lp, "pb": pb}]
    body = lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)
    header = bytes([(pb * 5 + lp) * 9 + lc]) + struct.pack("<I", dict_size)
    return header + body


def lzma_cases():
    folder = "Runtime/Utilities/Compression/LzmaDecompressFuzzer.corpus"
    head = lambda capacity, piece: struct.pack("<I", capacity) + bytes([piece])
    text = b"The quick brown fox jumps over the lazy dog. " * 20
    stream = lzma_raw(text)
    texts(folder, {
        "text-whole": head(len(text), 255) + stream,
        "text-pieces": head(len(text), 6) + stream,
        "text-byte-pieces": head(len(text), 0) + stream,
        "text-too-small": head(100, 31) + stream,
        "hello": head(16, 255) + lzma_raw(b"hello"),
        "literal-props": head(64, 255) + lzma_raw(bytes(range(48)), lc=0, lp=2, pb=0),
        "truncated": head(len(text), 16) + stream[: len(stream) // 2],
        "bad-props": head(64, 255) + b"\xe1" + stream[1:],
        "header-only": head(64, 255) + stream[:5],
        "short-header": head(64, 255) + stream[:3],
    })


def text_cases():
    texts("Runtime/Utilities/Base64DecodeFuzzer.corpus", {
        "hello": "SGVsbG8sIHdvcmxkIQ==",
        "one-pad": "YWJjZA=",
        "no-pad": "YWJjZGU",
        "lines": "TWFueSBoYW5kcyBtYWtlIGxp\nZ2h0IHdvcmsu\r\n",
        "spaces": " QUJD\tREVG \v\f",
        "pad-in-middle": "QQ==QkM=RA==",
        "invalid": "QUJD*REVG",
        "single": "Q",
        "nul": b"QU\x00JD",
    })
    texts("Runtime/Utilities/OzmarVersionFuzzer.corpus", {
        "alpha": "2018.2.0a8",
        "final": "2021.3.15f1",
        "patch": "5.6.7p3",
        "experimental": "2019.1.0x12",
        "short": "1.2",
        "no-build": "2020.1.0b",
        "huge": "99999999999999.1.2f99999999999",
        "bad-letter": "2018.2.0q1",
        "letters": "abc",
        "trailing": "2018.2.0a8-extra",
    })
    hex32 = "0123456789abcdef0123456789ABCDEF"
    for folder in ("Runtime/Utilities/OzmarGUIDFuzzer.corpus", "Runtime/Utilities/Hash128Fuzzer.corpus"):
        texts(folder, {
            "lower": hex32.lower(),
            "mixed": hex32,
            "short": hex32[:31],
            "long": hex32 + "0",
            "half": hex32[:16],
            "odd": hex32[:7],
            "not-hex": "0123456789abcdefg123456789abcdef",
            "zero": "0" * 32,
        })
    texts("Runtime/Math/HtmlColorFuzzer.corpus", {
        "rgb": "#F0A",
        "rgba": "#f0a8",
        "rrggbb": "#FF8000",
        "rrggbbaa": "#ff800080",
        "name": "red",
        "name-upper": "LIGHTBLUE",
        "hash-only": "#",
        "bad-digit": "#GG0000",
        "five": "#12345",
        "no-hash": "FF8000",
    })
    texts("Runtime/Utilities/PathNameUtilityFuzzer.corpus", {
        "relative": "a/b/../c/./d.txt",
        "climb": "../../etc/passwd",
        "climb-deep": "a/../../b/../../../c",
        "absolute": "/usr/../../x",
        "backslashes": "dir\\..\\..\\file.ext",
        "drive": "C:\\Games\\Data\\level0",
        "unc": "\\\\server\\share\\folder\\file",
        "device": "\\\\?\\C:\\x\\..\\y",
        "url": "file:///home/user/x.txt",
        "slashes": "a//b///c/",
        "dots": "./././..",
        "file-name": " \t con:*?\"<>|\x01name..",
        "prefix": "Assets/Sub/File.asset\0Assets\0Packages",
        "replace": "Old/Folder/file\0Old/Folder\0New",
        "prefix-longer": "ab\0abcdef\0x",
    })
    texts("Runtime/Utilities/ArgvFuzzer.corpus", {
        "batch": "-batchmode\0-nographics\0-logFile\0-",
        "values": "-CacheServerIPAddress\0127.0.0.1\0-quorlinServerPort\0-5\0-noQuorlin",
        "password": "-password\0secret\0-logFile\0/tmp/log.txt",
        "stack-traces": "-stackTraceLogType\0Full\0-forceFullStacktrace\0Error\0Warning\0Log",
        "case": "-BATCHMODE\0-LogFile\0x",
        "empty-arguments": "\0\0-\0\0",
        "dash-dash": "--batchmode\0-\0-1",
    })
    texts("External/Unicode/UTF8Fuzzer.corpus", {
        "ascii": "plain text",
        "two-three-four": "h\u00e9llo \u20ac \U0001F600",
        "bom": b"\xef\xbb\xbfmarked",
        "stray-continuation": b"a\x80b\xbfc",
        "cut-sequence": b"ab\xe2\x82",
        "invalid-lead": b"\xf8\x88\x80\x80\x80\xff",
        "above-max": b"\xf4\x90\x80\x80",
        "utf16-pair": "A\U0001F600B".encode("utf-16-le"),
        "utf16-lone": b"A\x00\x00\xd8B\x00\x00\xdc",
        "utf16-bom": b"\xff\xfeh\x00i\x00",
    })


# Streamed binary objects: a string, a byte, padding, a vector of strings, an
# int array, a string-to-string map and an int, each string and array padded
# to 4 bytes after itself.
def streamed_string(text):
    data = struct.pack("<i", len(text)) + text
    return data + b"\0" * (-len(data) % 4)


def streamed_object(name, flag, tags, numbers, properties, number):
    data = streamed_string(name) + bytes([flag]) + b"\0\0\0"
    data += struct.pack("<i", len(tags)) + b"".join(streamed_string(t) for t in tags)
    data += struct.pack("<i", len(numbers)) + b"".join(struct.pack("<i", n) for n in numbers)
    data += struct.pack("<i", len(properties))
    data += b"".join(streamed_string(k) + streamed_string(v) for k, v in properties)
    return data + struct.pack("<i", number)


def streamed_cases():
    folder = "Runtime/Serialize/TransferFunctions/StreamedBinaryReadFuzzer.corpus"
    full = streamed_object(b"object", 1, [b"red", b"", b"green"], [1, -2, 3], [(b"key", b"value"), (b"k", b"v")], 77)
    write(folder, "empty-object", streamed_object(b"", 0, [], [], [], 0))
    write(folder, "full-object", full)
    write(folder, "repeated-key", streamed_object(b"a", 0, [b"x"], [], [(b"k", b"1"), (b"k", b"2")], 5))
    write(folder, "cut-short", full[:len(full) // 2])
    write(folder, "huge-count", streamed_string(b"n") + b"\1\0\0\0" + struct.pack("<i", 0x7FFFFFFF) + b"\0" * 16)
    write(folder, "negative-length", struct.pack("<i", -1) + b"\0" * 12)


if __name__ == "__main__":
    streamed_cases()
    lz4_cases()
    lzma_cases()
    text_cases()
