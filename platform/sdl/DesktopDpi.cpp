// The desktop's DPI from GDK_SCALE, XSETTINGS and the X resource database. Read on a display
// connection of our own, once, when the window first shows a frame.
#include "platform/sdl/DesktopDpi.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/DesktopScale.h"
#include "platform/sdl/XSettings.h"

namespace {

// Past 64 times 96 a value is nonsense, not a screen; it counts as unsaid.
constexpr double MaxDpi = 96.0 * 64;
constexpr int32_t XSettingsDpiUnit = 1024;
// A settings list is a few kilobytes; this bounds what one property read takes in.
constexpr long MaxSettingsWords = 1 << 16;

std::optional<uint32_t> PlausibleDpi(double Dpi) {
  if (!std::isfinite(Dpi) || Dpi <= 0 || Dpi > MaxDpi) return std::nullopt;
  return static_cast<uint32_t>(Dpi);
}

struct TDisplayCloser {
  void operator()(Display* Connection) const { XCloseDisplay(Connection); }
};
struct TXFree {
  void operator()(void* Data) const { XFree(Data); }
};
struct TDatabaseCloser {
  void operator()(XrmDatabase Database) const { XrmDestroyDatabase(Database); }
};

// The owner of the XSETTINGS selection may go away while we read its window; the error that
// would raise is ours to swallow.
bool ReadFailed = false;
int NoteReadError(Display*, XErrorEvent*) {
  ReadFailed = true;
  return 0;
}

std::optional<uint32_t> ReadXSettingsDpi(Display* Connection) {
  const std::string Selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(Connection));
  const Atom SelectionAtom = XInternAtom(Connection, Selection.c_str(), False);
  const Atom SettingsAtom = XInternAtom(Connection, "_XSETTINGS_SETTINGS", False);
  const Window Owner = XGetSelectionOwner(Connection, SelectionAtom);
  if (Owner == None) return std::nullopt;
  XSync(Connection, False);
  ReadFailed = false;
  const XErrorHandler Previous = XSetErrorHandler(&NoteReadError);
  Atom Type = None;
  int Format = 0;
  unsigned long Items = 0;
  unsigned long After = 0;
  unsigned char* Raw = nullptr;
  const int Result = XGetWindowProperty(Connection, Owner, SettingsAtom, 0, MaxSettingsWords,
                                        False, AnyPropertyType, &Type, &Format, &Items, &After,
                                        &Raw);
  XSync(Connection, False);
  XSetErrorHandler(Previous);
  const std::unique_ptr<unsigned char, TXFree> Data(Raw);
  if (ReadFailed || Result != Success || Data == nullptr || Format != 8) return std::nullopt;
  return DpiOfXSettings(std::span<const uint8_t>(Data.get(), Items));
}

std::optional<uint32_t> ReadResourceDpi(Display* Connection) {
  Atom Type = None;
  int Format = 0;
  unsigned long Items = 0;
  unsigned long After = 0;
  unsigned char* Raw = nullptr;
  // The property itself, not XResourceManagerString: that is the text as it was when the
  // connection opened, and this one has just opened anyway.
  if (XGetWindowProperty(Connection, DefaultRootWindow(Connection), XA_RESOURCE_MANAGER, 0,
                         MaxSettingsWords, False, XA_STRING, &Type, &Format, &Items, &After,
                         &Raw) != Success)
    return std::nullopt;
  const std::unique_ptr<unsigned char, TXFree> Data(Raw);
  if (Data == nullptr || Format != 8) return std::nullopt;
  // Xlib terminates the bytes it returns.
  return DpiOfXResources(reinterpret_cast<const char*>(Data.get()));
}

}  // namespace

std::optional<uint32_t> DpiOfGdkScale(const char* Value) {
  if (Value == nullptr || *Value < '1' || *Value > '9') return std::nullopt;
  char* End = nullptr;
  errno = 0;
  const unsigned long Scale = std::strtoul(Value, &End, 10);
  if (errno != 0 || *End != '\0') return std::nullopt;
  return PlausibleDpi(static_cast<double>(Scale) * BaseDesktopDpi);
}

std::optional<uint32_t> DpiOfXResources(const char* Resources) {
  if (Resources == nullptr) return std::nullopt;
  XrmInitialize();
  const std::unique_ptr<_XrmHashBucketRec, TDatabaseCloser> Database(
      XrmGetStringDatabase(Resources));
  if (!Database) return std::nullopt;
  char* Type = nullptr;
  XrmValue Value{};
  if (!XrmGetResource(Database.get(), "Xft.dpi", "Xft.Dpi", &Type, &Value) ||
      Value.addr == nullptr)
    return std::nullopt;
  const std::string Text(Value.addr, Value.size > 0 ? Value.size - 1 : 0);
  char* End = nullptr;
  const double Dpi = std::strtod(Text.c_str(), &End);
  if (End == Text.c_str()) return std::nullopt;
  // Trailing blanks are the resource file's, not the number's.
  while (*End == ' ' || *End == '\t') ++End;
  if (*End != '\0') return std::nullopt;
  return PlausibleDpi(Dpi);
}

std::optional<uint32_t> DpiOfXSettings(std::span<const uint8_t> Settings) {
  const std::optional<int32_t> Dpi = FindXSettingsInteger(Settings, "Xft/DPI");
  if (!Dpi) return std::nullopt;
  return PlausibleDpi(static_cast<double>(*Dpi) / XSettingsDpiUnit);
}

uint32_t ReadX11DesktopDpi(const std::string& Name) {
  if (const auto Dpi = DpiOfGdkScale(std::getenv("GDK_SCALE"))) return *Dpi;
  const std::unique_ptr<Display, TDisplayCloser> Connection(
      XOpenDisplay(Name.empty() ? nullptr : Name.c_str()));
  if (!Connection) return BaseDesktopDpi;
  if (const auto Dpi = ReadXSettingsDpi(Connection.get())) return *Dpi;
  if (const auto Dpi = ReadResourceDpi(Connection.get())) return *Dpi;
  return BaseDesktopDpi;
}
