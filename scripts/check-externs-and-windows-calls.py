#!/usr/bin/env python3
"""Fails on process-wide state a header hands out, and on Windows outside win32/ folders.

Reads the product's sources (every .h/.cpp/.inl under libs/ and apps/) and reports:
  - a mutable extern: a header declaring `extern` a variable that is not const (a plain
    global, a pointer that is not itself const, a function pointer, an array of mutable
    items); extern constants and functions pass;
  - a Windows header (Win32, Winsock, Direct3D, the Windows C run-time's own headers)
    included outside a win32/ folder;
  - a Win32 call outside a win32/ folder: a function of the Windows API called at global
    scope (an ANSI or wide variant such as MessageBoxA, or one of WIN32_CALLS).
Comments and string literals are not read. Each finding is printed as file:line, and the run
fails; when clean it prints a one-line summary.

The mutable externs that remain to be moved into their owners are listed one by one in
KNOWN_MUTABLE_EXTERNS: such a site passes, a new one fails, and a listed site that is gone
fails too until its line is taken off the list, so the list only gets shorter.

Usage: check-externs-and-windows-calls.py [repository root]  (default: the folder above scripts/)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_walk import source_files  # noqa: E402

ROOTS = ("libs", "apps")
HEADER_SUFFIXES = (".h", ".inl")

# (header, variable): the process-wide state still handed out through a header, each to move
# into the object that owns it (the client's services object, the application, the program's
# forms) and to be handed down from there.
KNOWN_MUTABLE_EXTERNS = {
    # the engine's vector routines, chosen once at start-up
    ("libs/engine/core/math/NiTransformRoutines.h", "g_pfnTransformPoints"),
    ("libs/engine/core/math/NiTransformRoutines.h", "g_pfnTransformNormals"),
    # the engine's register of live objects and of bounding volume kinds
    ("libs/engine/core/object/NiObject.h", "LiveObjectList"),
    ("libs/engine/core/scene/BoundingVolume.h", "g_kBoundingVolumeRegistry"),
    # the update runner's and the launcher's forms, and the forms' application
    ("libs/update_runner/pages/RunnerForms.h", "FormMain"),
    ("libs/update_runner/pages/RunnerForms.h", "FormScriptExecute"),
    ("libs/update_runner/pages/RunnerForms.h", "FormScriptError"),
    ("libs/update_runner/pages/RunnerForms.h", "FormScriptSucces"),
    ("libs/launcher/pages/TFormUpdateMain.h", "FormUpdateMain"),
    ("libs/launcher/pages/TFormMain.h", "FormMain"),
    ("libs/launcher/pages/TFormUpdateCheck.h", "FormUpdateCheck"),
    ("libs/launcher/pages/TFormStart.h", "FormStart"),
    ("libs/launcher/pages/TFormUpdateResult.h", "FormUpdateResult"),
    ("libs/launcher/pages/TFormUpdateInstall.h", "FormUpdateInstall"),
    ("libs/launcher/pages/TFormUpdateScript.h", "FormUpdateScript"),
    ("libs/forms/TApplication.h", "Application"),
    # the log's files and switches
    ("libs/foundation/log/c_xni_log.h", "xni_error_file"),
    ("libs/foundation/log/c_xni_log.h", "xni_debug_file"),
    ("libs/foundation/log/c_xni_log.h", "xni_debug_mode"),
    ("libs/foundation/log/c_xni_log.h", "xni_debug_enabled"),
    # the index checks' stop switch and the engine's object count
    ("libs/foundation/system/QNVProgramPolicy.h", "gIndexChecksStop"),
    ("libs/foundation/system/NiTotalObjectCount.h", "g_iNiTotalObjectCount"),
}

# Headers of Windows and its C run-time (compared in lower case).
WINDOWS_HEADERS = {
    "windows.h", "windef.h", "winbase.h", "winnt.h", "winuser.h", "wingdi.h", "winreg.h",
    "winerror.h", "winsock.h", "winsock2.h", "ws2tcpip.h", "mswsock.h", "iphlpapi.h",
    "wininet.h", "winhttp.h", "mmsystem.h", "mmreg.h", "shellapi.h", "shlobj.h", "shlwapi.h",
    "commctrl.h", "commdlg.h", "objbase.h", "ole2.h", "tlhelp32.h", "psapi.h", "dbghelp.h",
    "d3d.h", "d3d8.h", "d3d8types.h", "d3d8caps.h", "d3d9.h", "d3dx8.h", "ddraw.h", "dinput.h",
    "dsound.h", "io.h", "direct.h", "share.h", "process.h", "conio.h", "tchar.h", "crtdbg.h",
}

# Functions of the Windows API (a name here also stands for its ANSI and wide variants,
# MessageBox for MessageBoxA and MessageBoxW), and the marks of one declared by hand.
WIN32_CALLS = {
    # windows, messages, painting, the pointer and keys
    "BeginPaint", "BitBlt", "CallWindowProc", "ClientToScreen", "CreateCompatibleDC",
    "CreateWindow", "CreateWindowEx", "DefWindowProc", "DeleteDC", "DeleteObject",
    "DestroyWindow", "DispatchMessage", "EndPaint", "FillRect", "FindWindow", "GetAsyncKeyState",
    "GetClientRect", "GetCursorPos", "GetDC", "GetKeyState", "GetMessage", "GetStockObject",
    "GetSysColor", "GetSystemMetrics", "GetWindowLong", "GetWindowLongPtr", "GetWindowRect",
    "GetWindowText", "InvalidateRect", "IsIconic", "IsWindow", "IsWindowVisible", "KillTimer",
    "LoadCursor", "LoadIcon", "LoadImage", "MapWindowPoints", "MessageBeep", "MessageBox",
    "MoveWindow", "PeekMessage", "PostMessage", "PostQuitMessage", "RedrawWindow",
    "RegisterClass", "RegisterClassEx", "ReleaseDC", "ScreenToClient", "SelectObject",
    "SendMessage", "SetBkColor", "SetCursor", "SetCursorPos", "SetForegroundWindow",
    "SetStretchBltMode", "SetTextColor", "SetTimer", "SetWindowLong", "SetWindowLongPtr",
    "SetWindowPos", "SetWindowText", "ShowCursor", "ShowWindow", "StretchBlt",
    "SystemParametersInfo", "TrackMouseEvent", "TranslateMessage", "UpdateWindow",
    "WaitMessage",
    # files, folders, modules and the shell
    "CloseHandle", "CopyFile", "CreateDirectory", "CreateFile", "DeleteFile", "FindClose",
    "FindFirstFile", "FindNextFile", "FreeLibrary", "GetCurrentDirectory", "GetFileAttributes",
    "GetFullPathName", "GetModuleFileName", "GetModuleHandle", "GetPrivateProfileString",
    "GetProcAddress", "GetTempPath", "LoadLibrary", "MoveFile", "ReadFile", "RemoveDirectory",
    "SetCurrentDirectory", "SetFileAttributes", "SetFileTime", "ShellExecute",
    "WritePrivateProfileString", "WriteFile",
    # processes, threads, time and errors
    "CreateEvent", "CreateMutex", "CreateProcess", "CreateThread", "DeleteCriticalSection",
    "EnterCriticalSection", "ExitProcess", "FileTimeToSystemTime", "GetCurrentProcessId",
    "GetCurrentThreadId", "GetEnvironmentVariable", "GetExitCodeProcess", "GetLastError",
    "GetLocalTime", "GetSystemTime", "GetTickCount", "InitializeCriticalSection",
    "LeaveCriticalSection", "LocalFileTimeToFileTime", "MsgWaitForMultipleObjects",
    "OpenProcess", "OutputDebugString", "QueryPerformanceCounter", "QueryPerformanceFrequency",
    "ReleaseMutex", "ResetEvent", "SetEvent", "SetLastError", "SetUnhandledExceptionFilter",
    "Sleep", "SystemTimeToFileTime", "TerminateProcess", "WaitForMultipleObjects",
    "WaitForSingleObject",
    # the registry
    "RegCloseKey", "RegCreateKeyEx", "RegDeleteValue", "RegOpenKeyEx", "RegQueryValueEx",
    "RegSetValueEx",
    # sockets, sound, timers and DirectX
    "WSACleanup", "WSAGetLastError", "WSAStartup", "closesocket", "ioctlsocket",
    "timeBeginPeriod", "timeEndPeriod", "timeGetTime", "waveOutClose", "waveOutOpen",
    "waveOutPrepareHeader", "waveOutReset", "waveOutUnprepareHeader", "waveOutWrite",
    "CoCreateInstance", "CoInitialize", "CoUninitialize", "Direct3DCreate8",
    "DirectDrawCreate", "DirectDrawCreateEx", "DirectInput8Create", "DirectSoundCreate",
}
HAND_DECLARED = re.compile(r"\b(__stdcall|WINAPI|APIENTRY|CALLBACK)\b|__declspec\s*\(\s*dllimport\s*\)")

INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.M)
# A name before an opening parenthesis: a call, a declaration or a definition (scope_of and
# is_declaration tell them apart).
CALL = re.compile(r'\b[A-Za-z_]\w*(?=\s*\()')
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
EXTERN = re.compile(r'\bextern\b')
# What blank_comments_and_strings reads past: quoted include lines, comments, literals.
TOKEN = re.compile(r'(?P<include>^[ \t]*#[ \t]*include[ \t]*"[^"\n]*")|//[^\n]*|/\*.*?(?:\*/|\Z)'
                   r'|"(?:\\.|[^"\\\n])*"?|\'(?:\\.|[^\'\\\n])*\'?', re.M | re.S)


def blank_comments_and_strings(text, keep_quoted_includes=False):
    """The text with comments and string and character literals replaced by spaces (line
    breaks kept, so line numbers stay); the path of a quoted #include stays when asked."""
    def blank(m):
        token = m.group(0)
        if m.group("include"):
            return token if keep_quoted_includes else re.sub(r'"[^"]*"', '""', token)
        if token[0] in "\"'":
            return token[0] + re.sub(r"[^\n]", " ", token[1:-1]) + token[-1] if len(token) > 1 else token
        return re.sub(r"[^\n]", " ", token)
    return TOKEN.sub(blank, text)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def without_template_arguments(text):
    previous = None
    while previous != text:
        previous = text
        text = re.sub(r"<[^<>]*>", "", text)
    return text


