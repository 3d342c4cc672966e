"""Round trip of standard JSON documents through the program's reader and writer.

Usage: json_roundtrip.py JSON_TOOL [COUNT [SEED]]

Generates COUNT documents (standard JSON, one a line) from the value model the program keeps:
32-bit integers, decimals with at most two fraction digits, texts of characters the Windows
Western code page can hold (written with and without \\u escapes), true, false, null, nested
arrays and objects with repeated names. JSON_TOOL reads each line and prints it back as the
program writes it. Every printed line must be UTF-8, parse with Python's json module and give
the same value, type for type (decimals count as Decimal(hundredths) / 100), and be exactly the
compact text that the writer's rules below give for the value. Prints one line per difference
and exits 1 when there is any.
"""

import json
import random
import subprocess
import sys
from decimal import Decimal

INT_MIN, INT_MAX = -(2**31), 2**31 - 1


def code_page_characters():
    """The characters of cp1252 except NUL: the C strings of the program end there. The five
    bytes cp1252 leaves undefined stand for U+0081, U+008D, U+008F, U+0090 and U+009D."""
    chars = []
    for b in range(1, 256):
        try:
            chars.append(bytes([b]).decode("cp1252"))
        except UnicodeDecodeError:
            chars.append(chr(b))
    return chars


CHARS = code_page_characters()
SPECIAL = ['"', "\\", "/", "\b", "\f", "\n", "\r", "\t", "\x01", "\x7f", "\u20ac", "\u0081", "\xe4", "\xe9"]


class Obj(list):
    """An object as its list of (name, value) pairs, so names may repeat; json.loads builds it
    as object_pairs_hook, which keeps it apart from an array."""


def quote(text, rng):
    """A JSON string for text; each character written raw (when JSON allows) or escaped."""
    out = ['"']
    for ch in text:
        how = rng.random()
        if ch in '"\\' or ord(ch) < 0x20 or how < 0.3:
            if ch in "\b\f\n\r\t\"\\/" and how < 0.15:
                out.append(json.dumps(ch)[1:-1] if ch != "/" else "\\/")
            else:
                digits = "%04x" % ord(ch)
                out.append("\\u" + (digits.upper() if rng.random() < 0.5 else digits))
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def random_text(rng):
    n = rng.choice([0, 1, 3, 8, 20])
    pool = SPECIAL if rng.random() < 0.3 else CHARS
    return "".join(rng.choice(pool) for _ in range(n))


