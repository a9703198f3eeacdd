#!/usr/bin/env bash
# The Debian packages as a distribution makes them, from the tree that
# `git archive HEAD` gives (no .git): dpkg-buildpackage -us -uc -b with the
# tests, dpkg-shlibdeps with nothing to warn of, lintian with no tag but the
# two tolerated below; the packages unpacked into a scratch root hold what
# package.sh checks and serve the consumers of docs/cpp.md, and dpkg-shlibdeps
# sees a consumer of the generic layer alone use the library; the nocheck
# profile builds the same files without the tests' tools.
#
# usage: debian.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
# Short paths: phyreg's tests compare messages that quote a sample's path,
# and the tool quotes at most 60 bytes of an input.
work=$(mktemp -d /tmp/zd.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "debian: $*"; exit 1; }
say() { echo "debian: $*"; }

# unpack DIR: the committed tree, as git archive gives it, in DIR.
unpack() {
  mkdir -p "$1"
  git -C "$source" archive HEAD | tar -x -C "$1"
}
# build DIR LOG [ENV...]: dpkg-buildpackage in DIR, its output in LOG.
build() {
  local dir=$1 log=$2
  shift 2
  (cd "$dir" && env "$@" dpkg-buildpackage -us -uc -b) >"$log" 2>&1 || { tail -n 60 "$log"; fail "dpkg-buildpackage failed ($*)"; }
}

version=$(sed -n 's/^project(ZodErudadIzeve VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
debian_version=$(cd "$source" && dpkg-parsechangelog -S Version)
[[ $debian_version == "$version"-* ]] || fail "debian/changelog is at $debian_version, the project at $version"

say "dpkg-buildpackage -us -uc -b, with the tests"
tree=$work/c/s
unpack "$tree"
[[ ! -e $tree/.git ]] || fail "the archive holds .git"
build "$tree" "$work/c/build.log"
if grep -E 'dpkg-shlibdeps: warning' "$work/c/build.log"; then fail "dpkg-shlibdeps warns"; fi

say "lintian"
changes=$(ls "$work"/c/zoderudadizeve_"$debian_version"_*.changes)
report=$(lintian -I "$changes" 2>&1) || true
echo "$report"
tolerated='^(W: [a-z0-9.+-]+: initial-upload-closes-no-bugs|I: [a-z0-9.+-]+: no-symbols-control-file)( |$)'
others=$(grep -vE "$tolerated" <<< "$report" | grep -E '^[EWIXPO]: ' || true)
[[ -z $others ]] || fail "lintian says more than the tolerated tags"

say "the packages unpacked, and the consumers of docs/cpp.md against them"
root=$work/root
for deb in "$work"/c/*.deb; do dpkg -x "$deb" "$root"; done
bash "$tree/tests/install/package.sh" "$root" "$tree" g++ "$work/consumers"
(
  multiarch=$(dpkg-architecture -q DEB_HOST_MULTIARCH)
  # dpkg-shlibdeps, as the consumer's own package would run it (from its
  # package's directory): the library used, from its package, no warning.
  mkdir -p "$tree/debian/consumer/DEBIAN" "$tree/debian/consumer/usr/bin"
  cp "$work/consumers/generic/pc/my_tool" "$tree/debian/consumer/usr/bin/"
  depends=$(cd "$tree" && dpkg-shlibdeps -O -ldebian/libqim0/usr/lib/"$multiarch" \
    -ldebian/libzoderudadizeve0/usr/lib/"$multiarch" debian/consumer/usr/bin/my_tool 2>"$work/shlibdeps.err")
  [[ ! -s $work/shlibdeps.err ]] || { cat "$work/shlibdeps.err"; fail "dpkg-shlibdeps warns of the generic consumer"; }
  [[ $depends == *libzoderudadizeve0* ]] || fail "dpkg-shlibdeps: the generic consumer does not use the library: $depends"
  say "the generic consumer: $depends"
)

say "the nocheck profile"
unpack "$work/n/s"
(cd "$work/n/s" && dpkg-checkbuilddeps -P nocheck)
build "$work/n/s" "$work/n/build.log" DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS=nocheck
for deb in "$work"/c/*.deb; do
  [[ $deb != *-dbgsym_* ]] || continue  # their files are named by build id
  name=$(basename "$deb")
  [[ -f $work/n/$name ]] || fail "nocheck built no $name"
  diff <(dpkg-deb -c "$deb" | awk '{ print $6 }') <(dpkg-deb -c "$work/n/$name" | awk '{ print $6 }') ||
    fail "$name holds other files when built with nocheck"
done
say "ok"
