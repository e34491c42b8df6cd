#!/usr/bin/env python3
"""Cases of scripts/check-externs-and-windows-calls.py: small trees of sources, each naming
what the check must report (or that it must pass)."""
import runpy
import sys
import tempfile
import types
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parents[2]
checker = types.SimpleNamespace(**runpy.run_path(str(ROOT / "scripts" / "check-externs-and-windows-calls.py"),
                                                 run_name="check_externs_and_windows_calls"))

# (a header's declaration, the mutable variable it hands out, or None)
EXTERNS = [
    ("extern int g_count;", "g_count"),
    ("extern c_settings* g_settings;", "g_settings"),
    ("extern const char* g_name;", "g_name"),  # the pointer itself can change
    ("extern const char* const kName;", None),
    ("extern const unsigned kTable[4][256];", None),
    ("extern step programs[];", "programs"),
    ("extern std::map<int, const char*> g_names;", "g_names"),  # the star is the map's
    ("extern const std::vector<item*> kItems;", None),
    ("extern std::atomic<bool> g_stop;", "g_stop"),
    ("extern void (*g_hook)(int);", "g_hook"),
    ("extern void (* const kHook)(int);", None),
    ("extern int compute(int value);", None),
    ('extern "C" int g_c_side;', "g_c_side"),
    ('extern "C" {\nint c_function(void);\n}', None),
    ("extern settings&\n    g_split_over_lines;", "g_split_over_lines"),
    ("extern const settings& kDefaults;", None),
    ("extern template class std::vector<int>;", None),
    ("// extern int g_in_a_comment;", None),
    ("/* extern int g_in_a_block\n   comment; */", None),
    ('const char* text = "extern int g_in_a_string;";', None),
]

# (files of the tree, the finding expected in the report, or None when it must pass)
WINDOWS = [
    ({"libs/base/file.cpp": "#include <windows.h>\n"}, "libs/base/file.cpp:1: Windows header <windows.h>"),
    ({"libs/base/net.cpp": "#include <string>\n#include <WinSock2.h>\n"}, "libs/base/net.cpp:2: Windows header <WinSock2.h>"),
    ({"apps/game/main.cpp": "#include <io.h>\n"}, "apps/game/main.cpp:1: Windows header <io.h>"),
    ({"libs/base/win32/file.cpp": "#include <windows.h>\n"}, None),
    ({"tools/forge/forge.cpp": "#include <windows.h>\nvoid f() { Sleep(1); }\n"}, None),
    ({"libs/base/face.cpp": '#include "libs/base/win32/handles.h"\n'},
     'libs/base/face.cpp:1: Windows header "libs/base/win32/handles.h"'),
    ({"libs/base/dialog.cpp": 'void f()\n{\n    MessageBoxA(nullptr, "a", "b", 0);\n}\n'},
     "libs/base/dialog.cpp:3: Win32 call MessageBoxA"),
    ({"libs/base/clock.cpp": "void f(SYSTEMTIME& t) { ::GetLocalTime(&t); }\n"}, "Win32 call GetLocalTime"),
    ({"libs/base/wait.h": "inline void f() { if (ready()) Sleep(10); }\n"}, "Win32 call Sleep"),
    ({"libs/base/stdcall.h": "typedef int (__stdcall* start_proc)(void*);\n"}, "Win32 call __stdcall"),
    ({"libs/base/import.h": "__declspec(dllimport) int Beep(int, int);\n"}, "Win32 call __declspec(dllimport)"),
    # comments, strings and members of ours are not calls
    ({"libs/base/quiet.cpp": '// ShellExecuteA(nullptr, "open", url, ...)\n'
                             'const char* text = "GetTickCount() went back";\n'
                             "void f(reader& r, reader* p) { r.ReadFile(1); p->Sleep(2); }\n"}, None),
    # a member function of ours with a Windows name, defined and called bare in its class
    ({"libs/image/reader.h": "class reader { data* ReadFile(const char* path); void Sleep(int ms); };\n",
      "libs/image/reader.cpp": "data* reader::ReadFile(const char* path) { return nullptr; }\n"
                               "data* reader::Other() { return ReadFile(nullptr); }\n"}, None),
    # ... though ::ReadFile is still Windows'
    ({"libs/image/reader.cpp": "data* reader::ReadFile(const char* path) { return nullptr; }\n"
                               "void reader::Raw(void* h) { ::ReadFile(h, 0, 0, 0, 0); }\n"},
     "libs/image/reader.cpp:2: Win32 call ReadFile"),
    ({"libs/base/win32/dialog.cpp": "void f() { MessageBoxA(nullptr, \"a\", \"b\", 0); }\n"}, None),
]


def write_tree(root, files):
    for path, text in files.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(text)


class CheckExternsAndWindowsCallsTest(unittest.TestCase):
    def run_check(self, files, known=frozenset()):
        with tempfile.TemporaryDirectory() as folder:
            write_tree(Path(folder), files)
            report, _, seen = checker.check(folder, known)
            return report, seen

    def test_mutable_externs_in_headers(self):
        for declaration, name in EXTERNS:
            with self.subTest(declaration=declaration):
                report, _ = self.run_check({"libs/base/state.h": "#pragma once\n\n" + declaration + "\n"})
                if name is None:
                    self.assertEqual(report, [])
                else:
                    self.assertEqual(len(report), 1, report)
                    self.assertIn(f"libs/base/state.h:3: mutable extern `{name}`", report[0])

    def test_an_extern_in_a_source_file_is_not_handed_out(self):
        report, _ = self.run_check({"libs/base/state.cpp": "extern int g_count;\n"})
        self.assertEqual(report, [])

    def test_windows_outside_win32_folders(self):
        for files, finding in WINDOWS:
            with self.subTest(files=sorted(files)):
                report, _ = self.run_check(files)
                if finding is None:
                    self.assertEqual(report, [])
                else:
                    self.assertEqual(len(report), 1, report)
                    self.assertIn(finding, report[0])

    def test_the_list_of_remaining_externs_only_shrinks(self):
        header = {"libs/app/app.h": "extern app* g_app;\nextern int g_mode;\n"}
        listed = {("libs/app/app.h", "g_app"), ("libs/app/app.h", "g_mode")}
        report, seen = self.run_check(header, listed)
        self.assertEqual((report, seen), ([], listed))
        # a new one beside the listed ones fails
        report, _ = self.run_check({"libs/app/app.h": header["libs/app/app.h"] + "extern bool g_new;\n"}, listed)
        self.assertEqual(len(report), 1, report)
        self.assertIn("libs/app/app.h:3: mutable extern `g_new`", report[0])
        # one moved into its owner fails until its line leaves the list
        report, _ = self.run_check({"libs/app/app.h": "extern app* g_app;\n"}, listed)
        self.assertEqual(len(report), 1, report)
        self.assertIn("libs/app/app.h: `g_mode` is no longer a mutable extern there", report[0])
        # a listed name in another header is not the listed site
        report, _ = self.run_check({"libs/app/app.h": header["libs/app/app.h"],
                                    "libs/app/other.h": "extern int g_mode;\n"}, listed)
        self.assertEqual(len(report), 1, report)
        self.assertIn("libs/app/other.h:1: mutable extern `g_mode`", report[0])


if __name__ == "__main__":
    unittest.main()
