"""Random argument lists joined into Windows command lines by subprocess.list2cmdline.

Argument: the number of lists. Prints one line per list: the command line and then each argument,
hex-encoded and separated by ",".
"""
import random
import subprocess
import sys

rng = random.Random(20240611)
alphabet = ['a', 'b', ' ', '\t', '"', '\\', '\\', '\xe9']
for _ in range(int(sys.argv[1])):
    args = ["".join(rng.choice(alphabet) for _ in range(rng.randrange(0, 8)))
            for _ in range(rng.randrange(1, 5))]
    line = subprocess.list2cmdline(args)
    print(",".join(text.encode("cp1252").hex() for text in [line] + args))
