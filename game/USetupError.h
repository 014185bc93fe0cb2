// The one error the controller's set-up raises: the game cannot start, and why.
#pragma once

#include <stdexcept>
#include <string>

// The message is one sentence naming what failed and the reason, ready to print.
class TSetupError : public std::runtime_error {
public:
  explicit TSetupError(const std::string& Message) : std::runtime_error(Message) {}
};
