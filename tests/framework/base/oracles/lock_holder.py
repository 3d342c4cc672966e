#!/usr/bin/python3
"""Holds open-file-description byte-range locks on one file as told, for tests of lock sharing.

Usage: lock_holder.py FILE [r]   opens FILE for reading and writing (for reading only with "r";
                                 created when missing) and prints "ready".
Then one command a line on stdin, each answered by one line on stdout:
  lock START LENGTH [r|w]   takes a write (default) or read lock without waiting:
                            "locked START LENGTH", or "busy ERRNONAME" (EAGAIN when held)
  unlock START LENGTH       releases the range: "unlocked START LENGTH"
  query START LENGTH [r|w]  what would stop such a lock (F_OFD_GETLK): "free", or
                            "held w|r START LENGTH" for the first conflicting lock
  sleep SECONDS             waits, then "slept"
End of input closes the file, which releases every lock it holds.
"""
import errno
import fcntl
import os
import struct
import sys
import time

FLOCK = "hhqqi4x"  # l_type, l_whence, l_start, l_len, l_pid (0 for these locks); 32 bytes
KINDS = {"w": fcntl.F_WRLCK, "r": fcntl.F_RDLCK}


def flock(kind, start, length):
    return struct.pack(FLOCK, kind, os.SEEK_SET, start, length, 0)


def answer(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def main(argv):
    read_only = len(argv) > 2 and argv[2] == "r"
    fd = os.open(argv[1], os.O_RDONLY if read_only else os.O_RDWR | os.O_CREAT, 0o644)
    answer("ready")
    for line in sys.stdin:
        word, *args = line.split()
        if word in ("lock", "unlock", "query"):
            start, length = int(args[0]), int(args[1])
            kind = fcntl.F_UNLCK if word == "unlock" else KINDS[args[2] if len(args) > 2 else "w"]
        if word == "lock":
            try:
                fcntl.fcntl(fd, fcntl.F_OFD_SETLK, flock(kind, start, length))
                answer("locked %d %d" % (start, length))
            except OSError as error:
                answer("busy " + errno.errorcode[error.errno])
        elif word == "unlock":
            fcntl.fcntl(fd, fcntl.F_OFD_SETLK, flock(kind, start, length))
            answer("unlocked %d %d" % (start, length))
        elif word == "query":
            found, _, at, size, _ = struct.unpack(FLOCK, fcntl.fcntl(fd, fcntl.F_OFD_GETLK, flock(kind, start, length)))
            answer("free" if found == fcntl.F_UNLCK else "held %s %d %d" % ("w" if found == fcntl.F_WRLCK else "r", at, size))
        elif word == "sleep":
            time.sleep(float(args[0]))
            answer("slept")
        else:
            answer("unknown " + line.strip())
    os.close(fd)


if __name__ == "__main__":
    main(sys.argv)
