#!/usr/bin/env bash
# The Debian packages as a build daemon makes them, from the tree that
# `git archive HEAD` gives (no .git): dpkg-buildpackage -us -uc -b with the
# tests, as a user of its own (not root) under a build path of at least 80
# bytes, the network unshared where the machine allows; dpkg-shlibdeps with
# nothing to warn of, lintian with no tag but the two tolerated below; the
# packages unpacked into a scratch root hold what package.sh checks and
# serve the consumers of docs/cpp.md, and dpkg-shlibdeps sees a consumer of the
# generic layer alone use the library; the nocheck profile builds the same
# files without the tests' tools; then debian/tests run by autopkgtest's
# null runner against the packages installed here, which are purged again
# so that the machine holds what it held before.
#
# usage: debian.sh SOURCE_DIR   (as root: it adds and removes the build's
# user, and installs and purges the packages)
set -euo pipefail
source=$(cd "$1" && pwd)
fail() { echo "debian: $*"; exit 1; }
say() { echo "debian: $*"; }
[[ $(id -u) -eq 0 ]] || fail "run as root: the build's user is made here, and the packages installed and purged"

version=$(sed -n 's/^project(ZodErudadIzeve VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
debian_version=$(cd "$source" && dpkg-parsechangelog -S Version)
[[ $debian_version == "$version"-* ]] || fail "debian/changelog is at $debian_version, the project at $version"
mapfile -t packages < <(sed -n 's/^Package: //p' "$source/debian/control")

# ours_installed: those of our packages that dpkg knows here in any state
# but not-installed (config files left count).
ours_installed() {
  dpkg-query -W -f='${binary:Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null |
    awk '$2 !~ /^.n/ { print $1 }' || true
}
installed=$(ours_installed)
[[ -z $installed ]] || fail "already installed here, which the autopkgtest would replace and purge: $installed"

# The build's user: a system user made for this run and removed after it,
# its home the build's scratch folder.  Not nobody, which must own no file.
work=$(mktemp -d /tmp/zoderudadizeve-debian.XXXXXX)
chmod 0711 "$work"
builder=zd-build-$$
home=$work/b/home
purge=no
cleanup() {
  if [[ $purge == yes ]]; then
    mapfile -t left < <(ours_installed)
    [[ ${#left[@]} -eq 0 ]] || dpkg --purge "${left[@]}" >/dev/null || echo "debian: could not purge ${left[*]}"
  fi
  rm -rf "$work"
  if getent passwd "$builder" >/dev/null; then userdel "$builder" || echo "debian: could not remove the user $builder"; fi
}
trap cleanup EXIT
useradd --system --user-group --home-dir "$home" --no-create-home --shell /usr/sbin/nologin "$builder"
install -d -o "$builder" -g "$builder" "$work/b"

# Builds see no network where the machine lets root take it away; the user
# gets a clean environment: the distribution's PATH (nothing of
# /usr/local), its own HOME and TMPDIR.
isolate=(unshare -n)
network="no network"
if ! unshare -n true 2>/dev/null; then
  say "unshare -n is not permitted here: the builds keep the network"
  isolate=()
  network="the network kept"
fi
as_builder() {
  "${isolate[@]}" setpriv --reuid="$builder" --regid="$builder" --clear-groups --reset-env \
    env PATH=/usr/sbin:/usr/bin:/sbin:/bin TMPDIR="$home/tmp" LC_ALL=C.UTF-8 "$@"
}
as_builder mkdir -p "$home/tmp"

# unpack DIR: the committed tree, as git archive gives it, in DIR (the
# build's user's).
unpack() {
  as_builder mkdir -p "$1"
  git -C "$source" archive HEAD | as_builder tar -x -C "$1"
}
# build DIR LOG [ENV...]: dpkg-buildpackage in DIR as the build's user, its
# output in LOG; the packages land beside DIR.
build() {
  local dir=$1 log=$2
  shift 2
  [[ ${#dir} -ge 80 ]] || fail "the build path is ${#dir} bytes, not 80 or more: $dir"
  as_builder env -C "$dir" "$@" dpkg-buildpackage -us -uc -b >"$log" 2>&1 ||
    { tail -n 200 "$log"; fail "dpkg-buildpackage failed ($*)"; }
}
# strays: what the build's user owns outside its folders.
strays() {
  find /tmp /var/tmp /dev/shm -xdev \( -path "$work" -prune \) -o -user "$builder" -print 2>/dev/null || true
}

tree=$work/b/check/build/reproducible-path/zoderudadizeve-$version
say "dpkg-buildpackage -us -uc -b, with the tests, as $builder, $network, in $tree"
unpack "$tree"
[[ ! -e $tree/.git ]] || fail "the archive holds .git"
build "$tree" "$work/check.log" DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-}"
if grep -E 'dpkg-shlibdeps: warning' "$work/check.log"; then fail "dpkg-shlibdeps warns"; fi
built=$(dirname "$tree")

say "lintian"
changes=$(ls "$built"/zoderudadizeve_"$debian_version"_*.changes)
report=$(as_builder lintian -I "$changes" 2>&1) || true
echo "$report"
tolerated='^(W: [a-z0-9.+-]+: initial-upload-closes-no-bugs|I: [a-z0-9.+-]+: no-symbols-control-file)( |$)'
others=$(grep -vE "$tolerated" <<< "$report" | grep -E '^[EWIXPO]: ' || true)
[[ -z $others ]] || fail "lintian says more than the tolerated tags"

say "the packages unpacked, and the consumers of docs/cpp.md against them"
root=$work/root
for deb in "$built"/*.deb; do dpkg -x "$deb" "$root"; done
bash "$tree/tests/install/package.sh" "$root" "$tree" g++ "$work/consumers"
(
  multiarch=$(dpkg-architecture -q DEB_HOST_MULTIARCH)
  # dpkg-shlibdeps, as the consumer's own package would run it (from its
  # package's directory, as the build's user): the library used, from its
  # package, no warning.
  as_builder mkdir -p "$tree/debian/consumer/DEBIAN" "$tree/debian/consumer/usr/bin"
  as_builder cp "$work/consumers/generic/pc/my_tool" "$tree/debian/consumer/usr/bin/"
  depends=$(as_builder env -C "$tree" dpkg-shlibdeps -O -ldebian/libqim0/usr/lib/"$multiarch" \
    -ldebian/libzoderudadizeve0/usr/lib/"$multiarch" debian/consumer/usr/bin/my_tool 2>"$work/shlibdeps.err")
  [[ ! -s $work/shlibdeps.err ]] || { cat "$work/shlibdeps.err"; fail "dpkg-shlibdeps warns of the generic consumer"; }
  [[ $depends == *libzoderudadizeve0* ]] || fail "dpkg-shlibdeps: the generic consumer does not use the library: $depends"
  say "the generic consumer: $depends"
)

say "the nocheck profile, as $builder, $network"
nocheck=$work/b/nocheck/build/reproducible-path/zoderudadizeve-$version
unpack "$nocheck"
(cd "$nocheck" && dpkg-checkbuilddeps -P nocheck)
build "$nocheck" "$work/nocheck.log" DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }nocheck"
for deb in "$built"/*.deb; do
  [[ $deb != *-dbgsym_* ]] || continue  # their files are named by build id
  name=$(basename "$deb")
  [[ -f $(dirname "$nocheck")/$name ]] || fail "nocheck built no $name"
  diff <(dpkg-deb -c "$deb" | awk '{ print $6 }') <(dpkg-deb -c "$(dirname "$nocheck")/$name" | awk '{ print $6 }') ||
    fail "$name holds other files when built with nocheck"
done
stray=$(strays)
[[ -z $stray ]] || fail "the builds wrote outside their folders: $stray"

# autopkgtest installs the packages the tests need and the tests' Depends
# (all in tools/setup's lists: nothing to fetch), runs each test as the
# build's user in a testbed's environment, and leaves the packages
# installed; they are purged, and the machine must hold the same packages
# and none of our files.  Only exit status 0 passes: 2 says a test was
# skipped, and none of ours has a reason to be.
say "autopkgtest, null runner: debian/tests against the packages installed here"
debs=()
for deb in "$built"/*.deb; do [[ $deb == *-dbgsym_* ]] || debs+=("$deb"); done
tests=$work/autopkgtest/zoderudadizeve-$version
mkdir -p "$tests"
git -C "$source" archive HEAD | tar -x -C "$tests"
snapshot() {
  dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n'
  for deb in "${debs[@]}"; do dpkg-deb -c "$deb"; done | awk '{ sub(/^\./, "", $6); print $6 }' | sort -u |
    while read -r path; do [[ ! -e $path && ! -L $path ]] || echo "present: $path"; done
}
snapshot > "$work/before"
purge=yes
status=0
start=$SECONDS
env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin autopkgtest --user="$builder" --output-dir "$work/autopkgtest/out" \
  "${debs[@]}" "$tests/" -- null >"$work/autopkgtest.log" 2>&1 || status=$?
cat "$work/autopkgtest/out/summary" 2>/dev/null || true
if [[ $status -ne 0 ]]; then
  tail -n 40 "$work/autopkgtest.log"
  for output in "$work"/autopkgtest/out/*-std{out,err}; do
    [[ ! -s $output ]] || { echo "== $(basename "$output")"; cat "$output"; }
  done
  fail "autopkgtest exited $status"
fi
mapfile -t left < <(ours_installed)
[[ ${#left[@]} -eq 0 ]] || dpkg --purge "${left[@]}" >/dev/null
purge=no
diff "$work/before" <(snapshot) || fail "the machine holds other packages or files after the autopkgtest and the purge"
stray=$(strays)
[[ -z $stray ]] || fail "the autopkgtest wrote outside its folders: $stray"
say "autopkgtest passed, the packages purged: $((SECONDS - start)) s"
say "ok"
