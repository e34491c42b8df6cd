#!/usr/bin/env python3
"""Lists and counts the mutable process-wide objects of a source folder.

A site is a variable that outlives every call and is not const:
  - defined at namespace scope (global, in a namespace or an anonymous namespace, static or
    not, a class's static member defined out of its class);
  - a function's `static` local;
  - an `inline static` member defined in its class.
A variable counts as const the way the externs check reads an extern: a pointer only when
const follows its last star (a `const char*` table can still be pointed elsewhere), a
reference when what it names is const. Declarations (`extern`, a class's `static` member
declared in its class), functions, types and aliases are not sites. Comments, string
literals and preprocessor lines are not read.

Each site is printed as file:line: name, then the total.

Usage: count-mutable-globals.py [repository root] [folder ...]  (default: libs/client)
"""
import os
import re
import runpy
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_walk import source_files  # noqa: E402

_check = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                     "check-externs-and-windows-calls.py"), run_name="externs_check")
blank_comments_and_strings = _check["blank_comments_and_strings"]
mutable_extern = _check["mutable_extern"]
line_of = _check["line_of"]

# What may stand before a variable's type and says nothing about whether it can change.
SPECIFIERS = re.compile(r"\b(static|inline|thread_local|volatile|mutable|alignas\s*\([^)]*\))\s*|\[\[[^\]]*\]\]\s*")
NOT_A_VARIABLE = re.compile(r"^\s*(typedef|using|template|friend|extern|static_assert|namespace|return|"
                            r"(class|struct|union|enum)\b[^=]*$)")
PREPROCESSOR = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)


def variable_name(statement):
    """The variable a namespace-scope statement (without its `;`) defines when it is not
    const; None for a constant, a function, a type, an alias or a declaration."""
    if not statement.strip() or NOT_A_VARIABLE.match(statement):
        return None
    text = SPECIFIERS.sub(" ", statement)
    if re.search(r"\bconstexpr\b", text):
        return None
    # A function's declaration has a parameter list before any initialiser; a pointer to a
    # function names itself in parentheses.
    head = text.split("=", 1)[0]
    if "(" in head and not re.search(r"\(\s*[*&]", head):
        return None
    return mutable_extern(text)


def local_static_name(statement):
    """The variable a function's `static ...` statement defines when it is not const (a
    function cannot be declared static there, so `T name(arguments)` is a variable)."""
    text = SPECIFIERS.sub(" ", statement)
    if re.search(r"\bconstexpr\b", text):
        return None
    if not re.search(r"\(\s*[*&][^()]*\)\s*\(", text):  # not a pointer to a function
        text = re.sub(r"\(.*\)\s*$", "", text, flags=re.S)
    return mutable_extern(text)


def outside_parentheses(text):
    previous = None
    while previous != text:
        previous = text
        text = re.sub(r"\([^()]*\)", "()", text)
    return text


def brace_kind(before):
    """What a `{` outside functions opens, from the statement text before it: "class",
    "function" or "initialiser" (a variable's braced value)."""
    head = outside_parentheses(re.sub(r"\boperator\s*[^\s(]+", "operator", before))
    if "=" in head:
        return "initialiser"
    if re.search(r"\b(class|struct|union|enum)\b", head) and "(" not in head:
        return "class"
    # a parameter list, then qualifiers, a trailing return type or a constructor's
    # member initialisers
    if re.search(r"\)\s*(const|noexcept|override|final|->[^{]*|\s)*$", head) or \
            re.search(r"\)\s*:.*[)}]\s*$", head, re.S):
        return "function"
    return "initialiser"


def sites_of(text):
    """(offset, name) of each mutable process-wide object of comment-free text."""
    text = PREPROCESSOR.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    sites = []
    scopes = []          # "namespace", "class", "function" or "initialiser"
    statement_start = 0  # where the statement being read began
    i = 0
    while i < len(text):
        c = text[i]
        in_function = "function" in scopes
        if c == "{":
            before = text[statement_start:i]
            if in_function:
                scopes.append("function")
            elif scopes and scopes[-1] == "initialiser":
                scopes.append("initialiser")
            elif re.search(r"\bnamespace\b|\bextern\s*\"", before):
                scopes.append("namespace")
            else:
                scopes.append(brace_kind(before))
            if scopes[-1] != "initialiser":
                statement_start = i + 1
        elif c == "}":
            closed = scopes.pop() if scopes else "namespace"
            if closed != "initialiser":
                statement_start = i + 1
        elif c == ";" and not (scopes and scopes[-1] == "initialiser"):
            statement = text[statement_start:i]
            scope = "function" if in_function else (scopes[-1] if scopes else "namespace")
            name = None
            if scope == "namespace":
                name = variable_name(statement)
            elif scope == "function":
                m = re.search(r"(?<![\w:])static\b", statement)
                if m and not re.match(r"\s*_", statement[m.end():]):
                    name = local_static_name(statement[m.end():])
            elif scope == "class" and re.search(r"\binline\b", statement) and re.search(r"\bstatic\b", statement):
                name = variable_name(statement.replace("static", " ").replace("inline", " "))
            if name:
                offset = statement_start + len(statement) - len(statement.lstrip())
                sites.append((offset, name))
            statement_start = i + 1
        elif c == ":" and scopes and scopes[-1] == "class" and \
                re.search(r"\b(public|private|protected)\s*$", text[statement_start:i]):
            statement_start = i + 1  # an access label ends what came before it
        i += 1
    return sites


def count(root, folders):
    found = []
    for path in source_files(root, folders):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = blank_comments_and_strings(f.read())
        for offset, name in sites_of(text):
            found.append(f"{path}:{line_of(text, offset)}: {name}")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folders = sys.argv[2:] or ["libs/client"]
    found = count(root, folders)
    for line in found:
        print(line)
    print(f"mutable global sites in {', '.join(folders)}: {len(found)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
