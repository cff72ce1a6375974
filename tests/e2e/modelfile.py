"""A reader of the model file written by "ExportModel", written from its format alone."""
import struct

MAGIC = b"RURUVAVI"


class ModelFile:
    def __init__(self, data):
        self.data = data
        self.offset = 0
        if self._take(8) != MAGIC:
            raise ValueError("not a model file")
        self.format = self._int()
        if self.format not in (3, 4):
            raise ValueError(f"unknown format {self.format}")
        self.latitude, self.longitude, self.north, self.altitude = struct.unpack("<4d", self._take(32))
        count = self._int()
        self.elements = []
        for _ in range(count):
            element = {name: self._string() for name in ("guid", "layer", "ifcClass", "elementId", "zone", "storey")}
            triangles = self._int()
            floats = struct.unpack(f"<{triangles * 9}f", self._take(triangles * 36))
            element["triangles"] = [floats[i:i + 9] for i in range(0, len(floats), 9)]
            element["transparency"] = list(self._take(triangles)) if self.format == 4 else None
            self.elements.append(element)
        if self.offset != len(data):
            raise ValueError(f"{len(data) - self.offset} bytes after the last element")

    def _take(self, n):
        if self.offset + n > len(self.data):
            raise ValueError("the file ends early")
        chunk = self.data[self.offset:self.offset + n]
        self.offset += n
        return chunk

    def _int(self):
        return struct.unpack("<i", self._take(4))[0]

    def _string(self):
        return self._take(self._int()).decode("utf-8")


def read_model_file(path):
    with open(path, "rb") as f:
        return ModelFile(f.read())


def triangle_area(t):
    ax, ay, az, bx, by, bz, cx, cy, cz = t
    ux, uy, uz = bx - ax, by - ay, bz - az
    vx, vy, vz = cx - ax, cy - ay, cz - az
    nx, ny, nz = uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx
    return 0.5 * (nx * nx + ny * ny + nz * nz) ** 0.5
