// Plays a desktop's settings on the test's X server: a settings daemon owning XSETTINGS, and
// xrdb's RESOURCE_MANAGER. Apart from the tests because Xlib's macros clash with GoogleTest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A connection held open for as long as it lives: an Xvfb resets when its last client leaves,
// and a reset drops the root window's properties, so settings played by one client would be
// gone before the next one reads them.
class TServerHold {
public:
  TServerHold();
  ~TServerHold();
  TServerHold(const TServerHold&) = delete;
  TServerHold& operator=(const TServerHold&) = delete;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// Owns the XSETTINGS selection of screen 0 with the list given, as a settings daemon does,
// until it goes.
class TSettingsDaemon {
public:
  explicit TSettingsDaemon(const std::vector<uint8_t>& Settings);
  ~TSettingsDaemon();
  TSettingsDaemon(const TSettingsDaemon&) = delete;
  TSettingsDaemon& operator=(const TSettingsDaemon&) = delete;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// Replaces the root window's RESOURCE_MANAGER with Text, as xrdb does, and puts the old one
// back when it goes.
class TResourceDatabase {
public:
  explicit TResourceDatabase(const std::string& Text);
  ~TResourceDatabase();
  TResourceDatabase(const TResourceDatabase&) = delete;
  TResourceDatabase& operator=(const TResourceDatabase&) = delete;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
