#!/usr/bin/env python3
"""Compiles the add-on's resource list into the resource image that is linked into the library.

Image: "ORSC", format 1, entry count; per entry the type as a 32-bit number, the id, the data
size and the data, padded to 4 bytes; all little-endian. Resource data:
  STRS  32-bit byte count, then NUL-terminated UTF-8 texts (numbered from 1)
  MDID  32-bit byte count 8, then two 32-bit numbers
  FILE  32-bit byte count, then the file's bytes, then one NUL that the count leaves out
  GDLG  a dialog: 32-bit byte count of what follows; UInt16 panel kind (1 = palette), Int16 width,
        Int16 height, UInt16 item count, UInt16 title byte count, the title in UTF-8; then 16
        bytes per item: UInt16 item kind (1 = icon button), Int16 x, y, width, height, UInt16 0,
        Int32 icon id. Entry: "panel", "title", "width", "height", "items" (each "kind", "x",
        "y", "width", "height", "icon").
  DHLP  a dialog's help, encoded as STRS: the panel's anchor, then per item its tooltip and its
        anchor. Entry: "anchor", "items" (each "tooltip", "anchor").
  ICN1, ICN2  an icon at normal (96 dpi) and double (192 dpi) resolution: the PNG file's bytes;
        a file that is not a PNG stops the build.
  ICD1, ICD2  the dark-theme variant of the icon of the same id, as ICN1 and ICN2.
  other types: the file's bytes as they are

Arguments: the resource list, the image, the assembly file, the object format ("elf" or "coff"),
then any further resource lists, whose entries follow the first list's (file names are relative
to each list's own folder).
"""
import json
import os
import struct
import sys


def four_char_code(text):
    if len(text) != 4:
        raise SystemExit(f"resource type {text!r} is not four characters")
    return struct.unpack(">I", text.encode("ascii"))[0]


PANEL_KINDS = {"Palette": 1}
ITEM_KINDS = {"IconButton": 1}
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def string_list(texts):
    data = b"".join(s.encode("utf-8") + b"\0" for s in texts)
    return struct.pack("<I", len(data)) + data


def dialog_data(entry):
    title = entry["title"].encode("utf-8")
    items = entry["items"]
    body = struct.pack("<HhhHH", PANEL_KINDS[entry["panel"]], entry["width"], entry["height"], len(items), len(title)) + title
    for item in items:
        body += struct.pack("<HhhhhHi", ITEM_KINDS[item["kind"]], item["x"], item["y"], item["width"], item["height"], 0,
                            item.get("icon", 0))
    return struct.pack("<I", len(body)) + body


def dialog_help_data(entry):
    texts = [entry["anchor"]]
    for item in entry["items"]:
        texts += [item["tooltip"], item["anchor"]]
    return string_list(texts)


def resource_data(entry, base):
    kind = entry["type"]
    if kind == "STRS":
        return string_list(entry["strings"])
    if kind == "GDLG":
        return dialog_data(entry)
    if kind == "DHLP":
        return dialog_help_data(entry)
    if kind == "MDID":
        numbers = entry["numbers"]
        return struct.pack("<III", 8, numbers[0], numbers[1])
    with open(os.path.join(base, entry["file"]), "rb") as f:
        content = f.read()
    if entry.get("lineEnds") == "CRLF":
        content = content.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    if kind == "FILE":
        return struct.pack("<I", len(content)) + content + b"\0"
    if kind in ("ICN1", "ICN2", "ICD1", "ICD2") and not content.startswith(PNG_SIGNATURE):
        raise SystemExit(f"icon {entry['id']} ({entry['file']}) is not a PNG file")
    return content


# Where the image goes in the library, per object format. A PE image keeps only 8 characters of
# a section name, so the Windows section has a short one.
SECTIONS = {
    "elf": ('\t.section ombravo_rsrc,"a"\n', '\t.section .note.GNU-stack,"",@progbits\n'),
    "coff": ('\t.section .ombrsrc,"dr"\n', ""),
}


def main():
    manifest_path, image_path, assembly_path = sys.argv[1:4]
    object_format = sys.argv[4] if len(sys.argv) > 4 else "elf"
    section, trailer = SECTIONS[object_format]
    entries = []
    for path in [manifest_path] + sys.argv[5:]:
        base = os.path.dirname(os.path.abspath(path))
        with open(path, encoding="utf-8") as f:
            entries += [(entry, base) for entry in json.load(f)["resources"]]
    image = bytearray(b"ORSC" + struct.pack("<II", 1, len(entries)))
    for entry, base in entries:
        data = resource_data(entry, base)
        image += struct.pack("<IiI", four_char_code(entry["type"]), entry["id"], len(data)) + data
        image += b"\0" * (-len(data) % 4)
    with open(image_path, "wb") as f:
        f.write(image)
    with open(assembly_path, "w", encoding="ascii") as f:
        # The add-on finds its own image between these two labels.
        f.write(section + '\t.balign 16\n')
        f.write('\t.global ombravo_resource_image_begin\nombravo_resource_image_begin:\n')
        f.write(f'\t.incbin "{os.path.abspath(image_path)}"\n')
        f.write('\t.global ombravo_resource_image_end\nombravo_resource_image_end:\n')
        f.write(trailer)


if __name__ == "__main__":
    main()
