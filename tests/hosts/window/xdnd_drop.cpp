// SPDX-License-Identifier: MIT
// A drag-and-drop source for the window tests: drops one file on a window
// by the XDND protocol, as a desktop's file manager does, and waits for the
// window to say it has taken it.
//   xdnd-drop WINDOW_ID FILE
// Statuses: 0 the drop was finished and accepted, 1 it was refused or timed
// out (a line on standard error says which), 2 a wrong command line.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kVersion = 5;
constexpr auto kWait = std::chrono::seconds(20);

// file:// and the path with every byte but the unreserved ones and / escaped.
std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (const char letter : path) {
    const auto c = static_cast<unsigned char>(letter);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "\r\n";
}

struct Atoms {
  Atom aware, enter, position, status, drop, finished, selection, copy, uri_list;
};

void Send(Display* display, Window target, Atom type, const long (&data)[5]) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

// The next event, or false once the time is up.
bool NextEvent(Display* display, std::chrono::steady_clock::time_point until, XEvent& event) {
  while (XPending(display) == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
  XNextEvent(display, &event);
  return true;
}

// The file's name to whoever asks for the selection, as text/uri-list.
void Answer(Display* display, const XSelectionRequestEvent& request, const Atoms& atoms,
            const std::string& uri) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  if (request.target == atoms.uri_list) {
    const Atom property = request.property != None ? request.property : request.target;
    XChangeProperty(display, request.requestor, property, atoms.uri_list, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(uri.data()),
                    static_cast<int>(uri.size()));
    reply.xselection.property = property;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

int Fail(const char* why) {
  std::fprintf(stderr, "xdnd-drop: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xdnd-drop WINDOW_ID FILE\n");
    return 2;
  }
  const Window target = std::strtoul(argv[1], nullptr, 0);
  const std::string uri = FileUri(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");
  const Atoms atoms{
      XInternAtom(display, "XdndAware", False),     XInternAtom(display, "XdndEnter", False),
      XInternAtom(display, "XdndPosition", False),  XInternAtom(display, "XdndStatus", False),
      XInternAtom(display, "XdndDrop", False),      XInternAtom(display, "XdndFinished", False),
      XInternAtom(display, "XdndSelection", False), XInternAtom(display, "XdndActionCopy", False),
      XInternAtom(display, "text/uri-list", False)};
  // The target must say it takes drops.
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* aware = nullptr;
  if (XGetWindowProperty(display, target, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &items,
                         &after, &aware) != Success ||
      items == 0) {
    return Fail("the window takes no drops (no XdndAware)");
  }
  XFree(aware);

  const Window source =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
  // Over the middle of the window, in the root's coordinates.
  XWindowAttributes place{};
  XGetWindowAttributes(display, target, &place);
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display, target, DefaultRootWindow(display), place.width / 2,
                        place.height / 2, &x, &y, &child);
  const long src = static_cast<long>(source);
  Send(display, target, atoms.enter,
       {src, kVersion << 24, static_cast<long>(atoms.uri_list), 0, 0});
  Send(display, target, atoms.position,
       {src, 0, (static_cast<long>(x) << 16) | y, CurrentTime, static_cast<long>(atoms.copy)});

  const auto until = std::chrono::steady_clock::now() + kWait;
  bool dropped = false;
  XEvent event;
  while (NextEvent(display, until, event)) {
    if (event.type == SelectionRequest) {
      Answer(display, event.xselectionrequest, atoms, uri);
      continue;
    }
    if (event.type != ClientMessage) continue;
    if (event.xclient.message_type == atoms.status && !dropped) {
      if ((event.xclient.data.l[1] & 1) == 0) return Fail("the window does not accept the file");
      Send(display, target, atoms.drop, {src, 0, CurrentTime, 0, 0});
      dropped = true;
    } else if (event.xclient.message_type == atoms.finished) {
      XCloseDisplay(display);
      return dropped ? 0 : Fail("finished before the drop");
    }
  }
  return Fail(dropped ? "no XdndFinished after the drop" : "no XdndStatus from the window");
}
