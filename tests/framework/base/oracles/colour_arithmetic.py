# Luminance and shading of colours given as "r g b delta" lines, by the rules written out
# independently: luminance = int(255 * (0.2126 R + 0.7152 G + 0.0722 B)) of the channels / 255;
# shading adds delta to a dark colour (luminance <= 160) and subtracts it from a light one, each
# channel clamped to 0..255.
import sys

for line in sys.stdin:
    r, g, b, delta = (int(x) for x in line.split())
    luminance = int(255.0 * (0.2126 * (r / 255.0) + 0.7152 * (g / 255.0) + 0.0722 * (b / 255.0)))
    step = delta if luminance <= 160 else -delta
    shaded = [min(255, max(0, c + step)) for c in (r, g, b)]
    print(luminance, *shaded)
