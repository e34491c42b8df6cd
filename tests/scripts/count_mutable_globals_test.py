#!/usr/bin/env python3
"""Cases of scripts/count-mutable-globals.py: snippets of a source file and the mutable
process-wide objects it must find in them."""
import runpy
import sys
import types
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parents[2]
counter = types.SimpleNamespace(**runpy.run_path(str(ROOT / "scripts" / "count-mutable-globals.py"),
                                                 run_name="count_mutable_globals"))

# (a source file's text, the names it must count in order)
CASES = [
    # namespace scope: plain, static, in a namespace, a class's member defined outside it
    ("int g_count = 0;\nstatic bool s_on;\n", ["g_count", "s_on"]),
    ("namespace\n{\nc_control* g_hovered = nullptr;\n}\nnamespace a::b {\nstd::string g_path;\n}\n",
     ["g_hovered", "g_path"]),
    ("int c_thing::s_live = 0;\n", ["s_live"]),
    ("const char* g_name = \"x\";\n", ["g_name"]),             # the pointer can change
    ("step programs[] = {{1, 2}, {3, 4}};\n", ["programs"]),
    ("void (*g_hook)(int) = nullptr;\n", ["g_hook"]),
    # constants, functions, types and declarations are not counted
    ("const int kSize = 4;\nconstexpr float kPi = 3.14f;\nconst char* const kName = \"x\";\n"
     "static const step kProgram[] = {{1, 2}};\n", []),
    ("int compute(int value);\nint compute(int value = 3)\n{\n    return value;\n}\n", []),
    ("extern int g_elsewhere;\ntypedef int count_t;\nusing name_t = char*;\nclass later;\n"
     "struct point\n{\n    int x = 0;\n    static int live;\n    int get() const { return x; }\n};\n", []),
    ("enum class kind : int\n{\n    a = 1,\n    b\n};\ntemplate <typename T>\nT twice(T v) { return v + v; }\n", []),
    # a function's static locals, also in members defined in the class and after member
    # initialisers; const ones and static casts are not counted
    ("c_shared& shared()\n{\n    static c_shared instance;\n    return instance;\n}\n", ["instance"]),
    ("void f()\n{\n    static factory made(&test);\n    static void (*hook)(int) = nullptr;\n}\n", ["made", "hook"]),
    ("struct s\n{\n    int& count()\n    {\n        static int n = 0;\n        return n;\n    }\n};\n", ["n"]),
    ("a::a()\n    : m_x(1)\n    , m_y{2}\n{\n    static bool once = true;\n}\n", ["once"]),
    ("void f()\n{\n    static const int kLimit = 3;\n    static constexpr int kMore = 4;\n"
     "    int x = static_cast<int>(2.0);\n    auto g = [] { return 1; };\n}\n", []),
    ("struct s\n{\n    static inline int live = 0;\n};\n", ["live"]),
    # what comments, strings and the preprocessor hold is not read
    ("// int g_comment;\n/* int g_block; */\nconst char* const kText = \"int g_string;\";\n"
     "#define DECLARE int g_macro;\n", []),
]


class CountMutableGlobalsCases(unittest.TestCase):
    def test_cases(self):
        for text, names in CASES:
            with self.subTest(text=text):
                blanked = counter.blank_comments_and_strings(text)
                self.assertEqual([name for _, name in counter.sites_of(blanked)], names)

    def test_lines_of_the_sites(self):
        text = "#include \"a.h\"\n\nnamespace\n{\nint g_one;\n} // namespace\n\nvoid f()\n{\n    static int two;\n}\n"
        blanked = counter.blank_comments_and_strings(text)
        self.assertEqual([counter.line_of(blanked, offset) for offset, _ in counter.sites_of(blanked)], [5, 10])


if __name__ == "__main__":
    unittest.main()
