"""Prints the computer name Windows-style rules make of this machine's host name: the part before
the first ".", upper case, at most 15 characters, LOCALHOST when nothing is left."""
import socket

name = socket.gethostname().split(".")[0].upper()[:15]
print(name or "LOCALHOST")
