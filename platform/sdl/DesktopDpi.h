// The DPI an X11 desktop asks windows to be drawn at, read where desktops publish it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// GDK_SCALE's whole number as a DPI (2 is 192); nothing unless it is a whole number from 1.
std::optional<uint32_t> DpiOfGdkScale(const char* Value);
// Xft.dpi in the text of an X resource database (the root window's RESOURCE_MANAGER), by
// Xlib's own matching, so "Xft*dpi" and "*dpi" count too; nothing when absent or not a
// positive number.
std::optional<uint32_t> DpiOfXResources(const char* Resources);
// XSETTINGS Xft/DPI, which is in 1024ths of a DPI; nothing when absent or not positive.
std::optional<uint32_t> DpiOfXSettings(std::span<const uint8_t> Settings);

// The desktop's DPI on the X display Name (as XOpenDisplay takes it): GDK_SCALE from the
// environment, which a player sets to override the desktop, else the settings daemon's
// XSETTINGS Xft/DPI, else Xft.dpi in the resource database; 96 when none says.
uint32_t ReadX11DesktopDpi(const std::string& Name);
