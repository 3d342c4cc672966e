"""Binary JSON form: a type byte per value (1 null, 2 int32, 3 bool byte, 4 text + NUL,
5 int32 hundredths (rounded half away from zero), 6 int32 count + values, 7 int32 count +
(name + NUL, value)), little-endian.
Missing values are written as null. Texts are Windows-1252; its five undefined bytes stand for
the C1 controls of the same number, and characters it cannot hold become "?".

  bjson.py generate N       N random documents (JSON text, one a line) the form can hold
  bjson.py check            stdin lines "json TAB hex TAB json": the bytes of the first text's
                            tree must equal hex, and hex decoded must equal the last text's tree;
                            prints one line per mismatch
  bjson.py seeds OUT DIR    the binary form of every JSON file below DIR that it can hold
  bjson.py encode FILE      writes the binary form of the JSON text on stdin to FILE
  bjson.py decode FILE      prints the JSON text of the one value that FILE holds whole
"""
import codecs, json, os, random, struct, sys
from decimal import Decimal, ROUND_HALF_UP

UNDEFINED = (0x81, 0x8D, 0x8F, 0x90, 0x9D)
def _ansi_errors(e):
    if isinstance(e, UnicodeDecodeError):
        return e.object[e.start:e.end].decode('latin-1'), e.end
    bad = e.object[e.start:e.end]
    return bytes(ord(c) if ord(c) in UNDEFINED else ord('?') for c in bad), e.end
codecs.register_error('ansi', _ansi_errors)

class Obj(list):  # an object's (name, value) pairs in order; names may repeat
    pass

def load(text):
    return json.loads(text, object_pairs_hook=Obj, parse_float=Decimal)

def text(s):
    if '\0' in s:
        raise ValueError('NUL inside a text')
    return s.encode('cp1252', 'ansi') + b'\0'

def int32(n):
    return struct.pack('<i', (n + 2**31) % 2**32 - 2**31)

def encode(v):
    if v is None: return b'\x01'
    if isinstance(v, bool): return b'\x03' + bytes([v])
    if isinstance(v, int): return b'\x02' + int32(v)
    if isinstance(v, Decimal): return b'\x05' + int32(int((v * 100).quantize(1, ROUND_HALF_UP)))
    if isinstance(v, str): return b'\x04' + text(v)
    if isinstance(v, Obj): return b'\x07' + int32(len(v)) + b''.join(text(k) + encode(x) for k, x in v)
    if isinstance(v, list): return b'\x06' + int32(len(v)) + b''.join(encode(x) for x in v)
    raise ValueError('no binary form for %r' % (v,))

def decode(b, i=0):
    t, i = b[i], i + 1
    if t == 1: return None, i
    if t in (2, 5):
        n = struct.unpack_from('<i', b, i)[0]
        return (n if t == 2 else Decimal(n) / 100), i + 4
    if t == 3: return b[i] == 1, i + 1
    if t == 4:
        end = b.index(0, i)
        return b[i:end].decode('cp1252', 'ansi'), end + 1
    if t in (6, 7):
        count, i = struct.unpack_from('<i', b, i)[0], i + 4
        items = Obj() if t == 7 else []
        for _ in range(count):
            if t == 7:
                end = b.index(0, i)
                name, i = b[i:end].decode('cp1252', 'ansi'), end + 1
            value, i = decode(b, i)
            items.append((name, value) if t == 7 else value)
        return items, i
    raise ValueError('type byte %d at %d' % (t, i - 1))

def dump(v):  # JSON text that keeps an object's order and repeated names
    if isinstance(v, Obj): return '{' + ','.join(json.dumps(k, ensure_ascii=False) + ':' + dump(x) for k, x in v) + '}'
    if isinstance(v, list): return '[' + ','.join(dump(x) for x in v) + ']'
    if isinstance(v, Decimal): return str(v)
    return json.dumps(v, ensure_ascii=False)

def canon(v):  # type-strict form for comparing: True == 1 and 5 == Decimal(5) in Python
    if isinstance(v, Obj): return ('object', [(k, canon(x)) for k, x in v])
    if isinstance(v, list): return ('array', [canon(x) for x in v])
    return (type(v).__name__, v)

def generate(rng, depth=0):
    kind = rng.choice('ao' if depth == 0 else 'nbids' + ('ao' * 2 if depth < 4 else ''))
    if kind == 'n': return 'null'
    if kind == 'b': return rng.choice(['true', 'false'])
    if kind == 'i': return str(rng.choice([0, -1, 2**31 - 1, -2**31, rng.randint(-2**31, 2**31 - 1)]))
    if kind == 'd':
        h = rng.randint(-10**7, 10**7)
        fraction = '%02d' % (abs(h) % 100)
        if fraction.endswith('0') and rng.random() < 0.5:
            fraction = fraction[0]
        return '%s%d.%s' % ('-' if h < 0 else '', abs(h) // 100, fraction)
    if kind == 's': return random_text(rng)
    items = [generate(rng, depth + 1) for _ in range(rng.randint(0, 5))]
    if kind == 'a': return '[' + ','.join(items) + ']'
    names = [random_text(rng) for _ in range(3)]
    return '{' + ','.join(rng.choice(names) + ':' + x for x in items) + '}'

ANSI = bytes(range(1, 256)).decode('cp1252', 'ansi')
def random_text(rng):
    return json.dumps(''.join(rng.choice(ANSI) for _ in range(rng.randint(0, 12))),
                      ensure_ascii=rng.random() < 0.5)

def main(mode, *args):
    if mode == 'generate':
        rng = random.Random(1106)
        for _ in range(int(args[0])):
            print(generate(rng))
    elif mode == 'check':
        for line in sys.stdin.read().splitlines():
            source, hex_bytes, written = line.split('\t')
            if encode(load(source)).hex() != hex_bytes:
                print('bytes differ: %s -> %s, ours %s' % (source, encode(load(source)).hex(), hex_bytes))
            value, end = decode(bytes.fromhex(hex_bytes))
            if end != len(hex_bytes) // 2 or canon(value) != canon(load(written)):
                print('decoded differs: %s -> %r, ours %s' % (hex_bytes, value, written))
    elif mode == 'encode':
        open(args[0], 'wb').write(encode(load(sys.stdin.buffer.read().decode('utf-8'))))
    elif mode == 'decode':
        data = open(args[0], 'rb').read()
        value, end = decode(data)
        if end != len(data):
            raise ValueError('%d bytes after the value' % (len(data) - end))
        sys.stdout.buffer.write(dump(value).encode('utf-8') + b'\n')
    elif mode == 'seeds':
        out, top = args
        for folder, _, files in os.walk(top):
            for name in files:
                try:
                    data = encode(load(open(os.path.join(folder, name), 'rb').read().decode('utf-8')))
                except (ValueError, ArithmeticError, RecursionError):
                    continue
                open(os.path.join(out, name + '.bin'), 'wb').write(data)

main(*sys.argv[1:])
