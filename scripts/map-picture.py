#!/usr/bin/env python3
"""Draws docs/libraries.svg, the libraries of libs/ and the programs of apps/ with the links
between them, from the target list a configure writes (<build>/kv_targets.txt, see
cmake/KvTargets.cmake).

    scripts/map-picture.py <build>/kv_targets.txt [docs/libraries.svg]

A layered picture: every arrow points down, from a target to a library it links; an arrow
that others already imply (a links b links c, and a links c) is left out; dashed arrows and
boxes are the Windows builds' only. Written from Python, so the same list always gives the
same bytes; scripts/check-map.py fails when the committed picture is not the one this
script draws.
"""
import sys
from html import escape
from pathlib import Path

ROW_HEIGHT = 78
BOX_HEIGHT = 30
CHAR_WIDTH = 7.2
BOX_PADDING = 16
GAP = 18
MARGIN = 20


class Target:
    def __init__(self, kind, name, folder, builds, deps, windows_deps):
        self.kind, self.name, self.folder = kind, name, folder
        self.windows_only = builds == "windows"
        self.deps, self.windows_deps = deps, windows_deps


def read_targets(path):
    """The records of kv_targets.txt by name."""
    targets = {}
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        if not line.strip():
            continue
        fields = line.split("|")
        if len(fields) != 6:
            raise ValueError(f"{path}:{number}: expected 6 fields, found {len(fields)}")
        kind, name, folder, builds, deps, windows_deps = fields
        split = lambda text: [item for item in text.split(",") if item]
        targets[name] = Target(kind, name, folder, builds, split(deps), split(windows_deps))
    return targets


def pictured(targets):
    """The libraries of libs/ and the programs, with their links among them:
    {name: {dep: windows_only}}."""
    names = {t.name for t in targets.values()
             if (t.kind == "library" and t.folder.startswith("libs/")) or t.kind == "program"}
    edges = {}
    for name in sorted(names):
        t = targets[name]
        links = {}
        for dep in t.windows_deps:
            if dep in names:
                links[dep] = True
        for dep in t.deps:
            if dep in names:
                links[dep] = False
        edges[name] = links
    return edges


def reduced(edges):
    """Drops each arrow a -> c that a path a -> b -> ... -> c of the same or fewer builds implies."""
    def reachable(start, skip, windows_ok):
        seen, stack = set(), [start]
        while stack:
            node = stack.pop()
            for dep, windows in edges[node].items():
                if (node, dep) == skip or (windows and not windows_ok) or dep in seen:
                    continue
                seen.add(dep)
                stack.append(dep)
        return seen
    result = {}
    for node in edges:
        result[node] = {dep: windows for dep, windows in edges[node].items()
                        if dep not in reachable(node, (node, dep), windows)}
    return result


def layers(edges):
    """Rows from the bottom: a node sits above every node it links."""
    level = {}

    def depth(node, path=()):
        if node in path:
            raise ValueError("the links form a cycle: " + " -> ".join(path + (node,)))
        if node not in level:
            level[node] = 1 + max((depth(d, path + (node,)) for d in edges[node]), default=-1)
        return level[node]
    for node in edges:
        depth(node)
    # A library sits just under its lowest user, so its arrows stay short.
    for node in sorted(edges, key=lambda n: (-level[n], n)):
        users = [level[u] for u in edges if node in edges[u]]
        if users:
            level[node] = max(level[node], min(users) - 1)
    rows = [[] for _ in range(max(level.values(), default=-1) + 1)]
    for node in sorted(edges):
        rows[level[node]].append(node)
    return rows


def ordered(rows, edges):
    """Orders each row by the mean place of its neighbours, sweeping up and down a few times."""
    users = {node: [] for node in edges}
    for node, deps in edges.items():
        for dep in deps:
            users[dep].append(node)

    def place(row):
        return {node: index for index, node in enumerate(row)}

    def sweep(row, neighbours, places):
        def key(node):
            near = [places[n] for n in neighbours[node] if n in places]
            return (sum(near) / len(near) if near else places_self[node], node)
        places_self = place(row)
        return sorted(row, key=key)

    for _ in range(4):
        for index in range(1, len(rows)):
            below = {}
            for r in rows[:index]:
                below.update(place(r))
            rows[index] = sweep(rows[index], edges, below)
        for index in range(len(rows) - 2, -1, -1):
            above = {}
            for r in rows[index + 1:]:
                above.update(place(r))
            rows[index] = sweep(rows[index], users, above)
    return rows