def mutable_extern(declaration):
    """The variable's name when `declaration` (the text after `extern` up to its `;`)
    declares a variable that is not const; None for a constant or a function."""
    text = without_template_arguments(declaration)
    text = re.sub(r"=.*", "", text, flags=re.S)       # an initialiser
    text = re.sub(r"\[[^\]]*\]", "", text)            # array bounds
    text = " ".join(text.split())
    pointer_to_function = re.search(r"\(\s*[*&]([^)]*)\)\s*\(", text)
    if pointer_to_function:
        inner = pointer_to_function.group(1).split()
        if "const" in inner:
            return None
        return inner[-1] if inner else None
    if "(" in text:
        return None  # a function
    m = re.search(r"([A-Za-z_]\w*)\s*$", text)
    if not m:
        return None
    name, head = m.group(1), text[:m.start()]
    indirection = max(head.rfind("*"), head.rfind("&"))
    if indirection >= 0:
        if head[indirection] == "*":
            # A pointer is const when const follows its last star.
            return None if re.search(r"\bconst\b", head[indirection:]) else name
        head = head[:indirection]  # a reference: what it names must be const
    return None if re.search(r"\b(const|constexpr)\b", head) else name


def extern_declarations(text):
    """(offset, declaration) for each `extern` statement of comment-free text, leaving out
    `extern "C" {` blocks' openings and extern templates."""
    for m in EXTERN.finditer(text):
        rest = text[m.end():]
        rest_start = m.end()
        c_linkage = re.match(r'\s*"[^"]*"', rest)
        if c_linkage:
            rest_start += c_linkage.end()
            rest = text[rest_start:]
        if re.match(r"\s*(\{|template\b)", rest):
            continue
        end = rest.find(";")
        if end < 0:
            continue
        yield m.start(), rest[:end]


