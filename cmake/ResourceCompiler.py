#!/usr/bin/env python3
"""Compiles the add-on's resource list into the resource image that is linked into the library.

Image: "ORSC", format 1, entry count; per entry the type as a 32-bit number, the id, the data
size and the data, padded to 4 bytes; all little-endian. Resource data:
  STRS  32-bit byte count, then NUL-terminated UTF-8 texts (numbered from 1)
  MDID  32-bit byte count 8, then two 32-bit numbers
  FILE  32-bit byte count, then the file's bytes, then one NUL that the count leaves out
  other types: the file's bytes as they are (icons)
"""
import json
import os
import struct
import sys


def four_char_code(text):
    if len(text) != 4:
        raise SystemExit(f"resource type {text!r} is not four characters")
    return struct.unpack(">I", text.encode("ascii"))[0]


def resource_data(entry, base):
    kind = entry["type"]
    if kind == "STRS":
        texts = b"".join(s.encode("utf-8") + b"\0" for s in entry["strings"])
        return struct.pack("<I", len(texts)) + texts
    if kind == "MDID":
        numbers = entry["numbers"]
        return struct.pack("<III", 8, numbers[0], numbers[1])
    with open(os.path.join(base, entry["file"]), "rb") as f:
        content = f.read()
    if entry.get("lineEnds") == "CRLF":
        content = content.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    if kind == "FILE":
        return struct.pack("<I", len(content)) + content + b"\0"
    return content


def main():
    manifest_path, image_path, assembly_path = sys.argv[1:4]
    base = os.path.dirname(os.path.abspath(manifest_path))
    with open(manifest_path, encoding="utf-8") as f:
        entries = json.load(f)["resources"]
    image = bytearray(b"ORSC" + struct.pack("<II", 1, len(entries)))
    for entry in entries:
        data = resource_data(entry, base)
        image += struct.pack("<IiI", four_char_code(entry["type"]), entry["id"], len(data)) + data
        image += b"\0" * (-len(data) % 4)
    with open(image_path, "wb") as f:
        f.write(image)
    with open(assembly_path, "w", encoding="ascii") as f:
        f.write('\t.section ombravo_rsrc,"a"\n\t.balign 16\n')
        f.write(f'\t.incbin "{os.path.abspath(image_path)}"\n')
        f.write('\t.section .note.GNU-stack,"",@progbits\n')


if __name__ == "__main__":
    main()
