# Cross-compiling for 64-bit ARM Linux (Raspberry Pi OS, Debian arm64) with Debian's
# crossbuild-essential-arm64 and the arm64 libraries installed beside the amd64 ones
# (multiarch: libsdl2-dev:arm64 and the like).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(MAZE_ARM64_TRIPLE aarch64-linux-gnu)
set(CMAKE_LIBRARY_ARCHITECTURE ${MAZE_ARM64_TRIPLE})
set(CMAKE_C_COMPILER ${MAZE_ARM64_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${MAZE_ARM64_TRIPLE}-g++)

# Multiarch libraries live under /usr/lib/aarch64-linux-gnu and share /usr/include with the
# host's; the cross C library is under /usr/aarch64-linux-gnu. Build tools come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MAZE_ARM64_TRIPLE} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config (SDL2's and X11's .pc files) must read the arm64 ones only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${MAZE_ARM64_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# No binfmt_misc is assumed: CMake, GoogleTest's test discovery and ctest start what they
# cross-build through qemu explicitly, with the arm64 loader and libraries from /.
find_program(MAZE_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(MAZE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MAZE_QEMU_AARCH64} -L /)
endif()
