// The error of a bad command line (the game's or a tool's): one sentence naming the problem.
#pragma once

#include <stdexcept>
#include <string>

class TUsageError : public std::runtime_error {
public:
  explicit TUsageError(const std::string& Message) : std::runtime_error(Message) {}
};
