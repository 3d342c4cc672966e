"""Prints the keys of the JSON object on standard input in the order of the text, one a line, each
with the name of its value's Python type: an outside reading of the object's field order."""
import json
import sys


def main():
    pairs = json.loads(sys.stdin.read(), object_pairs_hook=lambda items: items)
    for key, value in pairs:
        print(f"{key}={type(value).__name__}")


if __name__ == "__main__":
    main()
