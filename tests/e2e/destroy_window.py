#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Destroys an X window from outside, as a window manager's or a tool's forced destroy does:
XDestroyWindow from another client, no close request first.

Usage: destroy_window.py WINDOW_ID
"""
import ctypes
import ctypes.util
import sys


def main():
    window = int(sys.argv[1], 0)
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open display")
    x.XDestroyWindow(display, window)
    x.XSync(display, 0)
    x.XCloseDisplay(display)


if __name__ == "__main__":
    main()
