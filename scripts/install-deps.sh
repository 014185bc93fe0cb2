# Sourced by play.sh and test.sh: installs whatever of the build and test tools is missing
# on a Debian 12 machine. As root it runs apt-get; otherwise it prints the line to run.
# What building the game needs, and no more: play.sh installs only these.
MAZE_PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libxext-dev libwayland-dev libjpeg62-turbo-dev
)
# The test and benchmark libraries, for the full build of test.sh.
MAZE_DEV_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev)
MAZE_PACKAGES=("${MAZE_PLAY_PACKAGES[@]}" "${MAZE_DEV_PACKAGES[@]}")
# git: the new-machine script's stand-in test clones a checkout; x11-xserver-utils: xrdb, to
# give the high-DPI check's desktop its Xft.dpi; evilwm, a window manager to grant full screen;
# python3-pytest, the system checks' driver (tests/system/).
MAZE_TEST_PACKAGES=(xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils imagemagick time git
  evilwm python3-pytest)
# The Wayland checks, with no X server: two headless compositors (sway, which has a seat, and
# weston, which has none), grim's screenshots, wtype's keys, jq to read sway's window tree,
# and the EGL and GL stack SDL's Wayland window surface is drawn through.
MAZE_WAYLAND_TEST_PACKAGES=(sway weston grim wtype jq libegl1 libgles2 libgl1-mesa-dri)
# Building is apart from testing: a script that only builds (build-windows.sh, build-web.sh,
# release.sh) installs the toolchains, never the programs that the checks run.
# The Windows cross-build (scripts/build-windows.sh): mingw-w64, nasm for libjpeg-turbo's SIMD,
# dpkg-dev for apt-get source, zip.
MAZE_WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64 nasm dpkg-dev zip)
# Its checks: Wine to run what it builds, icoutils to read the program's icon and version back.
MAZE_WINDOWS_TEST_PACKAGES=(unzip wine wine64 icoutils)
# The browser build (scripts/build-web.sh): Emscripten and node, dpkg-dev for libjpeg-turbo's
# source package, GoogleTest's sources for the suites under node, zip for the static hosts' zip.
MAZE_WEB_BUILD_PACKAGES=(cmake make emscripten nodejs dpkg-dev libgtest-dev zip)
# Its checks: headless Chromium driven by Selenium, and Firefox ESR driven by puppeteer-core
# from npm (over TLS, hence ca-certificates). npm itself is the one package outside these
# lists: the web stage installs it only where /usr/bin/npm is missing, since a nodejs that is
# not Debian's own brings its own npm and conflicts with Debian's.
MAZE_WEB_TEST_PACKAGES=(ca-certificates chromium chromium-driver python3-selenium firefox-esr unzip)
# The sanitizer and fuzzing stages: clang with its sanitizer and libFuzzer runtimes, and the
# symbolizer that puts file and line into their reports.
MAZE_CLANG_PACKAGES=(clang libclang-rt-14-dev llvm)

# The packaging checks: the desktop entry and metainfo validators, lintian, dpkg-shlibdeps for
# the package's Depends, and a window manager to grant full screen.
MAZE_PACKAGE_PACKAGES=(desktop-file-utils appstream lintian dpkg-dev evilwm)

# scripts/release.sh (git for the commit and the source tarball, zip, dpkg-shlibdeps for the
# package, gnupg for --sign), and what its checks read the files with: diffoscope to say what
# differs between two builds, evilwm for the unpacked package's game.
MAZE_RELEASE_PACKAGES=(git zip dpkg-dev gnupg)
MAZE_RELEASE_TEST_PACKAGES=(unzip lintian diffoscope-minimal evilwm)

# The arm64 cross-build (scripts/build-arm64.sh): the aarch64 GCC, the arm64 builds of the
# libraries beside the amd64 ones (multiarch), and qemu to run what it builds.
MAZE_ARM64_PACKAGES=(
  crossbuild-essential-arm64 qemu-user-static
  libsdl2-dev:arm64 libjpeg62-turbo-dev:arm64 libx11-dev:arm64 libxext-dev:arm64 libwayland-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64
)

# What each test stage calls, in one place: tests/stages/STAGE.sh installs exactly this.
maze_stage_packages() {
  case "$1" in
    native) echo "${MAZE_PACKAGES[*]} ${MAZE_TEST_PACKAGES[*]} ${MAZE_WAYLAND_TEST_PACKAGES[*]}" ;;
    package) echo "${MAZE_PACKAGES[*]} ${MAZE_TEST_PACKAGES[*]} ${MAZE_PACKAGE_PACKAGES[*]}" ;;
    sanitize) echo "${MAZE_PACKAGES[*]} ${MAZE_TEST_PACKAGES[*]} ${MAZE_CLANG_PACKAGES[*]}" ;;
    fuzz) echo "${MAZE_PACKAGES[*]} ${MAZE_CLANG_PACKAGES[*]} python3-pytest" ;;
    windows) echo "${MAZE_PACKAGES[*]} ${MAZE_TEST_PACKAGES[*]} ${MAZE_WINDOWS_BUILD_PACKAGES[*]} ${MAZE_WINDOWS_TEST_PACKAGES[*]}" ;;
    web) echo "${MAZE_PACKAGES[*]} ${MAZE_TEST_PACKAGES[*]} ${MAZE_WEB_BUILD_PACKAGES[*]} ${MAZE_WEB_TEST_PACKAGES[*]}" ;;
    # The release is tested as it ships: the frames come from the native build, the zips run
    # under Wine and in the browsers.
    release) echo "$(maze_release_build_packages) ${MAZE_PACKAGES[*]} ${MAZE_TEST_PACKAGES[*]} ${MAZE_RELEASE_TEST_PACKAGES[*]} ${MAZE_WINDOWS_TEST_PACKAGES[*]} ${MAZE_WEB_TEST_PACKAGES[*]}" ;;
    arm64) echo "${MAZE_PACKAGES[*]} ${MAZE_TEST_PACKAGES[*]} ${MAZE_ARM64_PACKAGES[*]} lintian dpkg-dev git" ;;
    *) echo "install: no package list for the stage '$1'" >&2; return 2 ;;
  esac
}

