// Game controllers through SDL's GameController API, read for the controller rule.
#include "platform/sdl/SdlGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/input/ControllerRule.h"

namespace {

// Keeps a list of the open controllers and turns it into readings on request. OpenGamepads fills
// the list, HandleGamepadEvent adds and drops entries as devices come and go, and
// ReadSdlControllers reads the buttons and stick of those in it. An entry owns its SDL handle, so
// removing the entry closes the controller.
struct TControllerCloser {
  void operator()(SDL_GameController* Controller) const { SDL_GameControllerClose(Controller); }
};
using TControllerPtr = std::unique_ptr<SDL_GameController, TControllerCloser>;

struct TOpenController {
  SDL_JoystickID Id;
  TControllerPtr Controller;
};

std::vector<TOpenController> Controllers;
// True from a successful OpenGamepads until CloseGamepads, so each subsystem start is matched by
// one quit.
bool SubsystemUp = false;

// The controller as the rule every platform shares reads it.
TControllerState StateOf(SDL_GameController* Controller) {
  const auto Pressed = [Controller](SDL_GameControllerButton Button) {
    return SDL_GameControllerGetButton(Controller, Button) != 0;
  };
  TControllerState State;
  State.Up = Pressed(SDL_CONTROLLER_BUTTON_DPAD_UP);
  State.Down = Pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  State.Left = Pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  State.Right = Pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  // Raw SDL axis values, -32768 to 32767, with down positive on Y; no dead zone is applied here.
  State.StickX = SDL_GameControllerGetAxis(Controller, SDL_CONTROLLER_AXIS_LEFTX);
  State.StickY = SDL_GameControllerGetAxis(Controller, SDL_CONTROLLER_AXIS_LEFTY);
  return State;
}

void OpenController(int DeviceIndex) {
  if (!SDL_IsGameController(DeviceIndex)) return;
  // A device index shifts as devices come and go; the instance id stays with the connection, so
  // entries are keyed by it.
  const SDL_JoystickID Id = SDL_JoystickGetDeviceInstanceID(DeviceIndex);
  // SDL also announces the controllers present at start-up, which are open already.
  const bool Known = std::any_of(Controllers.begin(), Controllers.end(),
                                 [Id](const TOpenController& Open) { return Open.Id == Id; });
  if (Known) return;
  TControllerPtr Controller(SDL_GameControllerOpen(DeviceIndex));
  if (Controller) Controllers.push_back({Id, std::move(Controller)});
}

void CloseController(SDL_JoystickID Id) {
  std::erase_if(Controllers, [Id](const TOpenController& Open) { return Open.Id == Id; });
}

}  // namespace

void OpenGamepads() {
  if (SubsystemUp) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  SubsystemUp = true;
  for (int Index = 0; Index < SDL_NumJoysticks(); ++Index) OpenController(Index);
}

void CloseGamepads() {
  // The handles must be closed while the subsystem is still up.
  Controllers.clear();
  if (!SubsystemUp) return;
  SubsystemUp = false;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void HandleGamepadEvent(const SDL_Event& Event) {
  if (!SubsystemUp) return;
  // SDL puts a device index in which for an added controller but an instance id for a removed one.
  if (Event.type == SDL_CONTROLLERDEVICEADDED) OpenController(Event.cdevice.which);
  if (Event.type == SDL_CONTROLLERDEVICEREMOVED) CloseController(Event.cdevice.which);
}

// Stops filling when Readings is full: three open controllers and room for two give 2. Elements
// past the returned count are left untouched.
size_t ReadSdlControllers(std::span<TControllerState> Readings) {
  size_t Count = 0;
  for (const TOpenController& Open : Controllers)
    if (Count < Readings.size()) Readings[Count++] = StateOf(Open.Controller.get());
  return Count;
}
