"""The independent resampler the scaling tests hold woundmap against:
Pillow's filters on premultiplied RGBA, kept in floating point so that no
rounding of Pillow's own hides or adds a difference. Per axis, as woundmap
scales: an axis that shrinks is area-averaged, one that grows bilinear."""

import math

import optional_tools

optional_tools.require_pillow()
from PIL import Image  # noqa: E402  (after the check that it is there)


def _area_average(plane, size, axis):
    """Pillow's BOX filter averages whole pixels, which is the area average
    only for whole factors. Repeating every pixel to a common multiple of
    both lengths (NEAREST by a whole factor) makes the factor whole."""
    n, m = plane.size[axis], size[axis]
    common = n * m // math.gcd(n, m)
    wide = list(plane.size)
    wide[axis] = common
    return plane.resize(tuple(wide), Image.NEAREST).resize(size, Image.BOX)


def _scale_axis(plane, length, axis):
    size = list(plane.size)
    size[axis] = length
    size = tuple(size)
    if length < plane.size[axis]:
        return _area_average(plane, size, axis)
    if length > plane.size[axis]:
        return plane.resize(size, Image.BILINEAR)
    return plane


def scale(width, height, rows, new_width, new_height):
    """rows: top first, of (b, g, r, a). Returns rows of (b, g, r, a) as
    floats in straight alpha; the colour of a pixel with no alpha is None."""
    flat = [px for row in rows for px in row]
    planes = []
    for channel in range(4):
        plane = Image.new("F", (width, height))
        if channel == 3:
            plane.putdata([float(px[3]) for px in flat])
        else:
            plane.putdata([float(px[channel] * px[3]) for px in flat])
        plane = _scale_axis(_scale_axis(plane, new_width, 0), new_height, 1)
        planes.append(list(plane.getdata()))
    out = []
    for y in range(new_height):
        row = []
        for x in range(new_width):
            b, g, r, a = (p[y * new_width + x] for p in planes)
            colour = (b / a, g / a, r / a) if a > 0 else None
            row.append((colour, a))
        out.append(row)
    return out
