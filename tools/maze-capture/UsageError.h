// The error of a bad maze-capture command line: one sentence naming the problem.
#pragma once

#include <stdexcept>
#include <string>

class TUsageError : public std::runtime_error {
public:
  explicit TUsageError(const std::string& Message) : std::runtime_error(Message) {}
};
