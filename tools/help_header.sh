#!/bin/sh
# Writes the header that gives a native module (.oct) its help text, which
# Octave's help reads from the module itself, never from a .m beside it: the
# first comment block of the module's .m, each line without its leading comment
# characters, as Octave's own help reads a .m file.
#   tools/help_header.sh gateways/<module>.m <header>
# Run by cmake/OctaveOct.cmake and by the package's src/Makefile.
set -eu
source_m=$1
header=$2
name=$(basename "$source_m" .m)
{
  printf '#pragma once\n// Made by the build from gateways/%s.m; do not edit.\n' "$name"
  printf 'inline constexpr const char* tofspec_help =\n'
  # Backslashes first, then quotes, then tabs, as C++ escapes.
  awk 'BEGIN { in_block = 1 }
       in_block && /^[ \t]*[%#]/ {
         sub(/^[ \t]*[%#]+/, "")
         out = ""
         for (i = 1; i <= length($0); i++) {
           c = substr($0, i, 1)
           if (c == "\\") c = "\\\\"
           else if (c == "\"") c = "\\\""
           else if (c == "\t") c = "\\t"
           out = out c
         }
         printf "    \"%s\\n\"\n", out
         next
       }
       { in_block = 0 }' "$source_m"
  printf '    "";\n'
} >"$header.part"
mv "$header.part" "$header"
