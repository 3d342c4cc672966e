#!/usr/bin/python3
"""The C library's error texts in the locale the environment names, as FormatMessageA gives them:
cp1252 bytes ("?" for what cp1252 cannot hold) followed by CR LF. One hex line per errno argument.
"""
import locale
import os
import sys

try:
    locale.setlocale(locale.LC_ALL, '')
except locale.Error:
    pass  # not installed: the untranslated texts, as the layer falls back to them
for number in sys.argv[1:]:
    print((os.strerror(int(number)).encode('cp1252', 'replace') + b'\r\n').hex())
