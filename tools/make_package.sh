#!/bin/sh
# Writes the Octave package tofspec-<version>.tar.gz into a folder (default
# build/) and prints its path; `pkg install` builds its modules with mkoctfile.
# The version is the project() version in CMakeLists.txt.
#   tools/make_package.sh [folder]
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build}
name=tofspec
version=$(sed -n 's/^project(tofspec VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
if [ -z "$version" ]; then
  echo "make_package.sh: no project(tofspec VERSION ...) in CMakeLists.txt" >&2
  exit 1
fi
for file in LICENSE NEWS CITATION.cff gateways/Contents.m; do
  if [ ! -f "$root/$file" ]; then
    echo "make_package.sh: no $file in $root" >&2
    exit 1
  fi
done
# The citation's facts are those of CITATION.cff, whose version must be this one.
cff() { sed -n "s/^$1: *\"\{0,1\}\([^\"]*\)\"\{0,1\} *\$/\1/p" "$root/CITATION.cff"; }
if [ "$(cff version)" != "$version" ]; then
  echo "make_package.sh: CITATION.cff has version $(cff version), CMakeLists.txt $version" >&2
  exit 1
fi
released=$(cff date-released)
authors=$(awk -F'"' '/^  - name:/ { printf "%s%s", sep, $2; sep = " and " }' "$root/CITATION.cff")
# The date and file times of the last commit, so that the same sources give the
# same tarball.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
date=$(date -u -d "@$epoch" +%Y-%m-%d)

stage=$(mktemp -d "${TMPDIR:-/tmp}/tofspec-package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
top=$stage/$name-$version

mkdir -p "$top/inst/examples" "$top/src"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$date/" "$root/tools/package/DESCRIPTION.in" \
  >"$top/DESCRIPTION"
cp "$root/LICENSE" "$top/COPYING"
cp "$root/NEWS" "$top/NEWS"
sed -e "s/@AUTHORS@/$authors/g" -e "s/@YEAR@/${released%%-*}/g" -e "s/@DATE@/$released/g" \
  -e "s/@TITLE@/$(cff title)/g" -e "s/@VERSION@/$version/g" -e "s/@LICENSE@/$(cff license)/g" \
  "$root/tools/package/CITATION.in" >"$top/CITATION"
# The contents page: Octave's `help tofspec` reads it as tofspec.m, since the
# package's folder is named tofspec-<version>.
cp "$root/gateways/Contents.m" "$top/inst/Contents.m"
cp "$root/gateways/Contents.m" "$top/inst/tofspec.m"
cp "$root/tools/package/Makefile" "$top/src/Makefile"
cp "$root/tools/help_header.sh" "$top/src/help_header.sh"
# Folders only: sources/README.md is no subsystem.
for folder in host host/frame host/run host/mex host/oct gateways "$root"/sources/*/; do
  folder=${folder%/}
  folder=${folder#"$root"/}
  mkdir -p "$top/src/$folder"
  for file in "$root/$folder"/*.cpp "$root/$folder"/*.h "$root/$folder"/*.m; do
    if [ -f "$file" ]; then cp "$file" "$top/src/$folder/"; fi
  done
done
for file in "$root/examples"/*.m; do
  if [ -f "$file" ]; then cp "$file" "$top/inst/examples/"; fi
done
{
  echo "$name >> One-dimensional neutron time-of-flight spectra"
  echo "Spectra"
  for gateway in "$root/gateways"/*.cpp; do
    if [ -f "$gateway" ]; then echo "  $(basename "$gateway" .cpp)"; fi
  done
} >"$top/INDEX"

mkdir -p "$out"
tarball=$(cd "$out" && pwd)/$name-$version.tar.gz
tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --mode=u+rwX,go+rX,go-w -C "$stage" -cf - "$name-$version" | gzip -n -9 >"$tarball.part"
mv "$tarball.part" "$tarball"
echo "$tarball"
