#!/bin/sh
# Runs `make test` as a new user on Debian 13 (trixie) would: a minimal Debian 13
# root made with debootstrap in a temporary folder, a clean clone of the current
# commit in it, and `make test` run there in a chroot, so that tools/deps.sh
# installs Debian 13's packages (Octave 9, g++ 14, CMake 3.31) and everything is
# built and tested with them; then pip installs the Python package from it.
# Uncommitted changes are not part of the clone.
#   tools/debian13_test.sh        (as root; JOBS=6 by default)
# The packages come from the Debian mirror this machine's apt already uses
# (DEBIAN13_MIRROR=<url> to choose another). The root is removed on exit;
# DEBIAN13_KEEP=1 keeps it for a look afterwards (its path is printed).
set -eu

suite=trixie
jobs=${JOBS:-6}
top=$(cd "$(dirname "$0")/.." && pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "debian13_test.sh: debootstrap and chroot need root" >&2
  exit 1
fi

# The first archive in this machine's apt sources (one-line and deb822 forms)
# that serves the machine's own Debian release itself (not its security or
# updates suites, nor another vendor's repository).
host_mirror() {
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  release_test='function release(s) {
    return s == codename || s ~ /^(stable|testing|unstable|sid)$/
  }'

  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -r "$f" ] || continue
    awk -v codename="$codename" "$release_test"'
         $1 == "deb" {
           i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
           if (release($(i + 1))) { print $i; exit }
         }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -r "$f" ] || continue
    awk -v codename="$codename" "$release_test"'
         BEGIN { RS = ""; FS = "\n" }
         {
           uri = ""; base = 0; enabled = 1
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^URIs:/) { uri = $i; sub(/^URIs:[ \t]*/, "", uri); sub(/[ \t].*/, "", uri) }
             if ($i ~ /^Suites:/) {
               n = split($i, s, /[ \t]+/)
               for (j = 2; j <= n; j++) if (release(s[j])) base = 1
             }
             if ($i ~ /^Enabled:[ \t]*no/) enabled = 0
           }
           if (enabled && base && uri != "") { print uri; exit }
         }' "$f"
  done
}

mirror=${DEBIAN13_MIRROR:-$(host_mirror | grep -m 1 '^https\{0,1\}://' || true)}
if [ -z "$mirror" ]; then
  echo "debian13_test.sh: no Debian mirror in /etc/apt/sources.list{,.d}; set DEBIAN13_MIRROR" >&2
  exit 1
fi

if ! command -v debootstrap >/dev/null 2>&1; then
  echo "Installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tofspec-debian13.XXXXXX")
root=$work/root

# The chroot's mounts live in a mount namespace of their own and vanish with it;
# the unmounting here is only for a namespace that somehow outlived the run.
cleanup() {
  status=$?
  trap - EXIT INT TERM
  for m in dev/shm dev/pts dev sys proc; do
    if mountpoint -q "$root/$m" 2>/dev/null; then
      umount "$root/$m" 2>/dev/null || umount -l "$root/$m" || true
    fi
  done
  if [ "${DEBIAN13_KEEP:-0}" = 1 ]; then
    echo "Debian 13 root kept in $root"
  elif grep -q " $work/" /proc/self/mounts; then
    echo "debian13_test.sh: $work still has mounts; not removed" >&2
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

elapsed() {
  echo $(($(date +%s) - $1))
}

start=$(date +%s)
echo "Making a Debian 13 root in $root from $mirror"
# make is what a new user types first; tools/deps.sh installs the rest.
debootstrap --variant=minbase --include=make,ca-certificates "$suite" "$root" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || {
  tail -n 30 "$work/debootstrap.log" >&2
  exit 1
}
bootstrapped=$(date +%s)
echo "Root made in $(elapsed "$start") s"

cp /etc/resolv.conf "$root/etc/resolv.conf"
# No service starts inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

commit=$(git -C "$top" rev-parse HEAD)
if [ -n "$(git -C "$top" status --porcelain --untracked-files=no)" ]; then
  echo "Note: uncommitted changes in $top are not tested"
fi
echo "Cloning $commit"
git clone --quiet --no-hardlinks --no-checkout "$top" "$root/src"
git -C "$root/src" fetch --quiet "$top" "$commit"
git -C "$root/src" checkout --quiet --detach "$commit"

echo "Running make test in Debian 13 (JOBS=$jobs)"
unshare --mount --propagation private sh -eu -c '
  root=$1 jobs=$2
  mount -t proc proc "$root/proc"
  mount -t sysfs -o ro sys "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive \
    sh -ec "
      cd /src
      . /etc/os-release && echo \"\$PRETTY_NAME\"
      # The packages first, timed apart; make test then finds them installed.
      start=\$(date +%s)
      tools/deps.sh test
      echo \"Packages installed in \$((\$(date +%s) - start)) s\"
      start=\$(date +%s)
      make test JOBS=$jobs
      echo \"make test ran in \$((\$(date +%s) - start)) s\"
      # The Python package as pip installs it from a clone, with the
      # scikit-build-core of Debian 13, into the Python of the root.
      tools/deps.sh pip
      CMAKE_BUILD_PARALLEL_LEVEL=$jobs python3 -m pip install --no-build-isolation \\
        --break-system-packages --quiet .
      cd / && python3 -c \"import tofspec; help(tofspec.gridcopy)\" >/tmp/help.txt
      head -n 3 /tmp/help.txt
      echo \"pip install . passed\""
' sh "$root" "$jobs"
echo "make test and pip install . passed on Debian 13: $(elapsed "$start") s in all," \
  "$(elapsed "$bootstrapped") s after making the root"
