"""Looks for secrets in the cloud drive client's log.

Arguments: the log file, then the secrets (UTF-8). A secret of three characters or more must not
occur in any of the forms a JSON writer or a text conversion could give it: as it is in UTF-8 or
Windows-1252, or JSON-escaped (with and without ASCII escapes, lower- and upper-case hex). Shorter
secrets occur in ordinary words, so for every secret the log's JSON is read instead: each member
"password" or "token" at any depth must be "****" and each "data64" "...(<n> Bytes)...".
Prints one line per finding; nothing when the log is clean.
"""
import json
import re
import sys


def forms(secret):
    found = {secret.encode("utf-8")}
    try:
        found.add(secret.encode("cp1252"))
    except UnicodeEncodeError:
        pass
    for ascii_only in (True, False):
        escaped = json.dumps(secret, ensure_ascii=ascii_only)[1:-1]
        found.add(escaped.encode("utf-8"))
        found.add(re.sub(r"\\u([0-9a-f]{4})", lambda m: "\\u" + m.group(1).upper(), escaped).encode("utf-8"))
    return found


def members(value):
    if isinstance(value, dict):
        for name, child in value.items():
            yield name, child
            yield from members(child)
    elif isinstance(value, list):
        for child in value:
            yield from members(child)


def json_of(line):
    """The JSON part of a log line: a body line ("   " + JSON) or a reply line ("<< n (ms) " + JSON)."""
    match = re.match(rb"^(?:   |<< -?\d+ \(\d+ms\) )(.+)$", line)
    if not match:
        return None
    try:
        return json.loads(match.group(1).decode("utf-8"))
    except ValueError:
        return None


def main():
    log = open(sys.argv[1], "rb").read()
    for secret in sys.argv[2:]:
        if len(secret) >= 3:
            for form in forms(secret):
                if form in log:
                    print("found %r as %r" % (secret, form))
    for line in log.split(b"\n"):
        value = json_of(line)
        for name, child in members(value):
            if name in ("password", "token") and child != "****":
                print("unmasked %s: %r" % (name, child))
            if name == "data64" and not re.fullmatch(r"\.\.\.\(\d+ Bytes\)\.\.\.", str(child)):
                print("unmasked data64: %r" % child)


main()
