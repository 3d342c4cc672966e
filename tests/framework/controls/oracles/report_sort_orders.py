#!/usr/bin/python3
"""Prints the orders in which a report list shows the cells of list_sort_orders.tsv after a click
on a column header, with equal keys in row order, as TSV.

"order<TAB>column<TAB>sort type<TAB>r,r,..." gives the stored rows in display order. The header
click reads its cells by rules of its own: an integer drops "," and "." before it is read, a time
that is missing comes before midnight, the day of the year ignores the year, and equal trailing
numbers go by the whole texts in ascending byte order even when the numbers descend.

The keys come from int(), datetime and plain string operations; the orders from Python's stable
sorted(). A descending order is the ascending one reversed, so that equal keys come out in reverse
row order, except for the trailing numbers, whose ties stay ascending.
"""
import datetime
import os
import re

INT_MIN, INT_MAX = -2**31, 2**31 - 1
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "list_sort_orders.tsv")


def atoi(text):
    match = re.match(r"[ \t]*([+-]?\d+)", text)
    return max(INT_MIN, min(INT_MAX, int(match.group(1)))) if match else 0


def integer_key(cell):
    return atoi(cell.replace(",", "").replace(".", ""))


def parse_date(cell):
    try:
        return datetime.datetime.strptime(cell, "%d.%m.%Y").date()
    except ValueError:
        return None


def date_key(cell):
    date = parse_date(cell)
    return date.year * 10000 + date.month * 100 + date.day if date else 0


def month_day_key(cell):
    date = parse_date(cell)
    return date.month * 100 + date.day if date else 0


def time_key(cell):
    try:
        time = datetime.datetime.strptime(cell, "%H:%M").time()
    except ValueError:
        return -1
    return time.hour * 60 + time.minute


def trailing_number(cell):
    return int(re.search(r"(\d+)$", cell).group(1))


def text_key(cell):
    return cell.lower().encode("cp1252")


def ascending(key):
    return lambda rows: sorted(range(len(rows)), key=lambda r: key(rows[r]))


def descending(key):
    return lambda rows: ascending(key)(rows)[::-1]


# column: [(sort type, order of the rows)]
SORTS = {
    "integers": [(1, ascending(integer_key)), (5, descending(integer_key))],
    "dates_30_years": [(2, ascending(date_key)), (6, descending(date_key)), (4, ascending(month_day_key))],
    "dates_one_year": [(2, ascending(date_key)), (6, descending(date_key)), (4, ascending(month_day_key))],
    "times": [(3, ascending(time_key)), (11, descending(time_key))],
    "trailing_numbers": [(7, ascending(lambda c: (trailing_number(c), c.encode("cp1252")))),
                         (8, ascending(lambda c: (-trailing_number(c), c.encode("cp1252"))))],
    "texts": [(0, ascending(text_key))],
}

columns = {}
with open(FIXTURE, encoding="utf-8") as fixture:
    for line in fixture.read().split("\n"):
        fields = line.split("\t")
        if fields[0] == "cells":
            columns.setdefault(fields[1], []).append(fields[3])

for name, sorts in SORTS.items():
    for code, order in sorts:
        print(f"order\t{name}\t{code}\t{','.join(map(str, order(columns[name])))}")
