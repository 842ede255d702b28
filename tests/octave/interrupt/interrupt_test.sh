#!/bin/sh
# A Ctrl-C in the middle of a long matrix call of a native module: the call
# stops between spectra, assigns nothing (its output variables keep the values
# they held), and the session takes its next command within half a second of the
# signal. Once on one thread, which asks for the interrupt between its spectra,
# and once on two, where it asks while it waits for the other; then a whole call
# gives the bits of its detectors converted alone. Octave runs as a user's
# session (--interactive), its commands read from a pipe: in a script, or with
# --eval, an interrupt ends the session itself.
#   interrupt_test.sh <octave-cli> <native folder> <work folder>
set -eu
octave=$1
native=$(cd "$2" && pwd)
work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
cd "$work"

call="[X, A, B] = axisconv(t, Y, E, 't', 1, 0, 10, 4, angles, 50, 'w');"
reset="X = 1; A = 2; B = 3;"

# Waits for file $1; fails once Octave has ended, or after a minute.
await() {
  n=0
  until [ -e "$1" ]; do
    n=$((n + 1))
    if [ "$n" -gt 6000 ] || { [ -e pid ] && ! kill -0 "$(cat pid)" 2>/dev/null; }; then
      return 1
    fi
    sleep 0.01
  done
}

# SIGINT 0.2 s into the call that starts once file $1 is made, the time it
# is sent written to file $2 before.
interrupt() {
  await pid && await "$1" || return 0
  sleep 0.2
  date +%s.%N >"$2.part"
  mv "$2.part" "$2"
  kill -INT "$(cat pid)"
}

# At the end of its input Octave ends as if all went well: the last command
# leaves a file to show that the session came that far.
status=0
{
  printf '%s\n' \
    "PS1(''); [t, Y, E, angles] = interrupt_spectra(6e6);" \
    "fid = fopen('pid.part', 'w'); fprintf(fid, '%d\n', getpid()); fclose(fid); rename('pid.part', 'pid');" \
    "setenv('TOFSPEC_NUM_THREADS', '2'); tic; $call T = toc;" \
    "printf('uninterrupted on two threads: %.2f s\n', T); if T < 1, printf('too fast to tell a stopped call from a finished one\n'); exit(77); end" \
    "setenv('TOFSPEC_NUM_THREADS', '1'); $reset fclose(fopen('started.1', 'w')); $call" \
    "check_interrupted('one thread', time(), 'sent.1', X, A, B)" \
    "setenv('TOFSPEC_NUM_THREADS', '2'); $reset fclose(fopen('started.2', 'w')); $call" \
    "check_interrupted('two threads', time(), 'sent.2', X, A, B)" \
    "$call check_whole(t, Y, E, angles, X, A, B);" \
    "[passed, failed] = tally(); printf('%d passed, %d failed\n', passed, failed);" \
    "fclose(fopen('finished', 'w')); exit(failed > 0 || passed != 7)"
  interrupt started.1 sent.1
  interrupt started.2 sent.2
} | timeout -s KILL 240 "$octave" --interactive --no-history --quiet --norc \
  --path "$native" --path "$here" --path "$here/../support" || status=$?
if [ "$status" -eq 0 ] && [ ! -e finished ]; then
  echo "the session ended before its last command" >&2
  status=1
fi
exit "$status"
