#!/usr/bin/env bash
# Plays the FirstScene sample of a build folder as it ships: the player copy
# Samples/FirstScene/FirstScene finds FirstScene_Data beside it. Batch mode
# without graphics, the log on standard output; the scripts log their life
# cycle and a line per frame, and quit after 120 frames. The exit status is
# the player's.
set -euo pipefail
build_dir=${1:?usage: run-player.sh <build folder>}
game="$build_dir/Samples/FirstScene/FirstScene"
if [[ ! -x "$game" || ! -f "$game"_Data/globalgamemanagers ]]; then
    echo "run-player: no FirstScene sample in $build_dir (build it first)" >&2
    exit 1
fi
echo "run-player: $game"
exec "$game" -batchmode -nographics -logfile -
