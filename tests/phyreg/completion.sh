#!/usr/bin/env bash
# phyreg's bash completion as bash runs it: bash-completion's framework and
# the script sourced, COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT set
# as bash sets them for a line, the cursor at its end, _phyreg called, and
# COMPREPLY, sorted, compared with a table of cases.  Interfaces come from
# a /sys of the test's own (PHYREG_SYSFS), paths from a folder of its own.
# Skipped (77) without bash-completion.
#
# usage: completion.sh PHYREG SCRIPT
set -u
phyreg=$(readlink -f "$1")
script=$2
framework=/usr/share/bash-completion/bash_completion
[[ -r $framework ]] || { echo "completion: no $framework: bash-completion is not installed"; exit 77; }
source "$framework"
source "$script"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sys/class/net/eth9" "$work/sys/class/net/wan0" "$work/dumps/sub"
: >"$work/dumps/port.dump"
export PHYREG_SYSFS=$work/sys PHYREG_MODELS=$work/no-models XDG_CONFIG_HOME=$work/no-config

# What the completion asked of compopt.
compopt() { options+=" $*"; }

# COMPREPLY for LINE (the words after phyreg), sorted, a blank between, and
# "(nospace)" when it asked for no blank after the word.
completed() {
    COMP_LINE="$phyreg $1"
    COMP_POINT=${#COMP_LINE}
    # bash's words: split at blanks, and at each run of = or : of a word.
    COMP_WORDS=()
    local word blank
    read -ra blank <<<"$COMP_LINE"
    for word in "${blank[@]}"; do
        while [[ $word =~ ^([=:]+|[^=:]+)(.*)$ ]]; do
            COMP_WORDS+=("${BASH_REMATCH[1]}")
            word=${BASH_REMATCH[2]}
        done
    done
    [[ $COMP_LINE == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    options=
    _phyreg phyreg "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local sorted
    sorted=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
    sorted=${sorted% }
    [[ $options == *'-o nospace'* ]] && sorted+=" (nospace)"
    printf '%s' "$sorted"
}

d=$work/dumps
cd "$d" || exit 1
failed=0
while IFS='|' read -r line expected; do
    [[ -z $line ]] && continue
    line=${line//@D@/$d}
    expected=${expected//@D@/$d}
    got=$(completed "$line")
    if [[ $got != "$expected" ]]; then
        echo "completion: phyreg $line: expected \"$expected\", got \"$got\""
        failed=1
    fi
done <<'CASES'
dec|decode
he|help
complet|
xyz |
read --l|--long
decode --l|
read --c|--cl45
--format |mdio native
--format=n|native
--model |builtin ieee802.3 port.dump sub/
decode BMS|BMSR
get BMCR 0 loop|loopback
set CopperStatus1 0 spe|speed= speedResolved=
set CopperStatus1 0 speed=copperSpeed10|copperSpeed1000m copperSpeed100m copperSpeed10m
set BMCR 0 dup|duplex= (nospace)
write eth9 BMCR loop|loopback= (nospace)
write eth9 BMSR |
read eth9 basicS|
--model ieee802.3 read eth9 basicS|basicStatus
read |eth9 file: wan0
read e|eth9
read fi|file: (nospace)
read file:@D@/|@D@/port.dump @D@/sub/
dump @D@/p|@D@/port.dump
diff - @D@/s|@D@/sub/ (nospace)
help wat|watch
CASES
[[ $failed == 0 ]] && echo "completion: ok"
exit $failed
