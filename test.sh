#!/usr/bin/env bash
# Installs what glyphdesk needs, builds it and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
install_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build -j"$(nproc)"
cd build
xvfb-run -a ctest --output-on-failure -j"$(nproc)"
