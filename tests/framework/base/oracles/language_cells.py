"""Decodes language-file cells the way a browser reads them: each input line is one cell whose
backslash-n and backslash-t escapes become a line break and a TAB, and whose character references
are resolved by html.unescape. Prints the UTF-8 results, each ended by a NUL byte."""
import html
import sys

for line in sys.stdin.buffer.read().decode("utf-8").split("\n")[:-1]:
    cell = line.replace("\\n", "\n").replace("\\t", "\t")
    sys.stdout.buffer.write(html.unescape(cell).encode("utf-8") + b"\0")
