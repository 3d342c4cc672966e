"""Prints the login name of this process's effective user from the password database, or the user
id in decimal when the database has no entry for it."""
import os
import pwd

try:
    print(pwd.getpwuid(os.geteuid()).pw_name)
except KeyError:
    print(os.geteuid())
