#!/usr/bin/env bash
# Builds the release flavour and makes the packages in build/package: the Debian package(s)
# ridgehaul_<version>_<arch>.deb (and ridgehaul-webview_... when the web view child is built),
# laid out as Debian lays out games (/usr/games/ridgehaul, /usr/share/games/ridgehaul, the fonts
# of fonts-dejavu-core) and checked with lintian, and ridgehaul-<version>-linux-<arch>.tar.gz, an
# install tree that runs wherever it is unpacked.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
rm -rf build/package
cpack --config build/release/CPackConfig.cmake -G "DEB;TGZ" -B build/package
rm -rf build/package/_CPack_Packages
# Errors and warnings fail; informational tags are shown.
lintian --display-info --fail-on error,warning build/package/*.deb
ls -1 build/package
