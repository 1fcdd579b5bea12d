#!/usr/bin/env bash
# Installs the Debian packages the build needs. Quiet and quick when everything
# is already present; `apt-get update` runs only when something is missing.
set -euo pipefail

# One list, grouped by what uses each package.
PACKAGES=(
    # Toolchain and build
    g++ make cmake ninja-build ccache pkg-config
    # Benchmarks (Google Benchmark, and peer libraries measured side by side)
    libbenchmark-dev libfmt-dev libglm-dev
    libmimalloc-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$pkg")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
