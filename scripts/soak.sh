#!/usr/bin/env bash
# Soak: one game process plays ATTEMPTS autopilot attempts in a row through its console (menu ->
# level page -> truck page -> level -> result page -> menu), over every level and a truck each
# level allows, one attempt in four left to run out of time. Every 50 attempts it prints the
# resident memory of the process; at the end the size of the log files, and whether memory stayed
# flat (growth after the first 100 attempts under 5 MB).
#
#   scripts/soak.sh [ATTEMPTS] [BUILD_DIR]      default 1000, build/release
#   scripts/soak.sh 100 build/asan              the leak check: LeakSanitizer reports at exit
set -euo pipefail
cd "$(dirname "$0")/.."
attempts="${1:-1000}"
build="${2:-build/release}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Lowest truck number each level allows (truckReq in assets/levels).
required=(1 1 1 1 2 2 2 3 3 3 4 4 4 5 5)

# The stand-alone services: no advert covers the pages the soak presses its way through.
coproc GAME {
  exec "$build/ridgehaul" --headless --fallback-services --data-dir "$data" --script - \
    2>"$data/stderr"
}
pid=$GAME_PID
send() { printf '%s\n' "$@" >&"${GAME[1]}"; }
# Reads answers until the line $1; an error line or the end of the output stops the soak.
wait_for() {
  local line
  while IFS= read -r line <&"${GAME[0]}"; do
    [ "$line" = "$1" ] && return 0
    case "$line" in error:*) echo "soak: $line" >&2; return 1 ;; esac
  done
  echo "soak: the game ended early" >&2
  return 1
}
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }

send "wait-state Menu 10" "seconds 3.5" "press DailyBonusClaim" "seconds 1" \
     "pref-set GRVL_VehiclesUnlocked string 11111" "echo started"
wait_for started

echo "attempts  resident_kB"
first=0
for ((i = 1; i <= attempts; i++)); do
  level=$(( (i - 1) % 15 + 1 ))
  low=${required[level - 1]}
  truck=$(( low + (i / 15) % (6 - low) ))
  send "pref-set GRVL_UnlockedLevels int $level" "pref-set GRVL_SelectedVehicles int $truck" \
       "press Play" "wait-state LevelSelection 20" "seconds 0.5" "press Play" \
       "wait-state VehicleSelection 20" "press Play" "wait-state GamePlay 30"
  if (( i % 4 == 0 )); then
    send "wait-state RetriveLevel 1200" "press ResumeCancel" "wait-state LevelFail 20"
  else
    send "autopilot" "wait-state LevelComplete 1200"
  fi
  send "press Back" "wait-state Menu 30" "echo attempt $i"
  wait_for "attempt $i"
  if (( i % 50 == 0 )); then
    rss=$(rss_kb)
    printf '%8d  %11d\n' "$i" "$rss"
    (( i == 100 || (first == 0 && i > 100) )) && first=$rss
    last=$rss
  fi
done
send "quit"
wait "$pid" || true

log_bytes=$(stat -c %s "$data/ridgehaul.log")
old_bytes=$( [ -f "$data/ridgehaul.log.1" ] && stat -c %s "$data/ridgehaul.log.1" || echo 0)
echo "log: ridgehaul.log $log_bytes bytes, ridgehaul.log.1 $old_bytes bytes (cap 1048576 each)"
status=0
if grep -q "LeakSanitizer" "$data/stderr"; then
  grep -A20 "LeakSanitizer" "$data/stderr" | head -40
  status=1
fi
if (( log_bytes > 1048576 || old_bytes > 1048576 )); then
  echo "soak: the log grew past its cap"
  status=1
fi
if (( first > 0 )); then
  growth=$(( last - first ))
  echo "resident memory from attempt 100 to $attempts: ${growth} kB"
  if (( growth > 5120 )); then
    echo "soak: resident memory grew"
    status=1
  fi
fi
exit $status
