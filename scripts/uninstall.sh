#!/usr/bin/env bash
# Removes what `cmake --install build/release --prefix PREFIX` put there (PREFIX defaults to
# /usr/local, as for the install). Saves in the XDG data folder are left alone. The Debian
# package is removed with apt (`apt-get remove ridgehaul ridgehaul-webview`).
set -euo pipefail
prefix="${1:-/usr/local}"
id=com.brindle.ridgehaul
shopt -s nullglob
for path in "$prefix/bin/ridgehaul" "$prefix/share/ridgehaul" "$prefix/libexec/ridgehaul" \
  "$prefix/share/doc/ridgehaul" \
  "$prefix/share/applications/$id.desktop" "$prefix/share/metainfo/$id.metainfo.xml" \
  "$prefix/share/man/man6/ridgehaul.6" "$prefix"/share/icons/hicolor/*/apps/"$id".{png,svg}; do
  if [ -e "$path" ]; then
    rm -rf "$path"
    echo "removed $path"
  fi
done