def random_decimal(rng):
    """A value in hundredths and the text of the decimal with one or two fraction digits."""
    h = rng.choice([0, 1, -1, 5, -5, 10, 50, -120, 100, 12345, INT_MIN, INT_MAX, rng.randint(INT_MIN, INT_MAX),
                    rng.randint(-100000, 100000)])
    sign = "-" if h < 0 else ""
    whole, frac = divmod(abs(h), 100)
    if frac % 10 == 0 and rng.random() < 0.5:
        text = "%s%d.%d" % (sign, whole, frac // 10)
    else:
        text = "%s%d.%02d" % (sign, whole, frac)
    return Decimal(h) / 100, text


def random_value(rng, depth):
    kind = rng.random()
    if depth < 4 and kind < 0.25:
        items = [random_value(rng, depth + 1) for _ in range(rng.choice([0, 1, 2, 5]))]
        return [v for v, _ in items], "[" + ",".join(t for _, t in items) + "]"
    if depth < 4 and kind < 0.5:
        names = [random_text(rng) for _ in range(rng.choice([0, 1, 3, 5]))]
        if len(names) > 1 and rng.random() < 0.5:
            names[-1] = names[0]  # a repeated name
        pairs, texts = Obj(), []
        for name in names:
            value, text = random_value(rng, depth + 1)
            pairs.append((name, value))
            texts.append(quote(name, rng) + ":" + text)
        return pairs, "{" + ",".join(texts) + "}"
    if kind < 0.65:
        n = rng.choice([0, 1, -1, INT_MIN, INT_MAX, rng.randint(INT_MIN, INT_MAX), rng.randint(-999, 999)])
        return n, str(n)
    if kind < 0.8:
        return random_decimal(rng)
    if kind < 0.95:
        text = random_text(rng)
        return text, quote(text, rng)
    return rng.choice([(True, "true"), (False, "false"), (None, "null")])


# The writer's rules: no blanks; decimals with one fraction digit for whole tenths ("5.0", "0.5",
# "-1.2") and two otherwise ("0.05"); strings keep 0x20-0x7E and the umlauts and sharp s, escape
# '"', '\' and the five short controls, and write every other byte as \u with the four
# uppercase hex digits of its UTF-16 code unit.
KEPT = (set(range(0x20, 0x7F)) - {0x22, 0x5C}) | {0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xF6, 0xFC}
SHORT = {0x08: "\\b", 0x09: "\\t", 0x0A: "\\n", 0x0C: "\\f", 0x0D: "\\r", 0x22: '\\"', 0x5C: "\\\\"}


def code_page_byte(ch):
    try:
        return ch.encode("cp1252")[0]
    except UnicodeEncodeError:
        return ord(ch)  # one of the five undefined bytes


def written_string(text):
    out = []
    for ch in text:
        b = code_page_byte(ch)
        out.append(SHORT[b] if b in SHORT else ch if b in KEPT else "\\u%04X" % ord(ch))
    return '"' + "".join(out) + '"'


def written_decimal(h):
    if h % 100 == 0:
        return "%d.0" % (h // 100)
    if h % 10 == 0:
        s = ("%03d" if h < 0 else "%02d") % (h // 10)
        return s[:-1] + "." + s[-1:]
    s = ("%04d" if h < 0 else "%03d") % h
    return s[:-2] + "." + s[-2:]


def written(value):
    if isinstance(value, Obj):
        return "{" + ",".join(written_string(n) + ":" + written(v) for n, v in value) + "}"
    if isinstance(value, list):
        return "[" + ",".join(written(v) for v in value) + "]"
    if value is None:
        return "null"
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return "%d" % value
    if isinstance(value, Decimal):
        return written_decimal(int(value * 100))
    return written_string(value)


def same(expected, actual):
    """Equal values of equal types; objects compare as pair lists, in order."""
    if isinstance(expected, Obj):
        return (isinstance(actual, Obj) and len(expected) == len(actual)
                and all(isinstance(p, tuple) and p[0] == n and same(v, p[1])
                        for (n, v), p in zip(expected, actual)))
    if isinstance(expected, list):
        return (isinstance(actual, list) and not isinstance(actual, Obj) and len(expected) == len(actual)
                and all(same(e, a) for e, a in zip(expected, actual)))
    return type(expected) is type(actual) and expected == actual


def main():
    tool = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1105)

    documents = [random_value(rng, 0) for _ in range(count)]
    inputs = "".join(text + "\n" for _, text in documents).encode("utf-8")
    for _, text in documents:
        json.loads(text)  # the generator writes standard JSON only

    result = subprocess.run([tool], input=inputs, capture_output=True, check=True)
    lines = result.stdout.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    if len(lines) != count:
        print("expected %d lines, got %d" % (count, len(lines)))
        return 1

    failures = 0
    for (expected, text), line in zip(documents, lines):
        try:
            actual = json.loads(line.decode("utf-8"), object_pairs_hook=Obj, parse_float=Decimal)
        except ValueError as error:
            print("not UTF-8 JSON (%s): %r from %r" % (error, line, text))
            failures += 1
            continue
        if not same(expected, actual):
            print("changed: %r from %r" % (line, text))
            failures += 1
        elif line != written(expected).encode("utf-8"):
            print("not the compact form: %r from %r" % (line, text))
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
