// The one error the image layer raises: a file present but not readable as an image.
#pragma once

#include <stdexcept>
#include <string>

class TImageError : public std::runtime_error {
public:
  // The message reads "<file>: <reason>", so a caller can show it as it stands.
  TImageError(const std::string& FileName, const std::string& Reason)
      : std::runtime_error(FileName + ": " + Reason) {}
};
