#!/usr/bin/env python3
"""Prints the chapter (h1) and section (h2) headings of an HTML file in document order, one a
line, with runs of white space as one blank, in UTF-8.

    html_headings.py FILE.html
"""
import sys
from html.parser import HTMLParser


class Headings(HTMLParser):
    def __init__(self):
        super().__init__()
        self.headings = []
        self.text = None

    def handle_starttag(self, tag, attrs):
        if tag in ('h1', 'h2'):
            self.text = ''

    def handle_endtag(self, tag):
        if tag in ('h1', 'h2') and self.text is not None:
            self.headings.append(' '.join(self.text.split()))
            self.text = None

    def handle_data(self, data):
        if self.text is not None:
            self.text += data


def main():
    parser = Headings()
    with open(sys.argv[1], encoding='utf-8') as source:
        parser.feed(source.read())
    for heading in parser.headings:
        print(heading)


if __name__ == '__main__':
    main()
