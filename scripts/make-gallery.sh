#!/usr/bin/env bash
# Remakes docs/gallery/: every screen at 1280x720 (docs/gallery.txt), the same in a portrait
# window (portrait/, 720x1280) and an ultrawide one (ultrawide/, 2560x1080), and the main menu and
# settings page in each language (languages/). Needs build/release; takes several minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/ridgehaul
[ -x "$game" ] || { echo "make-gallery: build the release first (scripts/build.sh)" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {  # run WINDOW SCRIPT
    local data
    data=$(mktemp -d "$scratch/data.XXXX")
    "$game" --fallback-services --data-dir "$data" --window "$1" --script "$2" >/dev/null
}

mkdir -p docs/gallery/portrait docs/gallery/ultrawide docs/gallery/languages
run 1280x720 docs/gallery.txt
for set in portrait:720x1280 ultrawide:2560x1080; do
    sed "s#docs/gallery/#docs/gallery/${set%%:*}/#" docs/gallery.txt > "$scratch/${set%%:*}.txt"
    run "${set#*:}" "$scratch/${set%%:*}.txt"
done
for lang in English Spanish French German Russian; do
    sed "s/LANG/$lang/g" docs/gallery_languages.txt > "$scratch/$lang.txt"
    run 1280x720 "$scratch/$lang.txt"
done
echo "make-gallery: docs/gallery remade"
