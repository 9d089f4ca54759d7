"""The peer for the batch: Pillow in one process draws each character with one
font at 512 pixels and writes its 48, 32 and 16 pixel PNG files, as a short
Python script would; with --durable each file is also flushed to disk, as the
command does. Prints the seconds a character took.

    pillow_batch.py [--durable] FONT_FILE OUTPUT_FOLDER FIRST_HEX COUNT
"""
import os
import sys
import time

from PIL import Image, ImageDraw, ImageFont

arguments = sys.argv[1:]
durable = arguments[0] == "--durable"
if durable:
    arguments = arguments[1:]
font_file, folder, first, count = arguments[0], arguments[1], int(arguments[2], 16), int(arguments[3])
os.makedirs(folder, exist_ok=True)
font = ImageFont.truetype(font_file, 512)
start = time.perf_counter()
for code in range(first, first + count):
    canvas = Image.new("RGBA", (512, 512), (255, 255, 255, 0))
    ImageDraw.Draw(canvas).text((0, 0), chr(code), font=font, fill=(0, 0, 0, 255))
    for size in (48, 32, 16):
        path = os.path.join(folder, f"{code:04X}_{size}.png")
        with open(path, "wb") as file:
            canvas.resize((size, size), Image.NEAREST).save(file, "PNG")
            if durable:
                file.flush()
                os.fsync(file.fileno())
print((time.perf_counter() - start) / count)