def in_win32_folder(path):
    return "/win32/" in "/" + path


def own_functions(text):
    """Names of the Windows API that this text defines or calls as members or in a namespace
    of ours (`NiNifPixelReader::ReadFile`): the product's own functions of that name."""
    return {m.group(0) for m in CALL.finditer(text)
            if is_win32_function(m.group(0)) and scope_of(text, m.start()) == "ours"}


def scope_of(text, start):
    """How the name at `start` is reached: "member" (after . or ->), "ours" (X::name),
    "global" (::name) or "plain"."""
    before = text[max(0, start - 80):start].rstrip()
    if before.endswith(".") or before.endswith("->"):
        return "member"
    if before.endswith("::"):
        return "ours" if re.search(r"\w\s*::$", before) else "global"
    return "plain"


def findings_of(path, text, own):
    """(line, kind, detail) for one comment-free file: kind "extern" (detail: the variable),
    "header" or "call". Calls of a name in `own` count only when written ::Name(."""
    found = []
    if path.endswith(HEADER_SUFFIXES):
        for offset, declaration in extern_declarations(text):
            name = mutable_extern(declaration)
            if name:
                found.append((line_of(text, offset), "extern", name))
    if in_win32_folder(path):
        return found
    # An include's <...> is not a string literal, so it survives the blanking.
    for m in INCLUDE.finditer(text):
        header = m.group(1).strip()
        if header.lower().split("/")[-1] in WINDOWS_HEADERS:
            found.append((line_of(text, m.start()), "header", f"<{header}>"))
    for m in QUOTED_INCLUDE.finditer(text):
        if in_win32_folder(m.group(1)):
            found.append((line_of(text, m.start()), "header", f'"{m.group(1)}"'))
    for m in CALL.finditer(text):
        name = m.group(0)
        if not is_win32_function(name):
            continue
        scope = scope_of(text, m.start())
        if scope in ("member", "ours") or (scope == "plain" and (name in own or is_declaration(text, m.start()))):
            continue
        found.append((line_of(text, m.start()), "call", name))
    for m in HAND_DECLARED.finditer(text):
        found.append((line_of(text, m.start()), "call", m.group(0)))
    return found


