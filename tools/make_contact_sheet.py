#!/usr/bin/python3
"""Draws the README's picture from a folder where woundmap has run on the
sample skin (`make demo`): one row per body part, the base image and its two
damaged variants side by side, each scaled to fit a square cell.

Usage: make_contact_sheet.py <demo folder> <output.png>
Needs Pillow (Debian's python3-pil, for /usr/bin/python3)."""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

PARTS = ("head_", "body_", "legs_")
COLUMNS = (("base", "{part}sample.tga"),
           ("damage level 1", "{part}samplep1.tga"),
           ("damage level 2", "{part}samplep2.tga"))
CELL = 176          # the largest side of a scaled image
GAP = 12            # between cells and around the sheet
LABEL = 16          # height of a line of text
BACKGROUND = (32, 32, 36)
TEXT = (224, 224, 224)


def scaled(image):
    factor = CELL / max(image.size)
    size = (round(image.width * factor), round(image.height * factor))
    return image.convert("RGB").resize(size, Image.Resampling.BOX)


def load_rows(folder):
    """The scaled pictures with their file names, one list per body part."""
    rows = []
    for part in PARTS:
        row = []
        for _, pattern in COLUMNS:
            name = pattern.format(part=part)
            with Image.open(os.path.join(folder, name)) as image:
                row.append((name, scaled(image)))
        rows.append(row)
    return rows


def contact_sheet(folder):
    rows = load_rows(folder)
    # Each row is as tall as its pictures, with the file names under them.
    heights = [max(picture.height for _, picture in row) for row in rows]
    width = GAP + len(COLUMNS) * (CELL + GAP)
    height = GAP + LABEL + sum(h + LABEL + GAP for h in heights)
    sheet = Image.new("RGB", (width, height), BACKGROUND)
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.load_default()
    for column, (heading, _) in enumerate(COLUMNS):
        draw.text((GAP + column * (CELL + GAP), GAP), heading, fill=TEXT, font=font)
    y = GAP + LABEL
    for row, row_height in zip(rows, heights):
        for column, (name, picture) in enumerate(row):
            x = GAP + column * (CELL + GAP)
            sheet.paste(picture, (x + (CELL - picture.width) // 2, y))
            draw.text((x, y + row_height + 2), name, fill=TEXT, font=font)
        y += row_height + LABEL + GAP
    return sheet


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    contact_sheet(argv[1]).save(argv[2], optimize=True)


if __name__ == "__main__":
    main(sys.argv)
