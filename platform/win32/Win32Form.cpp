// The form over a Win32 window: its window class, its window procedure and its methods.
#include "platform/Forms.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/FormList.h"
#include "platform/input/Actions.h"
#include "platform/input/KeyState.h"
#include "platform/win32/Win32FittedPresent.h"
#include "platform/win32/Win32FormImpl.h"
#include "platform/win32/Win32HandlerFailure.h"
#include "platform/win32/Win32ScanCodes.h"
#include "platform/win32/Win32Timers.h"

namespace {

constexpr wchar_t FormClassName[] = L"TMazeForm";
// Until a derived form sets its bounds.
constexpr int DefaultLeft = 0;
constexpr int DefaultTop = 0;
constexpr int DefaultWidth = 320;
constexpr int DefaultHeight = 240;

// The number of the icon in the program's resources (app/maze.rc.in); programs without one
// (the tools) get the system's default icon.
constexpr WORD ProgramIconId = 1;

// The program's own icon at the size the system shows for Metric (large or small icons), or
// null when the program has none. Shared icons are never destroyed.
HICON LoadProgramIcon(int WidthMetric, int HeightMetric) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId),
                                       IMAGE_ICON, GetSystemMetrics(WidthMetric),
                                       GetSystemMetrics(HeightMetric), LR_SHARED));
}

bool HasProgramIcon() {
  static const bool Has = LoadProgramIcon(SM_CXICON, SM_CYICON) != nullptr;
  return Has;
}

bool IsKeyHeld(int VirtualKey) { return (GetKeyState(VirtualKey) & 0x8000) != 0; }

TShiftState CurrentShiftState() {
  TShiftState Shift = 0;
  if (IsKeyHeld(VK_SHIFT)) Shift |= ShiftStateShift;
  if (IsKeyHeld(VK_MENU)) Shift |= ShiftStateAlt;
  if (IsKeyHeld(VK_CONTROL)) Shift |= ShiftStateCtrl;
  return Shift;
}

TForm* FormOf(HWND Window) {
  return reinterpret_cast<TForm*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

// Full screen is a borderless window covering the monitor that holds the window; the frame
// is fitted into it when presented (platform/FrameTap.h). Leaving restores the frame, place
// and size the window had.
void ToggleFullscreen(TForm::TImpl& Impl) {
  const HWND Window = Impl.Window;
  if (!Impl.Fullscreen) {
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof(Monitor);
    Impl.Placement.length = sizeof(Impl.Placement);
    if (!GetMonitorInfoW(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &Monitor) ||
        !GetWindowPlacement(Window, &Impl.Placement))
      return;
    Impl.WindowedStyle = GetWindowLongPtrW(Window, GWL_STYLE);
    const LONG_PTR Borderless =
        (Impl.WindowedStyle & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP;
    SetWindowLongPtrW(Window, GWL_STYLE, Borderless);
    const RECT& Area = Monitor.rcMonitor;
    SetWindowPos(Window, HWND_TOP, Area.left, Area.top, Area.right - Area.left,
                 Area.bottom - Area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    Impl.Fullscreen = true;
    return;
  }
  SetWindowLongPtrW(Window, GWL_STYLE, Impl.WindowedStyle);
  SetWindowPlacement(Window, &Impl.Placement);
  SetWindowPos(Window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  Impl.Fullscreen = false;
}

// Bit 30 of a key message: the key was already down, so this one is the keyboard's repeat.
bool IsRepeat(LPARAM LParam) { return (static_cast<uint64_t>(LParam) & (1u << 30)) != 0; }
// Bit 29 of a system key message: Alt is held.
bool IsAltHeld(LPARAM LParam) { return (static_cast<uint64_t>(LParam) & (1u << 29)) != 0; }

LRESULT HandleMessage(TForm& Form, HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const TKeyCode Code = KeyCodeOfScanCode(ScanCodeOfKeyMessage(LParam));
      PressKey(Code, static_cast<uint16_t>(WParam));
      // F11 and Alt+Enter switch full screen before the form sees any key; a held key
      // switches once.
      if (IsFullscreenToggle(Code, IsAltHeld(LParam))) {
        if (!IsRepeat(LParam)) ToggleFullscreen(Form.Impl());
        return 0;
      }
      break;
    }
    case WM_DPICHANGED:
      // Moved to a monitor of another scale: the system's suggested place, then the client
      // area a whole multiple of the frame again. Full screen covers the new monitor as it is.
      if (!Form.Impl().Fullscreen) {
        const auto* Suggested = reinterpret_cast<const RECT*>(LParam);
        SetWindowPos(Window, nullptr, Suggested->left, Suggested->top,
                     Suggested->right - Suggested->left, Suggested->bottom - Suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        RefitToDisplayScale(Window, LOWORD(WParam));
      }
      return 0;
    case WM_SYSCHAR:
      // Alt+Enter's character would make the system beep: a window without a menu has no
      // use for it.
      if (WParam == '\r') return 0;
      break;
    case WM_CLOSE:
      // The close box and the system menu take the same road as Close; the window itself
      // stays until the application destroys the form.
      Form.Close();
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const TKeyCode Code = KeyCodeOfScanCode(ScanCodeOfKeyMessage(LParam));
      ReleaseKey(Code);
      if (Form.OnKeyUp) {
        uint16_t Key = KeyUpVirtualKey(Code, static_cast<uint16_t>(WParam));
        Form.OnKeyUp(&Form, Key, CurrentShiftState());
      }
      // Alt's own release still goes to the system, for its menu.
      if (Message == WM_SYSKEYUP) break;
      return 0;
    }
    case WM_KILLFOCUS:
      // Keys released while another window has the keyboard send no message here.
      ReleaseKeyboard();
      break;
    default:
      break;
  }
  return DefWindowProcW(Window, Message, WParam, LParam);
}

LRESULT CALLBACK FormWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_NCCREATE) {
    const auto* Create = reinterpret_cast<const CREATESTRUCTW*>(LParam);
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
  }
  TForm* Form = FormOf(Window);
  if (Form == nullptr) return DefWindowProcW(Window, Message, WParam, LParam);
  // Exceptions may not cross the system's frames; the loop rethrows it once it has ended.
  try {
    return HandleMessage(*Form, Window, Message, WParam, LParam);
  } catch (...) {
    FailApplication(std::current_exception());
    return 0;
  }
}

