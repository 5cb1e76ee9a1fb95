#!/usr/bin/env bash
# What each make goal would build on a fresh clone, asked of Ninja without
# building anything: `make run` and `make demo` build the program and the
# simulator only; `make test` builds the test programs as well; `make help`
# names every goal.
#
#   tests/scripts/make-goals.sh <source folder>
#
# A scratch build folder is configured with a stand-in for Ninja: while
# LIST_COMMANDS is set it lists the commands that the targets it is asked for
# need (ninja -t commands) instead of running them. The goal's own build
# commands, as `make -n` prints them, run against that folder.
set -uo pipefail
export LC_ALL=C
source="$(cd "${1:?source folder}" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
build="$scratch/build"
ninja="$(command -v ninja)"

cat >"$scratch/ninja" <<STANDIN
#!/usr/bin/env bash
[ -n "\${LIST_COMMANDS:-}" ] || exec "$ninja" "\$@"
targets=()
while ((\$#)); do
    case "\$1" in
        -j|-l|-k|-C|-f) shift 2 ;;
        -*) shift ;;
        *) targets+=("\$1"); shift ;;
    esac
done
exec "$ninja" -t commands "\${targets[@]}"
STANDIN
chmod +x "$scratch/ninja"

if ! cmake -S "$source" -B "$build" -G Ninja -DCMAKE_MAKE_PROGRAM="$scratch/ninja" >"$scratch/configure.log" 2>&1
then
    cat "$scratch/configure.log"
    echo "FAIL: the build folder could not be configured"
    exit 1
fi

# The executables and static libraries that the goal's build commands would
# link, one per line.
linked() {
    local goal=$1 commands
    commands=$(make -s -n -C "$source" "$goal" BUILD="$build" JOBS=1) || return 1
    grep -E '^[[:space:]]*cmake --build ' <<<"$commands" | while read -r command; do
        (cd "$source" && LIST_COMMANDS=1 eval "$command")
    done | grep '^: && ' | grep -v ' -c ' |
        sed -nE 's/.*[ /](llvm-)?ar [a-z]+ ([^ ]+) .*/\2/p; t; s/.* -o ([^ ]+) .*/\1/p' | sort -u
}

failed=0
program="configurator devsim libconfigurator_core.a tools/libdevsim_core.a "
for goal in run demo; do
    got=$(linked "$goal" | tr '\n' ' ')
    if [ "$got" != "$program" ]; then
        echo "FAIL: make $goal links: $got"
        echo "      expected only: $program"
        failed=1
    else
        echo "ok: make $goal links $got"
    fi
done

# The test goal still builds every test program and the tools they start.
tests=" $(linked test | tr '\n' ' ')"
for wanted in tests/unit_tests tests/widgets_tests tests/e2e_tests configurator devsim ini-writer \
              catalogue-convert; do
    if [[ "$tests" != *" $wanted "* ]]; then
        echo "FAIL: make test does not link $wanted (it links:$tests)"
        failed=1
    fi
done
((failed == 0)) && echo "ok: make test links the test programs"

# Every goal the Makefile declares has its line in `make help`.
help=$(make -s -C "$source" help)
for goal in $(sed -n 's/^\.PHONY://p' "$source/Makefile"); do
    if ! grep -qE "^make $goal( |$)" <<<"$help"; then
        echo "FAIL: make help does not name the goal $goal"
        failed=1
    fi
done
exit $failed
