#!/usr/bin/env bash
# Installs every Debian package the build, the content generators and the tests need.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config make
  libsdl2-dev libsdl2-ttf-dev libfribidi-dev libharfbuzz-dev libharfbuzz-bin
  libsqlite3-dev libcurl4-openssl-dev libpng-dev libzip-dev libcairo2-dev
  libcpp-httplib-dev nlohmann-json3-dev libssl-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-extra fonts-noto-ui-core fonts-noto-cjk fonts-mplus fonts-dejavu-core
  libfreetype-dev nodejs
  xvfb xauth
  # the profile camera: capture, conversion to RGBA and the test picture through GStreamer
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # the package builder (tools/packagebuild): reading JPEG photos
  libjpeg-dev
  # HTTPS tests: a certificate authority of their own made with the openssl command
  openssl
  # download tests and the download benchmark: a plain static file server and the curl command
  python3
  curl
  # Thai line breaks at dictionary word boundaries
  libthai-dev
  # make test-sanitized: a linker fast enough for its many sanitized test programs on two cores
  lld
)
# make fuzz: the libFuzzer targets are built with clang and its runtime (only when asked for)
if [ "${1:-}" = "--fuzz" ]; then PACKAGES+=(clang libclang-rt-14-dev); fi

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package lock (two builds at once): wait for it instead of failing.
APT_WAIT=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${APT_WAIT[@]}" update
$SUDO apt-get "${APT_WAIT[@]}" install -y --no-install-recommends "${missing[@]}"
