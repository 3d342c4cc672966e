"""Lists an ini file as Python's configparser reads it, one line per key in file order:
<section, hex> <key, hex> <value, hex>
The file is read as Latin-1, so that every byte comes back as it was."""
import configparser
import sys

parser = configparser.RawConfigParser(delimiters=("=",), strict=False, interpolation=None)
parser.optionxform = str
with open(sys.argv[1], encoding="latin-1") as ini:
    parser.read_file(ini)
for section in parser.sections():
    for key, value in parser.items(section):
        print(section.encode("latin-1").hex(), key.encode("latin-1").hex(), value.encode("latin-1").hex())
