# Shared by run.sh and test.sh: install missing Debian packages and build.

VELTRIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Packages the programs need to build: the studio window is Qt 6 Widgets, its 3D view Qt's
# OpenGL classes; PNG files are written by libpng.
VELTRIN_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libqt6opengl6-dev libpng-dev)
# Packages the tests and benchmarks need: GoogleTest and Google Benchmark, and the programs the
# tests hand the exports to: POV-Ray renders a scene, admesh reads the STL files, ImageMagick
# opens the pictures, assimp opens the meshes, and Node.js runs the Khronos glTF validator.
# The desktop test runs the studio on Xvfb under openbox and drives it with xdotool (xprop, of
# x11-utils, tells when the window manager is up). Sweeps run through GNU parallel (rsync
# carries files on its remote path), and their page is opened in headless Chromium.
VELTRIN_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev povray admesh imagemagick assimp-utils
                       xvfb openbox xdotool x11-utils libgl1-mesa-dri parallel rsync chromium)

# The Khronos glTF validator (an npm package, pinned by tools/gltf-validator/package-lock.json).
# Node.js and npm come from Debian when the machine has none.
ensure_gltf_validator() {
  local dir="$VELTRIN_ROOT/tools/gltf-validator"
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    ensure_packages nodejs npm
  fi
  if [ ! -f "$dir/node_modules/gltf-validator/package.json" ]; then
    echo "Installing the glTF validator (npm ci)"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree DIR [cmake options...]: configures and builds everything.
build_tree() {
  local dir="$1"
  shift
  cmake -S "$VELTRIN_ROOT" -B "$VELTRIN_ROOT/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$VELTRIN_ROOT/$dir"
}

# build_programs DIR TARGET...: builds only the named programs, configuring the folder (without
# tests and benchmarks) the first time. Says nothing when there is nothing to do; build output
# goes to stderr so that a program's own output stays clean.
build_programs() {
  local dir="$VELTRIN_ROOT/$1"
  shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    echo "Building Veltrin (the first build takes a few minutes)..." >&2
    cmake -S "$VELTRIN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELTRIN_TESTS=OFF -DVELTRIN_BENCH=OFF >/dev/null
  fi
  local target
  local args=()
  for target in "$@"; do args+=(--target "$target"); done
  cmake --build "$dir" "${args[@]}" 2>&1 |
    { grep -v -E '^ninja: no work to do\.$|Re-checking globbed directories' >&2 || true; }
  return "${PIPESTATUS[0]}"
}
