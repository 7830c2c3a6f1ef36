#!/usr/bin/env bash
# Installs the release build into a temporary prefix and checks it as a player's machine would
# see it: the installed game plays a console script from outside the source tree on its own
# content, the manual page lists what --help lists, the desktop entry and the AppStream metadata
# validate, the window's class is the entry's StartupWMClass (under Xvfb), and the packages
# build: lintian finds no error or warning in the .deb files, which resolve with apt, the .tar.gz
# runs wherever it is unpacked, and scripts/uninstall.sh removes everything the install wrote.
# As root the .deb files are installed too: the game in /usr/games plays the same session on its
# own content, its window sets text in the system's fonts, and `apt-get remove` leaves nothing
# behind. Set RH_SKIP_DEB_INSTALL=1 to leave the machine's packages alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
build="$source_dir/build/release"
[ -f "$build/CMakeCache.txt" ] || bash scripts/build.sh release
cmake --build "$build" --parallel "${RH_JOBS:-$(nproc)}" >/dev/null

work="$(mktemp -d)"
installed_packages=()
cleanup() {
  if [ ${#installed_packages[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 \
      "${installed_packages[@]}" >/dev/null 2>&1 ||
      echo "check-install: could not remove ${installed_packages[*]}" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
step() { echo "check-install: $*"; }
fail() { echo "check-install: FAILED: $*" >&2; exit 1; }
# Runs a command quietly; its output is shown only when it fails.
quiet() {
  "$@" >"$work/quiet.log" 2>&1 || { cat "$work/quiet.log" >&2; fail "$*"; }
}

# Marks a tree's settings so a dump shows that the game read this tree and not the source one.
mark_tree() {
  sed -i 's|<settings\b[^>]*>|&<install tree="installed"/>|' "$1/settings.xml"
}
# Runs a game executable headless on a console script from the work folder, with any further
# options after the script; prints its output.
play() {
  local exe="$1" script="$2" data status=0
  shift 2
  data="$(mktemp -d "$work/data.XXXX")"
  (cd "$work" && "$exe" --headless --data-dir "$data" --script "$script" "$@" 2>"$data/stderr") ||
    status=$?
  if [ "$status" -ne 0 ]; then
    cat "$data/stderr" >&2
    fail "$exe exited with status $status on $script"
  fi
}

# Plays the first session with a game executable on its content folder (marked first) and checks
# that the game read that folder and ended where the session ends.
play_first_session() {
  local exe="$1" content="$2" out
  mark_tree "$content"
  # The session is a gameplay script: it runs without adverts, as the gameplay tests do.
  out="$(play "$exe" "$source_dir/tests/scripts/first_session.txt" --fallback-services)"
  if grep -q '^error:' <<<"$out"; then fail "$(grep '^error:' <<<"$out")"; fi
  grep -q '"install.tree":"installed"' <<<"$out" || fail "$exe did not read its own content"
  grep -q '"gameState":"LevelSelection"' <<<"$out" ||
    fail "the session with $exe did not end on the level page"
}
# Checks a manual page (plain or compressed) with groff and that it lists every --help option.
check_manual_page() {
  local page="$1" exe="$2" lint plain option
  lint="$(zcat -f "$page" | groff -man -ww -z 2>&1)"
  [ -z "$lint" ] || fail "groff warns about $page: $lint"
  plain="$(zcat -f "$page" | sed 's/\\-/-/g')"
  for option in $("$exe" --help | grep -oE '^  --[a-z-]+'); do
    grep -qF -- "\\fB$option\\fR" <<<"$plain" || fail "$page lacks $option"
  done
}

prefix="$work/prefix"
step "installing into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

step "playing the first session with the installed game"
play_first_session "$prefix/bin/ridgehaul" "$prefix/share/ridgehaul"

step "manual page"
check_manual_page "$prefix/share/man/man6/ridgehaul.6" "$prefix/bin/ridgehaul"

step "desktop entry and metadata"
desktop="$prefix/share/applications/com.brindle.ridgehaul.desktop"
desktop-file-validate "$desktop"
quiet appstreamcli validate --no-net "$prefix/share/metainfo/com.brindle.ridgehaul.metainfo.xml"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 512x512; do
  [ -f "$prefix/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon $icon"
done
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name names no installed program"

if command -v xvfb-run >/dev/null && command -v xprop >/dev/null; then
  step "window class under Xvfb"
  cat >"$work/wmclass.sh" <<'EOF'
"$1" --data-dir "$2" --frames 100000 >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
  id="$(xwininfo -root -tree 2>/dev/null | awk '/"Ridge Haul"/ {print $1; exit}')"
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] && xprop -id "$id" WM_CLASS
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
EOF
  class="$(cd "$work" && env -u SDL_VIDEODRIVER -u SDL_VIDEO_X11_WMCLASS xvfb-run -a \
    -s "-screen 0 1280x720x24" bash "$work/wmclass.sh" "$prefix/bin/ridgehaul" "$work/wm-data")"
  wanted="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
  [ "$class" = "WM_CLASS(STRING) = \"$wanted\", \"$wanted\"" ] ||
    fail "window class '$class', the desktop entry says '$wanted'"
else
  step "no xvfb-run or xprop: the window class is not checked"
fi

step "packages"
packages="$work/packages"
quiet cpack --config "$build/CPackConfig.cmake" -G "DEB;TGZ" -B "$packages"
debs=("$packages"/*.deb)
command -v lintian >/dev/null || fail "lintian is not installed (bash scripts/install-deps.sh)"
step "lintian"
# Errors and warnings fail; informational tags are shown. Lintian's notice about running as root
# is no tag.
status=0
lint="$(lintian --display-info --fail-on error,warning "${debs[@]}" 2>&1)" || status=$?
lint="$(grep -v '^running with root privileges' <<<"$lint" || true)"
[ -z "$lint" ] || echo "$lint"
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
quiet apt-get install --simulate "${debs[@]}"

unpacked="$work/unpacked"
mkdir "$unpacked"
tar -xzf "$packages"/ridgehaul-*.tar.gz -C "$unpacked"
tree="$(dirname "$(dirname "$(find "$unpacked" -path '*/bin/ridgehaul')")")"
mark_tree "$tree/share/ridgehaul"
printf 'frames 10\ndump\n' >"$work/ten-frames.txt"
play "$tree/bin/ridgehaul" "$work/ten-frames.txt" | grep -q '"install.tree":"installed"' ||
  fail "the unpacked archive's game did not read its own content"

if [ "$(id -u)" -eq 0 ] && [ "${RH_SKIP_DEB_INSTALL:-0}" != 1 ]; then
  if dpkg-query -W -f='${Status}' ridgehaul 2>/dev/null | grep -q "install ok installed"; then
    step "ridgehaul is already installed on this machine: not installing the .deb"
  else
    step "installing the .deb"
    for deb in "${debs[@]}"; do installed_packages+=("$(dpkg-deb -f "$deb" Package)"); done
    quiet env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=120 \
      "${debs[@]}"
    # Root's PATH has no /usr/games: the game is called by its full path.
    game=/usr/games/ridgehaul
    [ -x "$game" ] || fail "the package installed no $game"
    step "playing the first session with the package's game"
    play_first_session "$game" /usr/share/games/ridgehaul
    step "the package's manual page and desktop entry"
    check_manual_page /usr/share/man/man6/ridgehaul.6.gz "$game"
    desktop=/usr/share/applications/com.brindle.ridgehaul.desktop
    exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
    [ "$(dirname "$exec_name")" = . ] && exec_name="/usr/games/$exec_name"
    [ "$exec_name" = "$game" ] || fail "the package's desktop entry starts $exec_name, not $game"

    step "the package's game sets text in the system's fonts"
    [ -z "$(find /usr/share/games/ridgehaul -name '*.ttf')" ] || fail "the package bundles fonts"
    data="$(mktemp -d "$work/data.XXXX")"
    (cd "$work" && SDL_VIDEODRIVER=offscreen "$game" --fallback-services --data-dir "$data" \
      --window 640x360 --script "$work/ten-frames.txt" >/dev/null 2>"$data/stderr") ||
      { cat "$data/stderr" >&2; fail "the package's game did not open its window and fonts"; }
    if grep -q "font '" "$data/stderr"; then fail "$(grep "font '" "$data/stderr")"; fi

    step "removing the .deb"
    owned="$(dpkg-query -L "${installed_packages[@]}")"
    quiet env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 \
      "${installed_packages[@]}"
    installed_packages=()
    # What is still there must belong to another package (shared folders such as /usr/games).
    while IFS= read -r path; do
      [ "$path" != /. ] && { [ -e "$path" ] || [ -L "$path" ]; } || continue
      dpkg-query -S "$path" >/dev/null 2>&1 || fail "apt-get remove left $path"
    done <<<"$owned"
  fi
fi
step "uninstalling"
quiet bash scripts/uninstall.sh "$prefix"
left="$(find "$prefix" -type f)"
[ -z "$left" ] || fail "scripts/uninstall.sh left $left"
step "all good"
