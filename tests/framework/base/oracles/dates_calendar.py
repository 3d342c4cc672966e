#!/usr/bin/python3
"""Prints, for every date from 1900-01-01 to 2100-12-31, the dates n days later and the days since
some reference dates, as Python's proleptic Gregorian calendar counts them.

Arguments: the day counts n, then "--", then reference dates as yyyymmdd. One line per date:
the date as yyyymmdd, the date plus each n as yyyymmdd, then (date - reference).days for each
reference, separated by blanks.
"""
import datetime
import sys

split = sys.argv.index("--")
counts = [int(n) for n in sys.argv[1:split]]
references = [datetime.date(int(r[:4]), int(r[4:6]), int(r[6:])) for r in sys.argv[split + 1:]]


def yyyymmdd(d):
    return d.year * 10000 + d.month * 100 + d.day


out = []
day = datetime.date(1900, 1, 1)
last = datetime.date(2100, 12, 31)
one = datetime.timedelta(days=1)
while day <= last:
    fields = [yyyymmdd(day)]
    fields += [yyyymmdd(day + datetime.timedelta(days=n)) for n in counts]
    fields += [(day - r).days for r in references]
    out.append(" ".join(map(str, fields)))
    day += one
sys.stdout.write("\n".join(out) + "\n")