def box_width(name):
    return 8 if is_waypoint(name) else round(len(name) * CHAR_WIDTH + 2 * BOX_PADDING)


def is_waypoint(name):
    return name.startswith("~")


def with_waypoints(rows, edges):
    """Splits each arrow that crosses rows into steps of one row through waypoints ("~a>b:n"),
    which the ordering places like boxes, so long arrows pass between the boxes."""
    level = {name: index for index, row in enumerate(rows) for name in row}
    steps = {name: {} for name in edges}
    paths = {}
    for name in sorted(edges):
        for dep, windows in sorted(edges[name].items()):
            path = [name]
            for row in range(level[name] - 1, level[dep], -1):
                point = f"~{name}>{dep}:{row}"
                rows[row].append(point)
                steps[point] = {}
                path.append(point)
            path.append(dep)
            for a, b in zip(path, path[1:]):
                steps[a][b] = windows
            paths[(name, dep)] = path
    return rows, steps, paths


def svg(targets):
    """The picture's text."""
    edges = reduced(pictured(targets))
    rows, steps, paths = with_waypoints(layers(edges), edges)
    rows = ordered(rows, steps)
    widths = [sum(box_width(n) for n in row) + GAP * (len(row) - 1) for row in rows]
    width = max(widths, default=0) + 2 * MARGIN
    height = len(rows) * ROW_HEIGHT + MARGIN + 20
    boxes = {}
    for level, row in enumerate(rows):
        y = MARGIN + (len(rows) - 1 - level) * ROW_HEIGHT
        x = (width - widths[level]) / 2
        for name in row:
            boxes[name] = (round(x), y, box_width(name))
            x += box_width(name) + GAP
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="12">',
        '<!-- Written by scripts/map-picture.py from the build\'s target list; do not edit. -->',
        '<defs><marker id="head" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="7" '
        'markerHeight="7" orient="auto"><path d="M0,0 L10,5 L0,10 z" fill="#555"/></marker></defs>',
        f'<rect width="{width}" height="{height}" fill="white"/>',
    ]
    for (name, dep), path in sorted(paths.items()):
        points = []
        for index, node in enumerate(path):
            x, y, w = boxes[node]
            middle = x + w // 2
            if is_waypoint(node):
                points += [(middle, y), (middle, y + BOX_HEIGHT)]
            elif index == 0:
                points.append((middle, y + BOX_HEIGHT))
            else:
                points.append((middle, y))
        # From each point to the next, a curve leaving and arriving vertically.
        d = f"M{points[0][0]},{points[0][1]}"
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            if x0 == x1:
                d += f" L{x1},{y1}"
            else:
                bend = (y1 - y0) // 2
                d += f" C{x0},{y0 + bend} {x1},{y1 - bend} {x1},{y1}"
        dash = ' stroke-dasharray="5,4"' if edges[name][dep] else ""
        out.append(f'<path d="{d}" fill="none" stroke="#555"{dash} marker-end="url(#head)"/>')
    for name in sorted(n for n in boxes if not is_waypoint(n)):
        x, y, w = boxes[name]
        t = targets[name]
        fill = "#fde9c8" if t.kind == "program" else "#dde8f6"
        dash = ' stroke-dasharray="5,4"' if t.windows_only and t.kind != "program" else ""
        out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{BOX_HEIGHT}" rx="4" '
                   f'fill="{fill}" stroke="#345"{dash}/>')
        out.append(f'<text x="{x + w // 2}" y="{y + 19}" text-anchor="middle">{escape(name)}</text>')
    out.append(f'<text x="{MARGIN}" y="{height - 12}" fill="#444">Programs (apps/) orange, '
               'libraries (libs/) blue; an arrow points at a library its target links; dashed: '
               'Windows builds only; arrows implied by others left out.</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    out = Path(argv[2]) if len(argv) == 3 else Path(__file__).resolve().parent.parent / "docs/libraries.svg"
    out.write_text(svg(read_targets(argv[1])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
