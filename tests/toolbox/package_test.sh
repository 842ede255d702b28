#!/bin/sh
# Builds the Octave package and installs it as a new user would, in a fresh
# Octave session, into a temporary package prefix with package lists of its
# own, so that no package list of whoever runs the tests is read or changed;
# there it is loaded, every module called, and removed. The install is quiet:
# a compiler's warning, from Octave's headers or the package's own code, fails.
#   tests/toolbox/package_test.sh [octave-cli]
set -eu

octave=${1:-octave-cli}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tofspec-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

tarball=$("$root/tools/make_package.sh" "$work")
cd "$work"
# pkg runs make with --jobs nproc("overridable"), which OMP_NUM_THREADS bounds.
# pkg keeps make's output to itself; the compiler's lines reach stderr.
status=0
OMP_NUM_THREADS=${OMP_NUM_THREADS:-4} "$octave" --no-history --quiet --norc \
  --path "$here" --path "$root/tests/octave/support" \
  --eval "package_check('$tarball', '$work', '$root')" 2>"$work/stderr" || status=$?
cat "$work/stderr" >&2
# A compiler's warning follows its place ("file:12:3: ", "cc1plus: "); Octave's
# own warnings start their line.
warnings=$(grep -c '^.*[^[:space:]]: warning: ' "$work/stderr" || true)
if [ "$warnings" -gt 0 ]; then
  echo "package_test.sh: pkg install printed $warnings compiler warnings (above)" >&2
  exit 1
fi
echo "pkg install printed no compiler warning"
exit "$status"
