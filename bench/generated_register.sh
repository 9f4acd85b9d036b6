# Sourced by the bench scripts: builds the given targets in build/release and sets
# `build` and `register`, a register of `count` generated stays made once in
# build/release/bench-data and reused (its arrival index comes with its first opening); without
# `count`, only the build.
#   here=<repository> count=<stays> . bench/generated_register.sh TARGET...
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTASVEL_BUILD_TESTS=OFF \
    -DTASVEL_BUILD_BENCH=ON \
    >/dev/null
cmake --build "$build" --target "$@" make_register >/dev/null

if [ -n "${count:-}" ]; then
    data="$build/bench-data"
    register="$data/register-$count.nxd"
    mkdir -p "$data"
    if [ ! -f "$register" ]; then
        echo "generating $count stays into $register" >&2
        "$build/bench/cli/make_register" "$register.tmp" "$count"
        mv "$register.tmp" "$register"
    fi
fi
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
