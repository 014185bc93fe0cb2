// Game controllers through SDL's GameController API, read as the four arrow keys.
#include "platform/sdl/SdlGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/StickDeadZone.h"
#include "platform/Win32Api.h"

namespace {

struct TControllerCloser {
  void operator()(SDL_GameController* Controller) const { SDL_GameControllerClose(Controller); }
};
using TControllerPtr = std::unique_ptr<SDL_GameController, TControllerCloser>;

struct TOpenController {
  SDL_JoystickID Id;
  TControllerPtr Controller;
};

std::vector<TOpenController> Controllers;
bool SubsystemUp = false;

struct TArrow {
  int32_t VirtualKey;
  SDL_GameControllerButton Button;
  SDL_GameControllerAxis Axis;
  int32_t Sign;
};

constexpr TArrow Arrows[] = {
    {VK_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_LEFTX, -1},
    {VK_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_LEFTX, 1},
    {VK_UP, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_LEFTY, -1},
    {VK_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_LEFTY, 1},
};

void OpenController(int DeviceIndex) {
  if (!SDL_IsGameController(DeviceIndex)) return;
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
  Controllers.clear();
  if (!SubsystemUp) return;
  SubsystemUp = false;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void HandleGamepadEvent(const SDL_Event& Event) {
  if (!SubsystemUp) return;
  if (Event.type == SDL_CONTROLLERDEVICEADDED) OpenController(Event.cdevice.which);
  if (Event.type == SDL_CONTROLLERDEVICEREMOVED) CloseController(Event.cdevice.which);
}

bool IsGamepadArrowDown(int32_t VirtualKey) {
  const auto Arrow = std::find_if(std::begin(Arrows), std::end(Arrows),
                                  [VirtualKey](const TArrow& A) { return A.VirtualKey == VirtualKey; });
  if (Arrow == std::end(Arrows)) return false;
  for (const TOpenController& Open : Controllers) {
    SDL_GameController* Controller = Open.Controller.get();
    if (SDL_GameControllerGetButton(Controller, Arrow->Button) != 0) return true;
    if (IsStickPushed(SDL_GameControllerGetAxis(Controller, Arrow->Axis), Arrow->Sign))
      return true;
  }
  return false;
}
