#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the game need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
    # build and tests
    cmake ninja-build g++ ccache make pkg-config python3-pil
    libgtest-dev libgmock-dev libbenchmark-dev
    # platform, graphics and the headless renderer the tests draw on
    libsdl2-dev libsdl2-gfx-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
    # scripting, images, geometry, physics, compression, network
    libluajit-5.1-dev libstb-dev libpolyclipping-dev libtess2-tulip-5.4 libbox2d-dev
    liblz4-dev zlib1g-dev libcurl4-openssl-dev fonts-dejavu-core
    # the real tools the tests hold our readers and writers of standard formats against
    ffmpeg giflib-tools imagemagick libxml2-utils sox openssl libssl-dev pngcheck
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
