# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (GCC, win32 thread model).
# MAZE_WINDOWS_DEPS names the prefix holding the Windows builds of our libraries (libjpeg).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MAZE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MAZE_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${MAZE_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${MAZE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MAZE_MINGW_TRIPLE})
if(DEFINED ENV{MAZE_WINDOWS_DEPS})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{MAZE_WINDOWS_DEPS})
endif()
if(MAZE_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${MAZE_WINDOWS_DEPS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MAZE_WINDOWS_DEPS)
# Build tools come from the host; headers and libraries only from the Windows side.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Lets CMake and ctest run what they cross-build.
find_program(MAZE_WINE NAMES wine wine64)
if(MAZE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MAZE_WINE})
endif()
