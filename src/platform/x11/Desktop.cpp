// SPDX-License-Identifier: MIT
// Other programs' windows, through Xlib. Each call opens its own connection
// to $DISPLAY: the calls are rare (start-up, an X server restart), and a
// private connection keeps our requests and errors out of the toolkit's.
#include "platform/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Opening fails for a moment when a busy server is slow to accept (its
// socket's queue is full, or it drops the connection); that is worth a
// short wait. No server, or none named, fails at once and is not retried.
Display* OpenDisplay() {
  for (int attempt = 1;; ++attempt) {
    errno = 0;
    if (Display* display = XOpenDisplay(nullptr)) return display;
    bool transient = errno == EAGAIN || errno == ECONNRESET || errno == EINTR;
    if (!transient || attempt == 25) return nullptr;
    usleep(10000 * (attempt < 10 ? attempt : 10));
  }
}

class Connection {
 public:
  Connection() : display_(OpenDisplay()) {}
  ~Connection() {
    if (display_) XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* get() const { return display_; }

 private:
  Display* display_;
};

// Foreign windows can be destroyed between listing them and reading them,
// and Xlib's default reaction to the resulting BadWindow is to end the
// process. The handler is process-wide, so errors on any other connection
// (the toolkit's) are passed on to the handler that was there before.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    active_ = this;
    previous_ = XSetErrorHandler(&Handle);
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
    active_ = nullptr;
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Whether any request so far failed; waits for the server's answers.
  bool Failed() {
    XSync(display_, False);
    return failed_;
  }

 private:
  static int Handle(Display* display, XErrorEvent* event) {
    if (active_ && display == active_->display_) {
      active_->failed_ = true;
      return 0;
    }
    XErrorHandler previous = active_ ? active_->previous_ : nullptr;
    return previous ? previous(display, event) : 0;
  }

  static ErrorTrap* active_;
  Display* display_;
  XErrorHandler previous_ = nullptr;
  bool failed_ = false;
};

ErrorTrap* ErrorTrap::active_ = nullptr;

struct Property {
  bool present = false;
  Atom type = None;
  int format = 0;
  std::string bytes;  // format 8 only
  std::vector<unsigned long> values;  // format 32 only
};

Property ReadProperty(Display* display, Window window, Atom name) {
  Property result;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // 1 MiB in 32-bit units: far more than a title or a client list needs,
  // and a bound on what a hostile client can make us copy.
  if (XGetWindowProperty(display, window, name, 0, 1L << 18, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success)
    return result;
  if (type != None) {
    result.present = true;
    result.type = type;
    result.format = format;
    if (format == 8) {
      result.bytes.assign(reinterpret_cast<char*>(data), count);
    } else if (format == 32) {
      // Xlib hands format-32 data out as longs, whatever their width.
      const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
      result.values.assign(longs, longs + count);
    }
  }
  if (data) XFree(data);
  return result;
}

std::string Latin1ToUtf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

class WindowMatcher {
 public:
  WindowMatcher(Display* display, const std::string& title, const std::string& className,
                bool titleIsPrefix)
      : display_(display), title_(title), className_(className), prefix_(titleIsPrefix) {
    netWmName_ = XInternAtom(display, "_NET_WM_NAME", False);
    utf8String_ = XInternAtom(display, "UTF8_STRING", False);
    compoundText_ = XInternAtom(display, "COMPOUND_TEXT", False);
  }

  bool Matches(Window window) const {
    if (!className_.empty() && ClassOf(window) != className_) return false;
    if (!title_.empty()) {
      const std::string title = TitleOf(window);
      if (prefix_ ? title.compare(0, title_.size(), title_) != 0 : title != title_) return false;
    }
    return true;
  }

 private:
  // The class part of WM_CLASS ("instance\0class\0"), the part a program
  // names for all its windows; the instance part varies with argv[0].
  std::string ClassOf(Window window) const {
    Property prop = ReadProperty(display_, window, XA_WM_CLASS);
    if (!prop.present || prop.format != 8) return "";
    size_t nul = prop.bytes.find('\0');
    if (nul == std::string::npos) return "";
    std::string rest = prop.bytes.substr(nul + 1);
    return rest.substr(0, rest.find('\0'));
  }

  // The title as UTF-8. _NET_WM_NAME is what current toolkits keep exact;
  // WM_NAME is for older clients, usually Latin-1.
  std::string TitleOf(Window window) const {
    Property net = ReadProperty(display_, window, netWmName_);
    if (net.present && net.format == 8 && net.type == utf8String_) return net.bytes;
    Property name = ReadProperty(display_, window, XA_WM_NAME);
    if (!name.present || name.format != 8) return "";
    if (name.type == XA_STRING) return Latin1ToUtf8(name.bytes);
    if (name.type == compoundText_) return CompoundTextToUtf8(name);
    return name.bytes;
  }

  std::string CompoundTextToUtf8(const Property& prop) const {
    XTextProperty text;
    text.value = reinterpret_cast<unsigned char*>(const_cast<char*>(prop.bytes.data()));
    text.encoding = prop.type;
    text.format = prop.format;
    text.nitems = prop.bytes.size();
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) < Success || !list)
      return prop.bytes;
    std::string out;
    for (int i = 0; i < count; ++i) out += list[i];
    XFreeStringList(list);
    return out;
  }

  Display* display_;
  const std::string& title_;
  const std::string& className_;
  const bool prefix_;
  Atom netWmName_, utf8String_, compoundText_;
};

