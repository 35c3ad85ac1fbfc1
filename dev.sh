#!/usr/bin/env bash
# Sets up a Debian machine for Vellumark, builds it, and runs it or its tests.
#   ./dev.sh run            install what is missing, build, start the program
#   ./dev.sh test           install what is missing, build from scratch, run every check:
#                           format layers build sanitize tsan fuzz install, in that order
#   ./dev.sh test STEP...   the same for the named steps only (install needs build's folder)
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the program needs; the tests need the second list as well.
run_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libgl-dev
              libsqlite3-dev libutf8proc-dev libcurl4-openssl-dev ca-certificates libxml2-dev
              nlohmann-json3-dev libzstd-dev liblz4-dev xdg-utils qt6-image-formats-plugins zlib1g-dev
              qt6-l10n-tools qt6-translations-l10n)
test_packages=(git python3 libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
               clang libclang-rt-14-dev clang-format desktop-file-utils appstream buku
               librsvg2-bin dpkg-dev file syncthing lintian firefox-esr chromium
               shared-mime-info libglib2.0-bin)

install_missing() {  # install_missing PACKAGE...
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)
all_steps=(format layers build sanitize tsan fuzz install)

step_format() {
    tools/check-format
}

step_layers() {
    tools/check-layers-test
    tools/check-layers
    tools/check-texts-test
    tools/check-texts
}

step_build() {
    rm -rf build-test
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    # CMake older than 3.24 ignores the option without a word: make sure warnings still fail.
    grep -q -- '-Werror' build-test/compile_commands.json ||
        { echo "the build does not pass -Werror" >&2; return 1; }
    cmake --build build-test -j "$jobs"
    # The browser extension's test and lint tools, at the versions browser/package-lock.json holds.
    (cd browser && npm ci --no-audit --no-fund)
    (cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$jobs")
}

step_sanitize() {
    rm -rf build-asan
    # Any undefined behaviour aborts, even in a child whose environment a test cleared.
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMARK_SANITIZE=ON \
        -DVELLUMARK_BENCH=OFF -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all
    cmake --build build-asan -j "$jobs"
    # Leak checks stay on: Qt's offscreen platform and fontconfig leave nothing unreachable at
    # exit, so a report is our leak (a library's own would go to a suppressions file in tools/).
    (cd build-asan && QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --output-on-failure --no-tests=error -j "$jobs")
}

step_tsan() {
    rm -rf build-tsan
    # ThreadSanitizer over the tests whose work runs on workers: the real host's (the headless
    # host runs a job at once, on the window's thread).
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMARK_TSAN=ON \
        -DVELLUMARK_BENCH=OFF
    cmake --build build-tsan -j "$jobs" --target test_qt
    local suppressions="$PWD/tools/tsan.supp"
    (cd build-tsan && QT_QPA_PLATFORM=offscreen \
        TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions" \
        tests/test_qt --gtest_filter='Workers*:MainWindow*:Find*:BrowserDrop*')
}

step_fuzz() {
    rm -rf build-fuzz
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELLUMARK_FUZZ=ON -DVELLUMARK_GUI=OFF -DVELLUMARK_TESTS=OFF -DVELLUMARK_BENCH=OFF
    cmake --build build-fuzz -j "$jobs"
    tools/fuzz-smoke build-fuzz 30
}

step_install() {
    [ -d build-test ] || { echo "install needs the build step's build-test/" >&2; return 1; }
    local prefix
    prefix=$(mktemp -d)
    scratch+=("$prefix")
    cmake --install build-test --prefix "$prefix"
    local desktop=() metainfo=() f
    mapfile -t desktop < <(find "$prefix" -name '*.desktop' | sort)
    [ ${#desktop[@]} -gt 0 ] || { echo "no desktop entry installed" >&2; return 1; }
    for f in "${desktop[@]}"; do
        echo "desktop-file-validate ${f#"$prefix"/}"
        desktop-file-validate "$f"
    done
    mapfile -t metainfo < <(find "$prefix" -name '*.metainfo.xml' | sort)
    [ ${#metainfo[@]} -gt 0 ] || echo "no metainfo file installed"
    for f in "${metainfo[@]}"; do
        echo "appstreamcli validate --no-net ${f#"$prefix"/}"
        appstreamcli validate --no-net "$f"
    done
    # The Debian package: lintian accepts it without an error or a warning.
    rm -f build-test/vellumark_*.deb
    (cd build-test && cpack -G DEB >/dev/null)
    local deb
    deb=$(ls build-test/vellumark_*.deb)
    echo "lintian ${deb#build-test/}"
    lintian --fail-on error,warning "$deb"
}

scratch=()
current=""
step_start=0
finish() {
    local rc=$?
    [ ${#scratch[@]} -eq 0 ] || rm -rf "${scratch[@]}"
    if [ $rc -ne 0 ] && [ -n "$current" ]; then
        echo "==== $current FAILED after $((SECONDS - step_start))s ====" >&2
    fi
}

run_steps() {
    local steps=("$@") n=0 summary=() s
    [ ${#steps[@]} -gt 0 ] || steps=("${all_steps[@]}")
    for s in "${steps[@]}"; do
        declare -F "step_$s" >/dev/null || { echo "no step '$s' (${all_steps[*]})" >&2; exit 2; }
    done
    trap finish EXIT
    for s in "${steps[@]}"; do
        n=$((n + 1))
        echo
        echo "==== [$n/${#steps[@]}] $s ===="
        current=$s
        step_start=$SECONDS
        # Called plainly, not in a condition, so that set -e stops a step at its first failure.
        "step_$s"
        current=""
        summary+=("$(printf '%-9s %4ss' "$s" $((SECONDS - step_start)))")
        echo "==== $s passed in $((SECONDS - step_start))s ===="
    done
    echo
    echo "==== every step passed ===="
    printf '  %s\n' "${summary[@]}"
}

case "${1:-}" in
    run)
        install_missing "${run_packages[@]}"
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMARK_BENCH=OFF \
            -DVELLUMARK_TESTS=OFF
        cmake --build build -j "$jobs" --target vellumark
        exec build/vellumark
        ;;
    test)
        shift
        start=$SECONDS
        install_missing "${run_packages[@]}" "${test_packages[@]}"
        echo "set-up took $((SECONDS - start))s"
        run_steps "$@"
        ;;
    *)
        echo "usage: $0 run | test [${all_steps[*]}]" >&2
        exit 2
        ;;
esac
