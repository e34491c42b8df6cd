#!/usr/bin/env python3
"""Puts a program's window beside the place where the game client opens (the display's top left).

    place-window.py CAPTION [SECONDS]

Waits up to SECONDS (default 120) for a shown top-level window whose caption is CAPTION on the X
display in $DISPLAY, then moves it (its window manager's frame, when there is one) so that its
frame's left edge lies at its frame's width: two windows of the same size then stand side by side.
A display too narrow for that gets it at its right edge. Wine follows the move of a window it
manages, as when the user drags it; a program that is still setting its window up may have Wine
put it back, so the move is repeated until the window stays for 10 s (for up to SECONDS more).
The game client opens its window at the top left of the desktop, always (scripts/run.sh
--bot-client places the bot's client with this). Exits 1 when no window came or it did not stay.
"""
import ctypes
import ctypes.util
import sys
import time


class WindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong), ("window_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


IS_VIEWABLE = 2
# Windows come and go while programs start: an X error about one ends only that query.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)


def open_x():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
    x.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XSetErrorHandler(ERROR_HANDLER)
    return x


def children(x, display, window):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                        ctypes.byref(count)):
        return []
    found = [kids[i] for i in range(count.value)]
    if kids:
        x.XFree(kids)
    return found


def caption(x, display, window):
    name = ctypes.c_char_p()
    if not x.XFetchName(display, window, ctypes.byref(name)) or not name.value:
        return None
    text = name.value.decode("latin-1")
    x.XFree(name)
    return text


def attributes(x, display, window):
    value = WindowAttributes()
    return value if x.XGetWindowAttributes(display, window, ctypes.byref(value)) else None


def find(x, display, top, wanted):
    """The root's child holding a shown window captioned `wanted` (itself or a frame around it)."""
    for child in children(x, display, top):
        shown = attributes(x, display, child)
        if not shown or shown.map_state != IS_VIEWABLE:
            continue
        stack = [child]
        while stack:
            window = stack.pop()
            if caption(x, display, window) == wanted:
                return child
            stack.extend(children(x, display, window))
    return None


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    wanted = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else 120.0
    x = open_x()
    display = x.XOpenDisplay(None)
    if not display:
        print("place-window: no X display", file=sys.stderr)
        return 1
    root = x.XDefaultRootWindow(display)
    end = time.monotonic() + seconds
    window = None
    while window is None and time.monotonic() < end:
        window = find(x, display, root, wanted)
        if window is None:
            time.sleep(0.25)
    if window is None:
        print("place-window: no window '%s' came within %g s" % (wanted, seconds), file=sys.stderr)
        x.XCloseDisplay(display)
        return 1
    screen = attributes(x, display, root)
    own = attributes(x, display, window)
    # The window opened with its frame at the left edge: without a window manager Wine's X
    # window is the client area alone, `border` in from the frame's edge on each side.
    border = max(0, own.x)
    width = own.width + 2 * border
    left = min(width, max(0, screen.width - width)) + border
    top = own.y
    # A program that moves or restacks its window before it has taken in the move (one still
    # loading, say) has Wine put it back where it believes it is: moved again until it stays
    # for 10 s.
    held_since = None
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        own = attributes(x, display, window)
        if own is None:
            break
        if (own.x, own.y) != (left, top):
            x.XMoveWindow(display, window, left, top)
            x.XSync(display, 0)
            held_since = None
        elif held_since is None:
            held_since = time.monotonic()
        elif time.monotonic() - held_since >= 10.0:
            break
        time.sleep(0.25)
    x.XCloseDisplay(display)
    if held_since is None or time.monotonic() - held_since < 10.0:
        print("place-window: '%s' did not stay at (%d, %d)" % (wanted, left, top), file=sys.stderr)
        return 1
    print("place-window: '%s' moved to (%d, %d)" % (wanted, left, top))
    return 0


if __name__ == "__main__":
    sys.exit(main())
