#!/bin/sh
# A shipped module takes every host function from the host that loads it and
# exports nothing but mexFunction; a trace of the stand-in host fails it.
#   check_shipped.sh build/mex/<module>.mex
set -eu
module="$1"
exported=$(nm -D --defined-only "$module" | awk '$2 != "u" { print $3 }')
if [ "$exported" != "mexFunction" ]; then
  echo "$module exports more than mexFunction:" $exported >&2
  exit 1
fi
if ! nm -D --undefined-only "$module" | grep -q ' mexErrMsg'; then
  echo "$module does not take its error function from the host" >&2
  exit 1
fi
if grep -q -a -e 'testhost' -e 'TOFSPEC_TEST_HOST' "$module"; then
  echo "$module holds code of the stand-in host" >&2
  exit 1
fi
echo "$module: host functions imported, only mexFunction exported"
