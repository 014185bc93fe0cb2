# Sourced by play.sh and test.sh: installs whatever of the build and test tools is missing
# on a Debian 12 machine. As root it runs apt-get; otherwise it prints the line to run.
MAZE_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
MAZE_TEST_PACKAGES=(xvfb xauth xdotool x11-utils x11-apps imagemagick time)
# The sanitizer and fuzzing stages: clang with its sanitizer and libFuzzer runtimes, and the
# symbolizer that puts file and line into their reports.
MAZE_CLANG_PACKAGES=(clang libclang-rt-14-dev llvm)

maze_install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

maze_build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build build -j"$(nproc)"
}
