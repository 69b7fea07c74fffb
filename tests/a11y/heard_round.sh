#!/usr/bin/env bash
# The round of play_round.py heard through the speech service: Pelmora starts with --speak, and
# speech-dispatcher, given the file-logging module in speechd/, appends each text it is asked to say
# to a file, which the script reads in place of the screen reader's notifications. A check by hand
# (speech-dispatcher is not part of ctest); the file is printed at the end. speech-dispatcher, started
# by the game, ends by itself once idle.
#
# usage: tests/a11y/heard_round.sh build/program/Pelmora build/tests/a11y/a11y_round_table [SECONDS_PER_TEXT]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
pelmora=$(realpath "$1")
table=$(realpath "$2")
exec "$here/session.sh" /bin/bash -c '
  mkdir -p "$XDG_CONFIG_HOME"
  cp -r "$0/speechd" "$XDG_CONFIG_HOME/speech-dispatcher"
  export SAID_FILE=$XDG_RUNTIME_DIR/said.txt SPEAK_SECONDS=$3
  export PELMORA_A11Y_SAID=$SAID_FILE
  status=0
  /usr/bin/python3 "$0/play_round.py" "$1" "$2" || status=$?
  echo "--- said:"
  cat "$SAID_FILE" 2>/dev/null || true
  exit $status' "$here" "$pelmora" "$table" "${3:-0}"
