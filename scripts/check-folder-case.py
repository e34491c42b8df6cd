#!/usr/bin/env python3
"""Fails when a folder holds two names that differ only in case.

The game reads its files by Windows paths, which ignore case. On a Linux disk under Wine two
entries such as "data/Game" and "data/game" are both kept, and Wine opens only one of them, so
the files of the other are not found. Usage: check-folder-case.py <folder>
"""
import os
import sys


def clashes(root):
    found = []
    for folder, dirs, files in os.walk(root):
        seen = {}
        for name in dirs + files:
            seen.setdefault(name.lower(), []).append(name)
        for names in seen.values():
            if len(names) > 1:
                found.append(os.path.join(folder, " / ".join(sorted(names))))
    return found


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print("usage: check-folder-case.py <folder>", file=sys.stderr)
        return 2
    found = clashes(sys.argv[1])
    for clash in found:
        print("names differ only in case:", clash)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
