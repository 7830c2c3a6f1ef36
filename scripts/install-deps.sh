#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Idempotent: prints nothing and changes nothing when every package is present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev libjpeg-dev
  libbullet-dev libpugixml-dev libcurl4-openssl-dev libsqlite3-dev
  libcpp-httplib-dev libssl-dev libepoxy-dev libglm-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev clang-format nlohmann-json3-dev util-linux
  clang libclang-rt-14-dev
  xvfb xauth mesa-utils libgl1-mesa-dri libegl1 libegl-mesa0
  desktop-file-utils appstream x11-utils file groff-base dpkg-dev
  libwebkit2gtk-4.1-dev
  lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