// The children of window, topmost first; empty when it is gone.
std::vector<Window> ChildrenOf(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return result;
  result.assign(children, children + count);
  if (children) XFree(children);
  return {result.rbegin(), result.rend()};
}

Window FindOnScreen(Display* display, Window root, const WindowMatcher& matcher) {
  // The window manager's list holds exactly the managed clients, however
  // deeply it nests them in frames.
  Property clients = ReadProperty(display, root, XInternAtom(display, "_NET_CLIENT_LIST", False));
  if (clients.present && clients.type == XA_WINDOW && clients.format == 32) {
    for (unsigned long window : clients.values)
      if (matcher.Matches(window)) return window;
  }
  // No window manager, one without the list, or a window it has not taken
  // on yet (or never will, such as an unmapped one): the tree itself, where
  // a reparenting manager puts each client one level down in its frame.
  for (Window top : ChildrenOf(display, root)) {
    if (matcher.Matches(top)) return top;
    for (Window inner : ChildrenOf(display, top))
      if (matcher.Matches(inner)) return inner;
  }
  return 0;
}

}  // namespace

WindowId FindTopLevelWindow(const std::string& title, const std::string& className,
                            bool titleIsPrefix) {
  if (title.empty() && className.empty()) return 0;
  Connection connection;
  Display* display = connection.get();
  if (!display) return 0;
  ErrorTrap trap(display);
  WindowMatcher matcher(display, title, className, titleIsPrefix);
  for (int screen = 0; screen < ScreenCount(display); ++screen) {
    if (Window found = FindOnScreen(display, RootWindow(display, screen), matcher)) return found;
  }
  return 0;
}

bool ActivateWindow(WindowId window) {
  if (!window) return false;
  Connection connection;
  Display* display = connection.get();
  if (!display) return false;
  ErrorTrap trap(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;

  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  // Source 2 is a pager: window managers honour it where they would refuse
  // an ordinary program taking the focus from the one the user is in.
  event.xclient.data.l[0] = 2;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, attributes.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  // Without a window manager nobody answers that message; mapping and
  // raising works either way (with one, it becomes a request to it).
  XMapRaised(display, window);
  XFlush(display);
  return !trap.Failed();
}

bool PostRegisteredMessage(WindowId window, const std::string& name, long wParam, long lParam) {
  if (!window || name.empty()) return false;
  Connection connection;
  Display* display = connection.get();
  if (!display) return false;
  ErrorTrap trap(display);
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, name.c_str(), False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = wParam;
  event.xclient.data.l[1] = lParam;
  // An empty event mask delivers to the client that created the window,
  // which is the program we mean to tell.
  Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  return sent && !trap.Failed();
}

}  // namespace platform
