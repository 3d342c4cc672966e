"""Prints the colours GradientFill gives between two TRIVERTEX colours, one line "r g b" per step.

Arguments: the two 16-bit colours as "r,g,b" and the number of steps. Each channel keeps its high
byte; step i of n lies at i/(n-1) between the two and rounds half up.
"""
import sys
from fractions import Fraction
import math


def main():
    first = [int(v) >> 8 for v in sys.argv[1].split(",")]
    last = [int(v) >> 8 for v in sys.argv[2].split(",")]
    steps = int(sys.argv[3])
    for i in range(steps):
        t = Fraction(i, steps - 1) if steps > 1 else Fraction(0)
        print(" ".join(str(math.floor(a + (b - a) * t + Fraction(1, 2))) for a, b in zip(first, last)))


main()