void RegisterFormClass() {
  static const bool Registered = [] {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof(Class);
    Class.style = CS_HREDRAW | CS_VREDRAW;
    Class.lpfnWndProc = &FormWindowProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.hIcon = LoadProgramIcon(SM_CXICON, SM_CYICON);
    Class.hIconSm = LoadProgramIcon(SM_CXSMICON, SM_CYSMICON);
    if (Class.hIcon == nullptr)
      Class.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    // The form's colour is the button face.
    Class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    Class.lpszClassName = FormClassName;
    return RegisterClassExW(&Class) != 0;
  }();
  if (!Registered) throw std::runtime_error("cannot register the form's window class");
}

}  // namespace

TForm::TForm() : FImpl(std::make_unique<TImpl>()) {
  RegisterFormClass();
  FImpl->Window =
      CreateWindowExW(0, FormClassName, L"", WS_OVERLAPPEDWINDOW, DefaultLeft, DefaultTop,
                      DefaultWidth, DefaultHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (FImpl->Window == nullptr) {
    throw std::runtime_error("cannot create a window: system error " +
                             std::to_string(GetLastError()));
  }
}

TForm::~TForm() {
  UnregisterTimersOf(this);
  ForgetFittedPresent(FImpl->Window);
  // No message may reach a form that is being taken apart.
  SetWindowLongPtrW(FImpl->Window, GWLP_USERDATA, 0);
  DestroyWindow(FImpl->Window);
}

HWND TForm::Handle() const { return FImpl->Window; }

void TForm::SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  MoveWindow(FImpl->Window, Left, Top, Width, Height, TRUE);
}

void TForm::SetCaption(const std::string& Caption) {
  SetWindowTextA(FImpl->Window, Caption.c_str());
}

void TForm::Close() {
  FImpl->Closed = true;
  if (ApplicationForms().MainForm == this) {
    // GetMessage returns at the quit message; the window stays for the destroy event.
    PostQuitMessage(0);
  } else {
    ShowWindow(FImpl->Window, SW_HIDE);
  }
}

void TForm::SetIcon(std::span<const uint32_t> Pixels, int32_t Width, int32_t Height) {
  // The program's own icon, drawn for every size the system shows, is the one Explorer
  // shows too; the window keeps it.
  if (HasProgramIcon()) return;
  if (Width <= 0 || Height <= 0 ||
      Pixels.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height))
    return;
  // A 32-bit colour plane carries the alpha; the AND mask is then ignored but still
  // required, all zero (one bit per pixel, rows padded to 16 bits).
  const size_t MaskRowBytes = ((static_cast<size_t>(Width) + 15) / 16) * 2;
  const std::vector<BYTE> Mask(MaskRowBytes * static_cast<size_t>(Height), 0);
  HICON Icon = CreateIcon(nullptr, Width, Height, 1, 32, Mask.data(),
                          reinterpret_cast<const BYTE*>(Pixels.data()));
  if (Icon == nullptr) return;
  // Both sizes get the same picture; the previous icon is freed once the window has let go.
  SendMessageW(FImpl->Window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon));
  SendMessageW(FImpl->Window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icon));
  FImpl->Icon.reset(Icon);
}
