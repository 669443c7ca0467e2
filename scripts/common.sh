# Shared by run.sh and test.sh: install missing Debian packages and build.

VELTRIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Packages the build needs.
VELTRIN_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev)
# Programs the tests hand the exports to: POV-Ray renders a scene, admesh reads the STL files,
# ImageMagick opens the pictures.
VELTRIN_TEST_PACKAGES=(povray admesh imagemagick)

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

# build_tree DIR [cmake options...]
build_tree() {
  local dir="$1"
  shift
  cmake -S "$VELTRIN_ROOT" -B "$VELTRIN_ROOT/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$VELTRIN_ROOT/$dir"
}
