#!/usr/bin/python3
"""Prints random ascending arrays of unsigned 32-bit values, with duplicates, and where bisect
finds each query in them.

"A v1 v2 ..." starts an array; each following "Q value lo hi" gives the range [lo, hi) of indices
that hold the value (lo == hi when it is absent).
"""
import bisect
import random

rng = random.Random(1101)
for case in range(400):
    size = rng.choice([0, 1, 2, 3, 4, 5, 7, 16, 33, rng.randrange(0, 300)])
    # A small pool makes duplicates likely; values at and above 2**31 catch signed comparisons.
    pool = sorted({rng.choice([rng.randrange(0, 50), rng.randrange(2**31 - 5, 2**31 + 5),
                               rng.randrange(0, 2**32), 2**32 - 1]) for _ in range(rng.randrange(1, 12))})
    values = sorted(rng.choice(pool) for _ in range(size))
    print("A", *values)
    queries = set(pool) | {0, 2**32 - 1, 2**31, rng.randrange(0, 2**32)}
    for query in sorted(queries):
        print("Q", query, bisect.bisect_left(values, query), bisect.bisect_right(values, query))
