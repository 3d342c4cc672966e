"""Prints the drive account that an ini file keeps: the JSON value of "clouddrive" in the given
section, as Python's json reads it, with sorted keys. Sections and keys without regard to case,
as the program's ini reader takes them."""
import configparser
import json
import sys

path, section = sys.argv[1], sys.argv[2]
parser = configparser.ConfigParser(interpolation=None, strict=False, delimiters=("=",))
# The program writes the value as UTF-8 bytes; the rest of the test's file is ASCII.
with open(path, encoding="utf-8", newline="") as ini:
    parser.read_string(ini.read())
sections = {name.lower(): name for name in parser.sections()}
value = parser[sections[section.lower()]]["clouddrive"]
print(json.dumps(json.loads(value), sort_keys=True, ensure_ascii=False))
