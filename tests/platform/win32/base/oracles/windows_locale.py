"""Prints "LCID NAME" for each locale id given, from Python's table of Windows locale ids."""
import locale
import sys

for argument in sys.argv[1:]:
    print(argument, locale.windows_locale.get(int(argument), "-"))
