#!/usr/bin/env python3
"""Cases of scripts/check-map.py: a small tree, target list and map, each case changing one of
them and naming the difference the check must report."""
import runpy
import sys
import tempfile
import types
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parents[2]


def load(name, file):
    return types.SimpleNamespace(**runpy.run_path(str(ROOT / "scripts" / file), run_name=name))


check_map = load("check_map", "check-map.py")
picture = load("map_picture", "map-picture.py")

TARGETS = """\
library|base|libs/base|all||ws2_32
library|engine_core|libs/engine/core|all|base|
library|engine_view|libs/engine/view|windows|engine_core|user32
library|game|libs/game|all|engine_core|engine_view
program|client|apps/client|windows|game|
"""

MAP = """\
| folder | target | holds | may use |
|---|---|---|---|
| `libs/base` | `base` | strings | nothing of ours |
| `libs/engine/core` | `engine_core` | scenes | `base` |
| `libs/engine/view` | `engine_view` | windows | `engine_core` |
| `libs/game` | `game` | the game | `engine_core`, `engine_view` (Windows builds) |
| `apps/client` | `client` | the program | `game` |
"""

# Sources of the tree: the game includes the base along engine_core's arrow.
SOURCES = {
    "libs/base/README.md": "",
    "libs/engine/core/README.md": "",
    "libs/engine/view/README.md": "",
    "libs/engine/screen/README.md": "",
    "libs/game/README.md": "",
    "apps/client/README.md": "",
    "apps/game_client/README.md": "",
    "libs/base/text.h": "",
    "libs/engine/core/scene.h": '#include "libs/base/text.h"\n',
    "libs/game/game.cpp": '#include "libs/base/text.h"\n#include "libs/engine/core/scene.h"\n',
    "apps/client/main.cpp": '#include "libs/game/game.h"\n',
}


def replaced(text, old, new):
    assert old in text, old
    return text.replace(old, new)


# (case, change of the target list, of the map, of the sources, what the report says)
CASES = [
    ("a library the map lacks",
     lambda t: t + "library|sound|libs/sound|all|base|\n", None, None,
     "library sound (libs/sound) is missing from the map"),
    ("a row the build lacks",
     None, lambda m: m + "| `libs/sound` | `sound` | sounds | `base` |\n", None,
     "sound (libs/sound) is not a target of the build"),
    ("a row with another folder",
     None, lambda m: replaced(m, "`libs/game` |", "`libs/games` |"), None,
     "game is in libs/game, the map says libs/games"),
    ("a library whose folder does not make its name",
     lambda t: replaced(t, "engine_view|libs/engine/view", "engine_view|libs/engine/screen"),
     lambda m: replaced(m, "`libs/engine/view`", "`libs/engine/screen`"), None,
     "library engine_view is in libs/engine/screen: a library in that folder is named engine_screen"),
    ("a program outside apps/<name>",
     lambda t: replaced(t, "client|apps/client", "client|apps/game_client"),
     lambda m: replaced(m, "`apps/client`", "`apps/game_client`"), None,
     "program client is in apps/game_client, not apps/client"),
    ("a link its row does not allow",
     lambda t: replaced(t, "windows|engine_core|user32", "windows|engine_core,game|user32"),
     None, None, "engine_view links game, which its row does not allow"),
    ("links in a circle",
     lambda t: replaced(t, "windows|engine_core|user32", "windows|engine_core,game|user32"),
     lambda m: replaced(m, "| windows | `engine_core` |", "| windows | `engine_core`, `game` |"), None,
     "the build's links cannot be drawn: the links form a cycle: "),
    ("a Windows-only link its row does not allow",
     None, lambda m: replaced(m, "`engine_core`, `engine_view` (Windows builds)", "`engine_core`"), None,
     "game links engine_view, which its row does not allow"),
    ("an include against the arrows",
     None, None, {"libs/engine/core/scene.cpp": '#include "libs/game/game.h"\n'},
     "libs/engine/core includes from libs/game, which its row does not allow (1 includes, first: "
     "libs/engine/core/scene.cpp includes libs/game/game.h)"),
    ("a source in no library's folder",
     None, None, {"libs/engine/loose.cpp": ""},
     "1 sources under libs/ lie in no row's folder, first: libs/engine/loose.cpp"),
    ("a library without its README",
     None, lambda m: m + "| `libs/sound` | `sound` | sounds | `base` |\n", None,
     "libs/sound has no README.md"),
    ("arrows in a circle",
     None, lambda m: replaced(m, "| strings | nothing of ours |", "| strings | `game` |"), None,
     "the map's arrows form a cycle: "),
    ("an arrow to a library nobody has",
     None, lambda m: replaced(m, "| the program | `game` |", "| the program | `game`, `gmae` |"), None,
     "client may use gmae, which is not a target of the build"),
]


class CheckMapTest(unittest.TestCase):
    def run_check(self, targets_text, map_text, sources, picture_text=None):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            for path, text in sources.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text)
            (root / "kv_targets.txt").write_text(targets_text)
            targets = picture.read_targets(root / "kv_targets.txt")
            if picture_text is None:
                try:
                    picture_text = picture.svg(targets)
                except ValueError:
                    picture_text = ""
            return check_map.check(targets, map_text, picture_text, picture, root)

    def test_the_fixture_agrees(self):
        self.assertEqual(self.run_check(TARGETS, MAP, SOURCES), [])

    def test_each_difference_is_named(self):
        for case, change_targets, change_map, more_sources, expected in CASES:
            with self.subTest(case):
                targets = change_targets(TARGETS) if change_targets else TARGETS
                map_text = change_map(MAP) if change_map else MAP
                sources = dict(SOURCES, **(more_sources or {}))
                problems = self.run_check(targets, map_text, sources)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_a_stale_picture_is_named(self):
        problems = self.run_check(TARGETS, MAP, SOURCES, picture_text="<svg/>\n")
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("docs/libraries.svg is not the picture of this build", problems[0])

    def test_the_picture_is_layered_and_reduced(self):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "kv_targets.txt"
            path.write_text(TARGETS)
            text = picture.svg(picture.read_targets(path))
            self.assertEqual(text, picture.svg(picture.read_targets(path)))
        # game -> engine_core is implied by game -> engine_view -> engine_core only in the
        # Windows builds, so it stays; a Windows-only arrow is dashed; every box is drawn once.
        self.assertEqual(text.count('fill="none"'), 5)
        self.assertEqual(text.count('stroke-dasharray="5,4" marker-end'), 1)
        for name in ("base", "engine_core", "engine_view", "game", "client"):
            self.assertEqual(text.count(f">{name}</text>"), 1, name)


if __name__ == "__main__":
    unittest.main()
