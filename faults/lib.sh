# Shared by the fault scripts: the game binary, fresh data folders, reading a save's counters.
set -u
cd "$(dirname "${BASH_SOURCE[0]}")/.."
BIN=${WH_BIN:-build/default/whiskerhouse}
if [[ ! -x $BIN ]]; then
    echo "faults: $BIN not built (cmake --build --preset default)" >&2
    exit 2
fi
WORK=$(mktemp -d /tmp/wh_faults.XXXXXX)
trap '[[ -n ${FAULT_KEEP:-} ]] || rm -rf "$WORK"' EXIT

# The whole game as the autoplay bot plays it: the story, the trick puzzles, the marshmallow
# series. FAULT_GOAL="--until story:6" plays less.
read -r -a WHOLE_GAME <<<"${FAULT_GOAL:---until story:21 --then vl:21 --then mm:21}"
# The framing watcher fails a run on a breach; those awaiting their mend are listed apart.
WATCH=(--framing-waivers tools/framing-waivers.txt)

# "story vl mm coins" of the save in data folder $1.
counters() {
    "$BIN" --dump-prefs --data-dir "$1" 2>/dev/null | python3 faults/counters.py
}

# Whether every counter of "$1" is at least the one of "$2" (coins excepted: they are spent).
not_behind() {
    local a=($1) b=($2)
    [[ ${a[0]} -ge ${b[0]} && ${a[1]} -ge ${b[1]} && ${a[2]} -ge ${b[2]} ]]
}

fail() {
    echo "FAIL: $*"
    exit 1
}
