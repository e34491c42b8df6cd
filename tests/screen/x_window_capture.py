#!/usr/bin/env python3
"""Reads what a program under Wine shows in a window of a given size, from the screen itself.

Wine gives the window a program's Direct3D frames reach (its top-level window's client area) an
X window of its own; the copies of child windows' drawables live under 1 x 1 holder windows at
(-1, -1), off the screen. This finds the one viewable window of the given size on the screen (not
under such a holder), and reads the root window (what the display shows) at its place. It writes
the frames to a file, each as the width and height (two little-endian 32-bit numbers) and the rows
from the top, 4 bytes per pixel (blue, green, red, unused); an empty frame (0, 0) ends the file.
It holds no frame when no window or more than one matched, or X is not reachable. The file
appears whole (written beside it, then renamed): the Windows test that starts this script through
Wine cannot wait for a native program's end.

Usage: x_window_capture.py WIDTH HEIGHT OUTPUT [SECONDS]

Without SECONDS it writes the screen at the window of the moment. With SECONDS it watches: it
waits up to a minute for the window, then for SECONDS reads the screen there as fast as it can and
writes each frame that differs from the last one (at most 64).
Test code only: it runs natively, started by a Windows test through Wine.
"""
import ctypes
import os
import struct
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


class Image(ctypes.Structure):
    # The leading fields of Xlib's XImage.
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


# Windows come and go while a program starts: an X error about one ends only that query.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)


def load_xlib():
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xlib.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler(ctypes.cast(ERROR_HANDLER, ctypes.c_void_p))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XQueryTree.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)), ctypes.POINTER(ctypes.c_uint),
    ]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
    xlib.XGetImage.restype = ctypes.POINTER(Image)
    xlib.XGetImage.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
        ctypes.c_ulong, ctypes.c_int,
    ]
    xlib.XTranslateCoordinates.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XDestroyImage.argtypes = [ctypes.POINTER(Image)]
    return xlib


def children(xlib, display, window):
    root = ctypes.c_ulong()
    parent = ctypes.c_ulong()
    found = ctypes.POINTER(ctypes.c_ulong)()
    count = ctypes.c_uint()
    if not xlib.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(found),
                           ctypes.byref(count)):
        return []
    result = [found[i] for i in range(count.value)]
    if found:
        xlib.XFree(found)
    return result


def attributes(xlib, display, window):
    attrs = WindowAttributes()
    if not xlib.XGetWindowAttributes(display, window, ctypes.byref(attrs)):
        return None
    return attrs


def find_place(xlib, display, width, height):
    """The root position (x, y) of the one place of viewable windows of the size on the screen (a
    window and the client window Wine gives it share one), or None."""
    root = xlib.XDefaultRootWindow(display)
    matches = set()
    pending = [root]
    while pending:
        for window in children(xlib, display, pending.pop()):
            attrs = attributes(xlib, display, window)
            if not attrs or attrs.map_state != IS_VIEWABLE:
                continue
            if (attrs.x, attrs.y, attrs.width, attrs.height) == (-1, -1, 1, 1):
                continue  # a holder of off-screen drawables
            if (attrs.width, attrs.height) == (width, height):
                x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
                if xlib.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                              ctypes.byref(child)):
                    matches.add((x.value, y.value))
            pending.append(window)
    return next(iter(matches)) if len(matches) == 1 else None


def read_screen(xlib, display, place, width, height):
    """The screen's rows at the place as bytes, or None."""
    image = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), place[0], place[1], width, height,
                           ALL_PLANES, Z_PIXMAP)
    if not image:
        return None
    rows = None
    if image.contents.bits_per_pixel == 32:
        pitch = image.contents.bytes_per_line
        data = ctypes.string_at(image.contents.data, pitch * height)
        rows = b"".join(data[y * pitch:y * pitch + 4 * width] for y in range(height))
    xlib.XDestroyImage(image)
    return rows


def frames(width, height, seconds):
    """The screen at the window now (seconds None), or each new picture during the seconds after it appears."""
    xlib = load_xlib()
    display = xlib.XOpenDisplay(None)
    if not display:
        return
    if seconds is None:
        place = find_place(xlib, display, width, height)
        rows = read_screen(xlib, display, place, width, height) if place else None
        if rows:
            yield rows
        return
    deadline = time.monotonic() + 60
    place = find_place(xlib, display, width, height)
    while place is None and time.monotonic() < deadline:
        time.sleep(0.005)
        place = find_place(xlib, display, width, height)
    if place is None:
        return
    deadline = time.monotonic() + seconds
    last = None
    written = 0
    while time.monotonic() < deadline and written < 64:
        rows = read_screen(xlib, display, place, width, height)
        if rows and rows != last:
            yield rows
            last = rows
            written += 1


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    width, height, output = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    seconds = float(sys.argv[4]) if len(sys.argv) == 5 else None
    with open(output + ".part", "wb") as out:
        for rows in frames(width, height, seconds):
            out.write(struct.pack("<II", width, height) + rows)
        out.write(struct.pack("<II", 0, 0))
    os.replace(output + ".part", output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
