#!/usr/bin/env python3
"""Fails when a source file outside the drawing, document-layout and host layers includes Cairo,
Pango or GTK.

The window layer and everything above it see these libraries only through gdi/ and host/, so a
stray include is a layering fault even when it compiles. GTK, GDK and Xlib belong to the desktop
host alone.
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')

# (what the include names, the folders that may include it)
RULES = [
    (re.compile(r'^(cairo|pango)'),
     ('platform/win32/gdi/', 'platform/win32/richedit/', 'platform/host/', 'tools/rc/',
      'tests/platform/win32/gdi/', 'tests/platform/win32/richedit/', 'tests/platform/host/')),
    (re.compile(r'^(gtk/|gdk/|X11/)'),
     ('platform/host/gtk/', 'tests/platform/host/gtk/')),
]


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        relative_folder = os.path.relpath(folder, root)
        # Build trees and hidden folders hold no sources of ours.
        subfolders[:] = [name for name in subfolders
                         if not name.startswith('.')
                         and not (relative_folder == '.' and name == 'build')]
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')


def violations(root):
    for path in sorted(source_files(root)):
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(1)
                for pattern, allowed in RULES:
                    if pattern.match(header) and not path.startswith(allowed):
                        yield f'{path}:{number}: includes {header}'


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    found = list(violations(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
