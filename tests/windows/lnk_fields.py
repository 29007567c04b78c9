#!/usr/bin/env python3
"""Prints the target and the "Start in" folder of a Windows shortcut (.lnk),
one a line, as its Shell Link header, LinkInfo and string data hold them.
Usage: lnk_fields.py <file.lnk>"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 0x1, 0x2, 0x4, 0x8, 0x10
IS_UNICODE = 0x80


def c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    return data[at:data.index(b"\0", at)].decode("mbcs" if sys.platform == "win32" else "latin-1")


def fields(data):
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 76:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, header_size, _, _, base_offset = struct.unpack_from("<5I", data, at)
        if header_size >= 0x24:
            target = c_string(data, at + struct.unpack_from("<I", data, at + 28)[0], True)
        elif base_offset:
            target = c_string(data, at + base_offset, False)
        at += size
    wide = bool(flags & IS_UNICODE)
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            length = count * (2 if wide else 1)
            raw = data[at + 2:at + 2 + length]
            # Some writers count the terminating NUL in.
            strings[flag] = (raw.decode("utf-16-le") if wide else raw.decode("latin-1")).rstrip("\0")
            at += 2 + length
    return target, strings.get(HAS_WORKING_DIR, "")


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        for value in fields(f.read()):
            print(value)
