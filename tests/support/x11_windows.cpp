#include "tests/support/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace tessarel::test {

namespace {

Display* ownDisplay = nullptr;
int (*previousHandler)(Display*, XErrorEvent*) = nullptr;

// A window may vanish between the tree query and the property reads; those errors are expected on our
// connection. Xlib's handler is process-wide, so errors of other connections (GDK's) go to the previous one.
int ignoreOwnErrors(Display* display, XErrorEvent* event) {
  if (display == ownDisplay) return 0;
  return previousHandler != nullptr ? previousHandler(display, event) : 0;
}

std::optional<std::vector<unsigned char>> property(Display* display, Window window, const char* name, Atom type,
                                                   unsigned long* items = nullptr) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, atom, 0, 1 << 24, False, type, &actualType, &format, &count, &remaining,
                         &data) != Success ||
      actualType == None) {
    if (data != nullptr) XFree(data);
    return std::nullopt;
  }
  // Xlib hands 32-bit items back as longs.
  const std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  std::vector<unsigned char> bytes(data, data + count * itemSize);
  XFree(data);
  if (items != nullptr) *items = count;
  return bytes;
}

std::string title(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  if (auto name = property(display, window, "_NET_WM_NAME", utf8)) return std::string(name->begin(), name->end());
  if (auto name = property(display, window, "WM_NAME", AnyPropertyType)) return std::string(name->begin(), name->end());
  return {};
}

X11Window describe(Display* display, Window window) {
  X11Window result;
  result.id = window;
  result.title = title(display, window);
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) != 0) {
    if (hint.res_name != nullptr) result.instanceName = hint.res_name;
    if (hint.res_class != nullptr) result.className = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  unsigned long items = 0;
  if (auto pid = property(display, window, "_NET_WM_PID", XA_CARDINAL, &items); pid && items > 0) {
    result.pid = static_cast<pid_t>(*reinterpret_cast<const long*>(pid->data()));
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) != 0) {
    result.width = attributes.width;
    result.height = attributes.height;
    result.mapped = attributes.map_state == IsViewable;
  }
  result.hasIcon = property(display, window, "_NET_WM_ICON", XA_CARDINAL, &items).has_value() && items > 0;
  return result;
}

// Opened once and held until the process ends: when our connection is the display's last client, closing it makes
// the X server reset, and a client connecting meanwhile (the application a test just started) is refused.
Display* heldDisplay() {
  static Display* display = nullptr;
  if (display == nullptr) display = XOpenDisplay(nullptr);
  return display;
}

// Runs `use` on a connection of our own to DISPLAY, with errors on it ignored; false when DISPLAY cannot be opened.
template <class Use>
bool withOwnDisplay(Use&& use) {
  Display* display = heldDisplay();
  if (display == nullptr) return false;
  ownDisplay = display;
  previousHandler = XSetErrorHandler(&ignoreOwnErrors);
  use(display);
  XSync(display, False);
  XSetErrorHandler(previousHandler);
  previousHandler = nullptr;
  ownDisplay = nullptr;
  return true;
}

}  // namespace

std::vector<X11Window> topLevelWindows() {
  std::vector<X11Window> windows;
  withOwnDisplay([&windows](Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
      for (unsigned int i = 0; i < count; ++i) windows.push_back(describe(display, children[i]));
      if (children != nullptr) XFree(children);
    }
  });
  return windows;
}

bool closeWindow(unsigned long id) {
  return withOwnDisplay([id](Display* display) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, id, False, NoEventMask, &event);
  });
}

std::vector<X11Window> windowsOfProcess(pid_t pid) {
  std::vector<X11Window> windows = topLevelWindows();
  std::erase_if(windows, [pid](const X11Window& window) { return window.pid != pid; });
  return windows;
}

}  // namespace tessarel::test
