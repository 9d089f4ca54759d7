"""The peer for the batch: Pillow in one process draws each character with one
font at 512 pixels and writes its 48, 32 and 16 pixel PNG files, as a short
Python script would (without flushing them to disk, which the command does).
Prints the seconds a character took.

    pillow_batch.py FONT_FILE OUTPUT_FOLDER FIRST_HEX COUNT
"""
import os
import sys
import time

from PIL import Image, ImageDraw, ImageFont

font_file, folder, first, count = sys.argv[1], sys.argv[2], int(sys.argv[3], 16), int(sys.argv[4])
os.makedirs(folder, exist_ok=True)
font = ImageFont.truetype(font_file, 512)
start = time.perf_counter()
for code in range(first, first + count):
    canvas = Image.new("RGBA", (512, 512), (255, 255, 255, 0))
    ImageDraw.Draw(canvas).text((0, 0), chr(code), font=font, fill=(0, 0, 0, 255))
    for size in (48, 32, 16):
        path = os.path.join(folder, f"{code:04X}_{size}.png")
        canvas.resize((size, size), Image.NEAREST).save(path, "PNG")
print((time.perf_counter() - start) / count)
