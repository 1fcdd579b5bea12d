#!/usr/bin/env bash
# Installs the Debian packages the build needs. Quiet and quick when everything
# is already present; `apt-get update` runs only when something is missing.
set -euo pipefail

# One list, grouped by what uses each package.
PACKAGES=(
    # Toolchain and build
    g++ make cmake ninja-build ccache pkg-config
    # Linker of every preset (the test executable links in half the time)
    lld
    # Fuzz preset (make fuzz): clang 14 with libFuzzer and its sanitizer runtimes
    clang libclang-rt-14-dev
    # Native stack traces of the log
    libunwind-dev
    # Compression: LZ4, and the LZMA SDK's C sources (decoder; encoder for tests)
    liblz4-dev lzma-dev
    # Test oracle of the CRC-32 suites
    zlib1g-dev
    # String hashes (XXH32); XXH64 is the benchmarks' peer of CityHash64
    libxxhash-dev
    # Benchmarks (Google Benchmark, and peer libraries measured side by side)
    libbenchmark-dev libfmt-dev libglm-dev
    libmimalloc-dev
    libspdlog-dev
    # Peer of the streamed binary reader benchmark (cereal's binary archive)
    libcereal-dev
    # Peer of the serialized file reader benchmark (FlatBuffers' Verifier) and,
    # with Cap'n Proto's message builder, of the blob writer benchmark
    libflatbuffers-dev libcapnp-dev
    # Hash-table baselines: dense_hash_map (performance suite, benchmarks), flat_hash_map (benchmarks)
    libsparsehash-dev libabsl-dev
    # Real-number text of the value formatters, and UTF-8 decoding and encoding
    libdouble-conversion-dev libutfcpp-dev
    # Queue baselines of the thread benchmarks: moodycamel's ConcurrentQueue, TBB's concurrent_queue
    libconcurrentqueue-dev libtbb-dev
    # JSON serialization: RapidJSON's document tree and writer (header only),
    # also the data-folder builder's description reader;
    # nlohmann-json is the JSON writer and reader benchmarks' peer
    rapidjson-dev nlohmann-json3-dev
    # simdjson: the JSON reader benchmark's peer
    libsimdjson-dev
    # Player preferences file (XML)
    libtinyxml-dev
    # Managed runtime: Debian's Boehm build of the runtime, which the binding
    # tests check the entry-point table against and the runtime layer
    # (External/MonoLayer) runs over; its embedding headers and link library
    libmonoboehm-2.0-1 libmono-2.0-dev libmonoboehm-2.0-dev
    # Managed runtime: Debian's SGen build, the moving collector a test build
    # of the layer runs the serialization suites over a second time
    libmonosgen-2.0-1
    # Managed runtime: the C# compiler of the engine and test assemblies, and
    # the profile assemblies placed in data folders; the runtime's own
    # launcher, the peer of the sample's whole-process benchmark
    mono-mcs libmono-corlib4.5-cil libmono-system4.0-cil libmono-system-core4.0-cil mono-runtime
    # Vulkan headers: the Vulkan back-end's function table and the plug-in interface records
    libvulkan-dev
    # Vulkan detection tests: the software Vulkan driver (lavapipe)
    mesa-vulkan-drivers
    # The TLS interface's back end (hashes, certificate lists and chain
    # verification), and the system's trusted authorities it verifies against
    libmbedtls-dev ca-certificates
    # Linux platform layer: SDL2 (windows, events, GL contexts), the PNG window
    # icon; its tests: Mesa's EGL and llvmpipe for offscreen GL contexts, and
    # Xvfb with xauth for tests that start their own X server
    libsdl2-dev libpng-dev libegl-mesa0 libgl1-mesa-dri xvfb xauth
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
