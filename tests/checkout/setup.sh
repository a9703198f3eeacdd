#!/usr/bin/env bash
# tools/setup and the two quick-start scripts on a machine that lacks
# packages, with dpkg-query, id, apt-get and cmake replaced by fakes: run
# as another user they install nothing and stop with status 4 and one line
# naming the exact apt-get command; run as root they install exactly what
# is missing with apt-get.
#
# usage: setup.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "setup: $*"; exit 1; }

fakes=$work/fakes
mkdir "$fakes"
# Only g++ and cmake are installed.
cat > "$fakes/dpkg-query" <<'FAKE'
#!/bin/sh
for p; do :; done
case "$p" in g++|cmake) echo "install ok installed" ;; *) exit 1 ;; esac
FAKE
cat > "$fakes/id" <<FAKE
#!/bin/sh
cat "$work/uid"
FAKE
cat > "$fakes/apt-get" <<FAKE
#!/bin/sh
echo "apt-get \$*" >> "$work/apt.log"
FAKE
cat > "$fakes/cmake" <<FAKE
#!/bin/sh
echo "cmake \$*" >> "$work/cmake.log"
exit 1
FAKE
chmod +x "$fakes"/*

# A copy of the scripts, so that ./phyreg finds no tool built.
mkdir -p "$work/checkout/tools"
cp "$source/phyreg" "$source/check" "$work/checkout/"
cp "$source/tools/setup" "$work/checkout/tools/"
missing="ninja-build libgtest-dev libbenchmark-dev nlohmann-json3-dev linux-libc-dev libyaml-dev"
line="setup: missing Debian packages; install them with: sudo apt-get install -y --no-install-recommends"

echo 1000 > "$work/uid"
for run in "tools/setup tool" "./phyreg types" "./check"; do
  status=0
  (cd "$work/checkout" && PATH=$fakes:$PATH $run) >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 4 ]] || fail "'$run' as a user: status $status"
  expected="$line $missing"
  [[ $run == ./check ]] && expected="$line $missing pkg-config binutils git rapidjson-dev librttr-dev pybind11-dev python3-dev python3-pytest python3-mypy python3-hypothesis"
  [[ $(cat "$work/err") == "$expected" ]] || fail "'$run' as a user said: $(cat "$work/err")"
  [[ ! -s $work/out && ! -e $work/apt.log && ! -e $work/cmake.log ]] || fail "'$run' as a user did more"
done

echo 0 > "$work/uid"
(cd "$work/checkout" && PATH=$fakes:$PATH tools/setup tool) 2>"$work/err" || fail "as root: status $?"
[[ $(cat "$work/apt.log") == "apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing" ]] || fail "as root ran: $(cat "$work/apt.log")"
[[ $(cat "$work/err") == "setup: installing $missing" ]] || fail "as root said: $(cat "$work/err")"
echo "setup: ok"
