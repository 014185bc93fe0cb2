// The XSETTINGS protocol's settings list, as a settings daemon publishes it on the
// _XSETTINGS_SETTINGS property of its selection owner: read from untrusted bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The integer setting Name (for example "Xft/DPI") in Bytes; nothing when the list does not
// hold it as an integer or is cut short or malformed anywhere before it.
std::optional<int32_t> FindXSettingsInteger(std::span<const uint8_t> Bytes,
                                            std::string_view Name);
