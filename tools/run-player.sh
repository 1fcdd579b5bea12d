#!/usr/bin/env bash
# Runs the player from a build folder. The player chooses its data folder
# beside the executable; none is generated yet, so it runs without one.
set -euo pipefail
build_dir=${1:?usage: run-player.sh <build folder>}
player="$build_dir/PlatformDependent/LinuxStandalone/OzmarPlayer"
echo "run-player: $player"
# The log stays on standard output so the run can be read here.
exec "$player" -batchmode -logfile -
