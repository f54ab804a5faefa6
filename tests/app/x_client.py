"""The window tests' X: a private X server, and a small X client for a window manager's close
request and a focused window of its own, through libX11."""
import ctypes
import os
import subprocess


def start_xvfb():
    """A private Xvfb on a display it chooses itself: (its process, the display's name)."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-nolisten", "tcp", "-screen",
                             "0", "1024x768x24"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        return xvfb, ":" + f.readline().strip()


class Xlib:
    """Just enough of libX11 for a window manager's close request and a window of our own."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        pass

    Event._fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    def __init__(self, display):
        x = self.x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        for name in ("XMapWindow", "XSetInputFocus", "XSendEvent", "XSync", "XCloseDisplay"):
            getattr(x, name).argtypes = None
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open the display {display}")

    def close_request(self, window):
        ev = Xlib.Event()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = window
        ev.xclient.message_type = self.x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.data[0] = self.x.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(ctypes.c_void_p(self.dpy), ctypes.c_ulong(window), 0, ctypes.c_long(0),
                          ctypes.byref(ev))
        self.x.XSync(ctypes.c_void_p(self.dpy), 0)

    def focused_window(self):
        """A small window of this client, mapped and given the keyboard focus."""
        dpy = ctypes.c_void_p(self.dpy)
        win = self.x.XCreateSimpleWindow(self.dpy, self.x.XDefaultRootWindow(self.dpy), 0, 0, 64,
                                         64, 0, 0, 0)
        self.x.XMapWindow(dpy, ctypes.c_ulong(win))
        self.x.XSync(dpy, 0)
        self.x.XSetInputFocus(dpy, ctypes.c_ulong(win), 2, ctypes.c_ulong(0))  # RevertToParent
        self.x.XSync(dpy, 0)
        return win

    def close(self):
        self.x.XCloseDisplay(ctypes.c_void_p(self.dpy))
