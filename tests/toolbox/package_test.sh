#!/bin/sh
# Builds the Octave package and installs it as a new user would, in a fresh
# Octave session, into a temporary package prefix with package lists of its
# own, so that no package list of whoever runs the tests is read or changed;
# there it is loaded, every module called, and removed.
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
OMP_NUM_THREADS=${OMP_NUM_THREADS:-4} "$octave" --no-history --quiet --norc \
  --path "$here" --path "$root/tests/octave/support" \
  --eval "package_check('$tarball', '$work', '$root')"