def is_win32_function(name):
    return name in WIN32_CALLS or (name[-1:] in ("A", "W") and name[:-1] in WIN32_CALLS)


def is_declaration(text, start):
    """True when the name at `start` is being declared or defined (a type, `*`, `&` or `~`
    before it), not called: `NiPixelData* ReadFile(...)` in a class of ours, say."""
    before = text[max(0, start - 80):start].rstrip()
    return bool(re.search(r"[\w>*&~]$", before)) and \
        not re.search(r"\b(return|else|case|do|throw|new|delete|sizeof|co_return)$", before)


def check(root, known=KNOWN_MUTABLE_EXTERNS):
    """(report lines, number of files read, allow-listed sites seen); `known` the mutable
    externs still allowed."""
    texts = {}
    for path in source_files(root, ROOTS):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            texts[path] = blank_comments_and_strings(f.read(), keep_quoted_includes=True)
    own = set()
    for path, text in texts.items():
        if not in_win32_folder(path):
            own |= own_functions(text)
    report = []
    seen = set()
    platform = "call the operating system through a face of libs/foundation/platform"
    for path, text in texts.items():
        for line, kind, detail in findings_of(path, text, own):
            if kind == "extern":
                if (path, detail) in known:
                    seen.add((path, detail))
                    continue
                report.append(f"{path}:{line}: mutable extern `{detail}` in a header: move it "
                              "into the object that owns it and hand it down")
            elif kind == "header":
                report.append(f"{path}:{line}: Windows header {detail} outside a win32/ folder: {platform}")
            else:
                report.append(f"{path}:{line}: Win32 call {detail} outside a win32/ folder: {platform}")
    for path, name in sorted(set(known) - seen):
        report.append(f"{path}: `{name}` is no longer a mutable extern there: take it off "
                      "KNOWN_MUTABLE_EXTERNS in scripts/check-externs-and-windows-calls.py")
    return report, len(texts), seen


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    report, count, seen = check(root)
    if not report:
        print(f"externs and Windows calls: none new ({count} files; "
              f"{len(seen)} mutable externs still to move)")
        return 0
    for line in report:
        print(line)
    print(f"externs and Windows calls: {len(report)} found", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
