"""The overlay blend woundmap does, worked out here from its definition and
shared by every test that needs it: a template pixel's alpha is how much of
the base it covers, and the result is opaque. Pixels are (b, g, r, a) tuples
of 0 to 255, as skin_files reads them."""


def mixed(base, colour, alpha):
    """base (b, g, r) under colour (b, g, r) at coverage alpha, unrounded:
    alpha 0 keeps the base, 255 gives the colour, anything between the
    weighted mean. alpha and colour may be fractional (a template as an
    independent resampler scales it), and colour may be None where alpha is
    0 (a pixel with no coverage has no colour)."""
    if colour is None or alpha == 0:
        return tuple(base)
    return tuple((alpha * o + (255 - alpha) * b) / 255 for o, b in zip(colour, base))


def blend_pixel(base, overlay):
    """A template pixel over a base pixel as woundmap writes it: no coverage
    keeps the base pixel, full coverage is the template pixel, and between
    them each channel is mixed() rounded to the nearest whole value (never a
    tie: the division is by 255, which is odd)."""
    a = overlay[3]
    if a == 0:
        return base
    if a == 255:
        return overlay
    return (*(round(c) for c in mixed(base[:3], overlay[:3], a)), 255)
