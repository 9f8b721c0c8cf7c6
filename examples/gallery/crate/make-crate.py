#!/usr/bin/env python3
"""Writes crate.obj, crate.mtl and crate.png beside this script: a cube whose faces show a texture of RGB
bytes, as most OBJ files with image textures have. The standard library is enough."""
import pathlib
import struct
import zlib

folder = pathlib.Path(__file__).resolve().parent
size, square = 64, 16
cream, teal, red = (240, 228, 200), (30, 110, 120), (200, 40, 40)


def texel(x, y):
    # Counted from the top row of the file, which OpenSceneGraph turns into t = 1. The red corner sits at
    # (s, t) = (0, 0) of each face, so a mirrored or turned texture shows.
    if x < square and y >= size - square:
        return red
    return cream if (x // square + y // square) % 2 == 0 else teal


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


rows = b"".join(b"\0" + bytes(c for x in range(size) for c in texel(x, y)) for y in range(size))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
(folder / "crate.png").write_bytes(png)

(folder / "crate.mtl").write_text("newmtl crate\nKd 1 1 1\nmap_Kd crate.png\n")

# Each face: its normal and two axes along which s and t grow, seen from outside.
faces = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, -1, 0), (0, 0, 1)),
         ((0, 1, 0), (-1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
         ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (1, 0, 0), (0, -1, 0))]
lines = ["# A cube of side 2 whose faces show crate.png. Written by make-crate.py.", "mtllib crate.mtl"]
lines += ["vt 0 0", "vt 1 0", "vt 1 1", "vt 0 1"]
lines += ["vn %d %d %d" % normal for normal, _, _ in faces]
lines.append("usemtl crate")
for index, (n, s, t) in enumerate(faces):
    for ds, dt in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        lines.append("v %d %d %d" % tuple(n[i] + ds * s[i] + dt * t[i] for i in range(3)))
for index in range(len(faces)):
    v = [4 * index + k + 1 for k in range(4)]
    corner = lambda k: "%d/%d/%d" % (v[k], k + 1, index + 1)
    lines.append("f %s %s %s" % (corner(0), corner(1), corner(2)))
    lines.append("f %s %s %s" % (corner(0), corner(2), corner(3)))
(folder / "crate.obj").write_text("\n".join(lines) + "\n")
