#!/usr/bin/python3
"""Prints columns of list cells and the orders in which the row table must show them, as TSV.

"cells<TAB>column<TAB>value<TAB>text" appends a row (text, and the row value given when it was
added) to a column, in stored order; "order<TAB>column<TAB>sort type<TAB>value flag<TAB>r,r,..."
gives the stored rows in display order after sorting that column with that type, by the index
sorts (flag 0) or the value sorts (flag 1).

The keys come from int(), datetime and plain string operations; the orders from Python's stable
sorted(). A descending order is the ascending one reversed, never reverse=True, so that equal keys
come out in reverse stored order as the list reads its ascending order backwards.
"""
import datetime
import random
import re

rng = random.Random(3121)
ROWS = 300
INT_MIN, INT_MAX = -2**31, 2**31 - 1


def atoi(text):
    match = re.match(r"[ \t]*([+-]?\d+)", text)
    return max(INT_MIN, min(INT_MAX, int(match.group(1)))) if match else 0


def integer_key(cell):
    return atoi("".join(ch for ch in cell if ch.isdigit() or ch == "-"))


def parse_date(cell):
    try:
        return datetime.datetime.strptime(cell, "%d.%m.%Y").date()
    except ValueError:
        return None


def date_key(cell):
    date = parse_date(cell)
    return date.year * 10000 + date.month * 100 + date.day if date else 0


def day_of_year_key(cell):
    date = parse_date(cell)
    if not date:
        return 0
    return date.month * 100000 + date.day * 1000 + min(max(date.year - 1800, 0), 999)


def parse_time(cell):
    try:
        return datetime.datetime.strptime(cell, "%H:%M").time()
    except ValueError:
        return None


def time_index_key(cell):
    time = parse_time(cell)
    return time.hour * 100 + time.minute if time else 0


def time_value_key(cell):
    time = parse_time(cell)
    return time.hour * 60 + time.minute if time else -1


def trailing_number(cell):
    return int(re.search(r"(\d+)$", cell).group(1))


def text_key(cell):
    return cell.lower().encode("cp1252")


def integer_cell():
    number = rng.choice([rng.randrange(-50, 50), rng.randrange(-5000000, 5000000), rng.randrange(0, 4)])
    form = rng.randrange(9)
    if form == 0:
        return f"{number:,}".replace(",", ".")
    if form == 1:
        return f"{number:,}".replace(",", ".") + "," + f"{rng.randrange(100):02d}"
    if form == 2:
        return f"EUR {number}"
    if form == 3:
        return rng.choice(["abc", "", "-", "--5", "12-3", "+7", " 42", "99.999.999.999", "-99999999999"])
    return str(number)


def date_cell(first_year, years):
    if rng.randrange(10) == 0:
        return ""
    start = datetime.date(first_year, 1, 1)
    span = (datetime.date(first_year + years, 1, 1) - start).days
    # A small pool of days makes equal dates frequent.
    return (start + datetime.timedelta(days=rng.randrange(span) // 7 * 7)).strftime("%d.%m.%Y")


def time_cell():
    if rng.randrange(8) == 0:
        return ""
    return rng.choice(["00:00", "23:59", f"{rng.randrange(24):02d}:{rng.randrange(0, 60, 15):02d}"])


def trailing_cell():
    return f"{rng.choice(['Kapitel', 'Anhang', 'Teil', 'kapitel'])} {rng.randrange(1, 25)}"


def text_cell():
    return rng.choice(["Apfel", "apfel", "APFEL", "Birne", "birne", "Zebra", "zebra", "aal", "Aal", "10", "9",
                       "", "a b", "ab", "a", "Apfelbaum", "b"])


def row_value():
    # Few values, so that equal keys often have equal values too; -1 is 0xFFFFFFFF unsigned.
    return rng.choice([0, 1, 2, 3, -1, INT_MIN])


# column: (cell maker, [(sort type, index key, value key, descending)])
INTEGER = [(1, integer_key, integer_key, False), (5, integer_key, integer_key, True)]
DATE = [(2, date_key, date_key, False), (6, date_key, date_key, True),
        (4, day_of_year_key, day_of_year_key, False)]
TIME = [(3, time_index_key, time_value_key, False), (11, time_index_key, time_value_key, True)]
TRAILING = [(7, lambda c: (trailing_number(c), c.encode("cp1252")), trailing_number, False),
            (8, lambda c: (trailing_number(c), c.encode("cp1252")), trailing_number, True)]
# Codes 9 and 10 and every unknown code sort as text, ascending.
TEXT = [(code, text_key, text_key, False) for code in (0, 9, 10, 12, 99)]

COLUMNS = [
    ("integers", integer_cell, INTEGER),
    ("dates_30_years", lambda: date_cell(1995, 30), DATE),
    ("dates_one_year", lambda: date_cell(2023, 1), DATE),
    ("times", time_cell, TIME),
    ("trailing_numbers", trailing_cell, TRAILING),
    ("texts", text_cell, TEXT),
]

for name, make_cell, sorts in COLUMNS:
    rows = [(row_value(), make_cell()) for _ in range(ROWS)]
    for value, text in rows:
        print(f"cells\t{name}\t{value}\t{text}")
    for code, index_key, value_key, descending in sorts:
        by_index = sorted(range(ROWS), key=lambda r: index_key(rows[r][1]))
        by_value = sorted(range(ROWS), key=lambda r: (value_key(rows[r][1]), rows[r][0] & 0xFFFFFFFF))
        for flag, order in ((0, by_index), (1, by_value)):
            if descending:
                order = order[::-1]
            print(f"order\t{name}\t{code}\t{flag}\t{','.join(map(str, order))}")
