#!/usr/bin/env python3
"""Checks the map of the code against the build:

    scripts/check-map.py <build>/kv_targets.txt [docs/architecture.md]

- every library, program and tool the build records (cmake/KvTargets.cmake) has a row in
  the map's tables with the same folder, and every target the map names is one the build
  records;
- a library under libs/ sits in libs/<group>/<name> for target <group>_<name> (libs/<name>
  for target <name>), a program in apps/<name>;
- each target's links are arrows its row allows ("may use"), the arrows name known
  libraries and form no cycle;
- each folder of libs/ and apps/ with a row has its README.md;
- every source under libs/ and apps/ lies in a row's folder, and each source of a row's
  folder includes from other rows' folders only what its row may use,
  directly or along the arrows;
- docs/libraries.svg is the picture scripts/map-picture.py draws from this list.

A table row of the map is "| `folder` | `target`[, `target`...] | what it holds | may use |";
the names in back quotes of the last cell are the libraries the row's targets may use.
Prints each difference and exits 1 when there is one.
"""
import re
import runpy
import sys
import types
from pathlib import Path

sys.dont_write_bytecode = True

ROOT = Path(__file__).resolve().parent.parent
NAME = re.compile(r"^[a-z][a-z0-9_]*$")


def load_picture():
    return types.SimpleNamespace(**runpy.run_path(str(ROOT / "scripts/map-picture.py"), run_name="map_picture"))


def quoted(cell):
    return re.findall(r"`([^`]+)`", cell)


def read_map(text):
    """{target: (folder, allowed uses, line number)} from the map's table rows."""
    rows = {}
    problems = []
    for number, line in enumerate(text.splitlines(), 1):
        if not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 4:
            continue
        folders = quoted(cells[0])
        names = [n for n in quoted(cells[1]) if NAME.match(n)]
        if len(folders) != 1 or not names or "/" not in folders[0]:
            continue
        folder = folders[0].rstrip("/")
        uses = {n for n in quoted(cells[3]) if NAME.match(n)} | set(names)
        for name in names:
            if name in rows:
                problems.append(f"map line {number}: {name} has a row already (line {rows[name][2]})")
            rows[name] = (folder, uses, number)
    return rows, problems


def folder_problem(kind, name, folder):
    if kind == "library" and folder.startswith("libs/"):
        expected = folder[len("libs/"):].replace("/", "_")
        if name != expected:
            return f"library {name} is in {folder}: a library in that folder is named {expected}"
    if kind == "program" and folder != f"apps/{name}":
        return f"program {name} is in {folder}, not apps/{name}"
    return None


def cycle(graph):
    """A cycle of the graph as a list of names, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for dep in sorted(graph.get(node, ())):
            if state.get(dep) == "open":
                return path[path.index(dep):] + [dep]
            if dep not in state:
                found = visit(dep, path + [dep])
                if found:
                    return found
        state[node] = "done"
        return None
    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def reachable(rows, names):
    """The targets the rows of these names may use, directly or along the arrows."""
    seen, stack = set(), list(names)
    while stack:
        name = stack.pop()
        for dep in rows[name][1] if name in rows else ():
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


SOURCE_SUFFIXES = (".h", ".cpp", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def include_problems(rows, root):
    """READMEs missing from the rows' folders of libs/ and apps/, sources under libs/ and apps/
    outside every row's folder, and includes that cross from
    one row's folder into another's against the arrows: one text per pair of rows, naming the
    first such include and how many there are."""
    by_folder = {}
    for name, (folder, uses, number) in rows.items():
        by_folder.setdefault(folder, (set(), uses, number))[0].add(name)
    folders = sorted(by_folder, key=len, reverse=True)
    reach = {folder: reachable(rows, names) for folder, (names, uses, number) in by_folder.items()}

    def owner(path):
        return next((f for f in folders if path.startswith(f + "/")), None)
    problems = []
    for folder in sorted(f for f in by_folder if f.split("/")[0] in ("libs", "apps")):
        if not (root / folder / "README.md").is_file():
            problems.append(f"map line {by_folder[folder][2]}: {folder} has no README.md")
    for top in ("libs", "apps"):
        strays = sorted(s.relative_to(root).as_posix() for s in (root / top).rglob("*")
                        if s.suffix in SOURCE_SUFFIXES and s.is_file()
                        and owner(s.relative_to(root).as_posix()) is None)
        if strays:
            problems.append(f"{len(strays)} sources under {top}/ lie in no row's folder, "
                            f"first: {strays[0]}")
    crossings = {}
    for folder in sorted(by_folder):
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            if owner(relative) != folder:
                continue
            for included in INCLUDE.findall(source.read_text(errors="replace")):
                target = owner(included)
                if target is None or target == folder:
                    continue
                if not by_folder[target][0] & reach[folder]:
                    crossings.setdefault((folder, target), []).append(f"{relative} includes {included}")
    for (folder, target), found in sorted(crossings.items()):
        problems.append(f"map line {by_folder[folder][2]}: {folder} includes from {target}, which "
                        f"its row does not allow ({len(found)} includes, first: {found[0]})")
    return problems


def check(targets, map_text, picture_text, picture, root=None):
    """The differences between the build's list, the map and the picture, one text each."""
    rows, problems = read_map(map_text)
    for name in sorted(targets):
        t = targets[name]
        problem = folder_problem(t.kind, name, t.folder)
        if problem:
            problems.append(problem)
        if name not in rows:
            problems.append(f"{t.kind} {name} ({t.folder}) is missing from the map")
            continue
        folder, uses, number = rows[name]
        if folder != t.folder:
            problems.append(f"map line {number}: {name} is in {t.folder}, the map says {folder}")
        for dep in t.deps + t.windows_deps:
            if dep in targets and dep not in uses:
                problems.append(f"map line {number}: {name} links {dep}, which its row does not allow")
    for name in sorted(rows):
        folder, uses, number = rows[name]
        if name not in targets:
            problems.append(f"map line {number}: {name} ({folder}) is not a target of the build")
        for dep in sorted(uses - set(targets)):
            if dep in rows or dep == name:
                continue
            problems.append(f"map line {number}: {name} may use {dep}, which is not a target of the build")
    row_names = {}
    for name, (folder, uses, number) in rows.items():
        row_names.setdefault(folder, set()).add(name)
    arrows = {name: rows[name][1] - row_names[rows[name][0]] for name in rows}
    loop = cycle(arrows)
    if loop:
        problems.append("the map's arrows form a cycle: " + " -> ".join(loop))
    if root is not None:
        problems += include_problems(rows, root)
    try:
        drawn = picture.svg(targets)
    except ValueError as error:
        problems.append(f"the build's links cannot be drawn: {error}")
        return problems
    if picture_text != drawn:
        problems.append("docs/libraries.svg is not the picture of this build: run "
                        "scripts/map-picture.py <build>/kv_targets.txt and commit it")
    return problems


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    picture = load_picture()
    targets = picture.read_targets(argv[1])
    map_path = Path(argv[2]) if len(argv) == 3 else ROOT / "docs/architecture.md"
    svg_path = ROOT / "docs/libraries.svg"
    svg_text = svg_path.read_text() if svg_path.exists() else ""
    problems = check(targets, map_path.read_text(), svg_text, picture, ROOT)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"map matches the build: {len(targets)} targets")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
