// The application, form and timer the shell is built on: one window whose message loop
// raises show, key-up and destroy events and runs a message-driven timer. Implemented over
// SDL2 in platform/sdl/, over Win32 in platform/win32/ and over the browser in platform/web/.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/Win32Api.h"

class TObject {
public:
  virtual ~TObject() = default;
};

using TShiftState = uint32_t;  // held modifier keys, one bit each
constexpr TShiftState ShiftStateShift = 1u << 0;
constexpr TShiftState ShiftStateAlt = 1u << 1;
constexpr TShiftState ShiftStateCtrl = 1u << 2;
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

// A top-level window with a caption and a sizeable frame. Its window exists from
// construction on (hidden until the message loop shows it), so Handle is valid at once.
class TForm : public TObject {
public:
  TForm();
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  HWND Handle() const;
  // Stored properties, applied by a derived form's constructor before the first show:
  // the outer frame's position and size, and the caption.
  void SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
  void SetCaption(const std::string& Caption);
  // The window's icon: Width x Height pixels, 0xAARRGGBB, top row first. Empty pixels, or a
  // platform that cannot take them, leave the default icon; a program that carries its own
  // icon (the Windows game) keeps that one.
  void SetIcon(std::span<const uint32_t> Pixels, int32_t Width, int32_t Height);
  // Closes the form; closing the main form ends the message loop. The close box takes
  // the same road.
  void Close();

  TNotifyEvent OnShow;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnDestroy;

  struct TImpl;
  TImpl& Impl() const { return *FImpl; }

private:
  std::unique_ptr<TImpl> FImpl;
};

// A message-driven timer owned by a form: ticks run from the message loop, never overlap
// an event handler, and are neither queued nor caught up.
class TTimer : public TObject {
public:
  explicit TTimer(TForm* Owner);
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  uint32_t Interval = 1000;  // milliseconds
  bool Enabled = true;
  TNotifyEvent OnTimer;

private:
  TForm* FOwner;
};

class TApplication {
public:
  // Connects to the display. False, with the reason in Error, when there is none.
  bool Initialize(std::string& Error);
  // The first form created becomes the main form; the application owns every form and
  // destroys them (raising OnDestroy) when Run returns.
  template <class TFormClass>
  void CreateForm(TFormClass*& Reference) {
    auto Form = std::make_unique<TFormClass>();
    Reference = Form.get();
    AdoptForm(std::move(Form));
  }
  // Shows the main form (raising OnShow), then dispatches messages and timer ticks until
  // the main form has closed; then destroys the forms.
  void Run();
  // Ends Run once the current event handler returns, as closing the main form does.
  void Terminate();
  // The folder holding the program's executable, ending in a separator; empty when the
  // platform cannot tell. An installed program finds its data from here.
  std::string ProgramFolder() const;
  // Raised once the message loop has ended and the forms are destroyed: just before Run
  // returns where Run blocks. In the browser, which owns the loop, Run returns as soon as
  // the loop is set up, and this is raised later, when the main form has closed.
  std::function<void()> OnEnded;

private:
  void AdoptForm(std::unique_ptr<TForm> Form);
};

extern TApplication Application;
