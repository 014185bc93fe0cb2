# Sourced by the cross builds: Debian's libjpeg-turbo source package built static for another
# target, with the headers and libjpeg.a in PREFIX/include and PREFIX/lib. Needs dpkg-dev (apt-get
# source) and the target's compilers.

# maze_build_libjpeg WORK PREFIX [CMAKE-CONFIGURE-COMMAND...] -- [CMAKE-ARGS...]: fetches the
# source under WORK (once), configures it with the command given ("cmake" when none, such as
# "emcmake cmake") and ARGS, builds only the static library and puts it under PREFIX. Does
# nothing when PREFIX already holds it. Logs stay in WORK; a failure shows the log's end.
maze_build_libjpeg() {
  local work=$1 prefix=$2 configure=() source_dir jobs=${MAZE_JOBS:-$(nproc)}
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  [ ${#configure[@]} -gt 0 ] || configure=(cmake)
  [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ] && return 0
  mkdir -p "$work"
  source_dir=$("$(dirname "${BASH_SOURCE[0]}")/../fetch-debian-source.sh" libjpeg-turbo "$work") ||
    return 1
  # Only the library: the command-line tools would double the build time.
  "${configure[@]}" -S "$source_dir" -B "$work/jpeg-build" -DCMAKE_BUILD_TYPE=Release \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF "$@" >"$work/jpeg-configure.log" 2>&1 ||
    { tail -n 40 "$work/jpeg-configure.log" >&2; echo "libjpeg: configuring libjpeg-turbo failed (log: $work/jpeg-configure.log)" >&2; return 1; }
  cmake --build "$work/jpeg-build" --target jpeg-static -j"$jobs" >"$work/jpeg-build.log" 2>&1 ||
    { tail -n 40 "$work/jpeg-build.log" >&2; echo "libjpeg: building libjpeg-turbo failed (log: $work/jpeg-build.log)" >&2; return 1; }
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$source_dir"/{jpeglib.h,jmorecfg.h,jerror.h} "$work/jpeg-build/jconfig.h" "$prefix/include/"
  cp "$work/jpeg-build/libjpeg.a" "$prefix/lib/libjpeg.a"
}
