#!/usr/bin/env bash
# Runs the player from a build folder on the small game the player's tests
# run, which the data-folder builder writes into the build folder (the
# managed runtime, settings, one build scene with one game object): batch
# mode without graphics, the log on standard output. Ctrl+C ends it through
# the normal quit with exit code 0.
set -euo pipefail
build_dir=${1:?usage: run-player.sh <build folder>}
player="$build_dir/PlatformDependent/LinuxStandalone/OzmarPlayer"
builder="$build_dir/PlatformDependent/LinuxStandalone/DataFolderBuilder"
data="$(cd "$build_dir" && pwd)/RunData"
description="$(dirname "$0")/../Tools/DataFolderBuilder/PlayerTestGame.json"
rm -rf "$data"
"$builder" "$description" "$data"
echo "run-player: $player on $data (Ctrl+C quits)"
exec "$player" -datafolder "$data" -batchmode -nographics -logfile -
