#!/usr/bin/python3
"""Prints the current directory and the folder of the executable of the process that started this
script, one per line, each ending with "/", as the system reports them."""
import os

print(os.path.join(os.getcwd(), ""))
print(os.path.join(os.path.dirname(os.readlink("/proc/%d/exe" % os.getppid())), ""))