# What scripts/release.sh builds with: every platform's toolchain, no test programs.
maze_release_build_packages() {
  echo "${MAZE_PLAY_PACKAGES[*]} ${MAZE_RELEASE_PACKAGES[*]} ${MAZE_ARM64_PACKAGES[*]} ${MAZE_WINDOWS_BUILD_PACKAGES[*]} ${MAZE_WEB_BUILD_PACKAGES[*]}"
}

# Installs what the test stage STAGE calls.
maze_install_stage() {
  local packages
  packages=$(maze_stage_packages "$1") || return
  # The lists are package names: splitting on blanks is what is meant.
  # shellcheck disable=SC2086
  maze_install_packages $packages
}

# Installs what the named test stages call, all in one apt-get run: ./test.sh does this before
# its first stage, so that no stage's install changes the toolchain under a build an earlier
# stage made. (The arm64 stage's multiarch keeps each package that both architectures install
# at one version, so it may upgrade libc6, its headers and linux-libc-dev; dpkg gives the new
# headers their package's old times, and make would not rebuild what they changed.)
maze_install_stages() {
  local stage list packages=()
  for stage in "$@"; do
    list=$(maze_stage_packages "$stage") || return
    # The lists are package names: splitting on blanks is what is meant.
    # shellcheck disable=SC2206
    packages+=($list)
    # The one package outside the lists, installed as the web and release stages install it.
    case "$stage" in web | release) [ -x /usr/bin/npm ] || packages+=(npm) ;; esac
  done
  # shellcheck disable=SC2046
  maze_install_packages $(printf '%s\n' "${packages[@]}" | sort -u)
}

# Installs whichever of the named packages is missing. Whatever fails prints one line that says
# what, and returns non-zero: a newcomer must never see the script end in silence.
maze_install_packages() {
  local missing=() pkg installed status
  # One dpkg-query for all of them: a second start of play.sh should not wait on this. It exits
  # 1 when any name was never known to dpkg, as on a new machine, while still listing the ones
  # it knows; so its status says nothing and only its output counts.
  # A name may carry an architecture (libsdl2-dev:arm64): each installed package counts
  # under both its bare and its qualified name.
  installed=" $({ dpkg-query -W -f='${Package} ${Architecture} ${Status}\n' "$@" 2>/dev/null || true; } |
    awk '$3 == "install" && $4 == "ok" && $5 == "installed" {printf "%s %s:%s ", $1, $1, $2}')"
  for pkg in "$@"; do
    case "$installed" in
      *" $pkg "*) ;;
      *) missing+=("$pkg") ;;
    esac
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # A new machine may still be running its own first apt job: wait for the lock, not fail.
  local apt=(apt-get -o DPkg::Lock::Timeout=600)
  # A package of another architecture needs that architecture known to dpkg before apt-get
  # update fetches its lists.
  local arch
  for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\([a-z0-9]*\)$/\1/p' | sort -u); do
    [ "$arch" = "$(dpkg --print-architecture)" ] && continue
    dpkg --print-foreign-architectures | grep -qx "$arch" && continue
    dpkg --add-architecture "$arch" && status=0 || status=$?
    if [ "$status" -ne 0 ]; then
      echo "install: dpkg --add-architecture $arch failed with status $status" >&2
      return "$status"
    fi
  done
  "${apt[@]}" update -qq && status=0 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "install: apt-get update failed with status $status (needed for: ${missing[*]})" >&2
    return "$status"
  fi
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" && status=0 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "install: apt-get install failed with status $status for: ${missing[*]}" >&2
    return "$status"
  fi
}

maze_build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build build -j"$(nproc)"
}

# The game alone, into build-play/: no tests, no benchmarks. CMake is configured once; later
# builds re-run it only when a CMakeLists.txt changed. Ninja finds nothing to do in a few
# tens of milliseconds where make takes over a second, which keeps a second start quick.
maze_build_play() {
  if [ ! -f build-play/CMakeCache.txt ]; then
    cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DMAZE_BUILD_TESTS=OFF -DMAZE_BUILD_BENCH=OFF
  fi
  cmake --build build-play --target maze -j"$(nproc)"
}
