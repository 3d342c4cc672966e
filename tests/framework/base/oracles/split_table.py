#!/usr/bin/python3
"""Prints cases for cutting a text at a separator, with the parts str.split gives.

One case per line, fields separated by tabs: the text, the separator, then every part (empty parts
are empty fields). Texts come from a small alphabet, so that separators of one and several
characters occur often, next to each other, overlapping and at both ends.
"""
import random

FIXED = [
    ("", ","), (",", ","), (",,", ","), ("a,", ","), (",a", ","), ("a,b", ","),
    ("a;;;b", ";;"), (";;;;", ";;"), ("abab", "ab"), ("aaa", "aa"), ("x", "long separator"),
]
SEPARATORS = [",", ";", ";;", ",;", "ab", "aba", ":::"]

rng = random.Random(1101)
cases = list(FIXED)
for _ in range(400):
    text = "".join(rng.choice("ab,;:") for _ in range(rng.randrange(0, 14)))
    cases.append((text, rng.choice(SEPARATORS)))

for text, sep in cases:
    print("\t".join([text, sep] + text.split(sep)))
