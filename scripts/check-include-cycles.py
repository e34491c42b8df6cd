#!/usr/bin/env python3
"""Fails when folders include each other in a circle.

Reads every .h/.cpp/.inl under libs/, apps/, tools/, tests/ and bench/, takes each
root-relative #include "...", and builds the graph between folders (a file's folder is its
directory).
Every strongly connected component of more than one folder is a cycle: it is printed with
one include line (file:line) per arrow that makes it, and the run fails. When clean it
prints a one-line summary.

Usage: check-include-cycles.py [repository root]  (default: the folder above scripts/)
Folders listed in EXEMPT (with everything below them) and the include lines listed in
EXEMPT_INCLUDES are left out of the check.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_walk import source_files  # noqa: E402

ROOTS = ("libs", "apps", "tools", "tests", "bench")
# Folders left out whole, and single include lines (file, included path) whose arrow is not
# counted.
EXEMPT = ()
EXEMPT_INCLUDES = set()
# Cycles not yet mended: a component made only of the folders of one of these sets passes
# (listed in the summary); one that grows beyond it fails like any other.
KNOWN_CYCLES = (
)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def exempt(path):
    return any(path == e or path.startswith(e + "/") for e in EXEMPT)


def include_graph(root):
    """folder -> {folder: [(file, line, included path)]}, and the number of files read."""
    edges = {}
    count = 0
    for path in source_files(root, ROOTS):
        if exempt(path):
            continue
        count += 1
        here = os.path.dirname(path)
        edges.setdefault(here, {})
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                m = INCLUDE.match(text)
                if not m:
                    continue
                target = m.group(1)
                if not target.startswith(tuple(r + "/" for r in ROOTS)) or exempt(target):
                    continue  # relative or outside the checked tree
                if (path, target) in EXEMPT_INCLUDES:
                    continue
                there = os.path.dirname(target)
                if there != here:
                    edges[here].setdefault(there, []).append((path, number, target))
    return edges, count


def components(edges):
    """Strongly connected components (Tarjan, iterative)."""
    nodes = set(edges)
    for targets in edges.values():
        nodes.update(targets)
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, {}))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                result.append(sorted(group))
    return result


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    edges, count = include_graph(root)
    cycles = [c for c in components(edges) if len(c) > 1]
    known = [c for c in cycles if any(set(c) <= k for k in KNOWN_CYCLES)]
    cycles = [c for c in cycles if c not in known]
    if not cycles:
        note = "".join(f"; known, still to mend: {len(c)} folders under {os.path.commonpath(c)}" for c in known)
        print(f"include cycles: none new ({count} files, {len(edges)} folders{note})")
        return 0
    for group in sorted(cycles):
        members = set(group)
        print(f"include cycle between {len(group)} folders: {', '.join(group)}")
        for source in group:
            for target in sorted(edges.get(source, {})):
                if target not in members:
                    continue
                lines = edges[source][target]
                path, number, included = lines[0]
                more = f" (+{len(lines) - 1} more)" if len(lines) > 1 else ""
                print(f"  {source} -> {target}: {path}:{number} #include \"{included}\"{more}")
    print(f"include cycles: {len(cycles)} found; move what makes the arrows above so each "
          "folder includes only folders below it", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
