#!/usr/bin/env python3
"""Prints a PDF file's outline as qpdf reads it, depth-first in document order: one line per
entry, its title and the page it goes to (from 1; 0 for an entry without a page), separated by a
tab. Titles are written in Windows-1252, with "?" for characters it lacks.

    pdf_outline.py FILE.pdf
"""
import json
import subprocess
import sys


def entries(items):
    for item in items:
        yield item.get('title', ''), item.get('destpageposfrom1') or 0
        yield from entries(item.get('kids', []))


def main():
    report = json.loads(subprocess.run(['qpdf', '--json', sys.argv[1]], check=True, capture_output=True).stdout)
    for title, page in entries(report.get('outlines', [])):
        sys.stdout.buffer.write(f'{title}\t{page}\n'.encode('cp1252', 'replace'))


if __name__ == '__main__':
    main()
