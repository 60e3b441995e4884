#!/bin/sh
# setup.sh and run.sh against stand-ins for dpkg-query, id, sudo, apt-get and
# cmake on a PATH of their own: what each would run as root, through sudo,
# and without either, and that nothing is removed or built when it cannot
# install.
# Usage: setup_script.sh SOURCE_DIR
set -eu
src=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree="$tmp/tree"
mkdir "$tree"
cp "$src/setup.sh" "$src/run.sh" "$tree/"
printf '# build\nfoo-dev\nbar\n' > "$tree/packages.txt"
printf '# tests\nbaz\n' > "$tree/packages-test.txt"

# A PATH with only what the scripts may call: the stand-ins log their
# arguments; dpkg-query knows the packages in $INSTALLED.
bin="$tmp/bin"
mkdir "$bin"
for tool in sh grep dirname env cat; do ln -s "$(command -v $tool)" "$bin/$tool"; done
stub() { printf '#!/bin/sh\n%s\n' "$2" > "$bin/$1"; chmod +x "$bin/$1"; }
stub dpkg-query 'for p; do :; done; case " $INSTALLED " in *" $p "*) printf "install ok installed";; *) exit 1;; esac'
stub id 'echo "$FAKE_UID"'
stub apt-get 'echo "apt-get $*" >> "$LOG"'
stub cmake 'echo "cmake $*" >> "$LOG"'
with_sudo() { stub sudo 'echo "sudo" >> "$LOG"; exec "$@"'; }
without_sudo() { rm -f "$bin/sudo"; }

# run SCRIPT UID INSTALLED [ARGS]: the exit status in $status, the log and
# the error output in $tmp/log and $tmp/err.
run() {
  : > "$tmp/log"
  status=0
  env -i PATH="$bin" LOG="$tmp/log" FAKE_UID="$2" INSTALLED="$3" \
    sh "$tree/$1" ${4:-} > "$tmp/out" 2> "$tmp/err" || status=$?
}
logged() { grep -q -x -F "$1" "$tmp/log" || { cat "$tmp/log" >&2; fail "$2: no line '$1'"; }; }

# As root: the missing packages alone, never removing one.
without_sudo
run setup.sh 0 "bar"
[ "$status" -eq 0 ] || fail "root: status $status"
logged "apt-get update -q" root
logged "apt-get install -y -q --no-remove foo-dev" root
run setup.sh 0 "bar" --tests
logged "apt-get install -y -q --no-remove foo-dev baz" "root --tests"

# Through sudo: the same commands, each under sudo.
with_sudo
run setup.sh 1000 ""
[ "$status" -eq 0 ] || fail "sudo: status $status"
[ "$(grep -c -x sudo "$tmp/log")" -eq 2 ] || fail "sudo: not every apt-get went through sudo"
logged "apt-get install -y -q --no-remove foo-dev bar" sudo

# Nothing missing: nothing run, with or without root.
without_sudo
run setup.sh 1000 "foo-dev bar baz" --tests
[ "$status" -eq 0 ] && [ ! -s "$tmp/log" ] || fail "all installed: status $status, ran $(cat "$tmp/log")"

# Neither root nor sudo: the one command to run as root, status 1, nothing
# run; run.sh stops there too, before building.
for script in setup.sh run.sh; do
  run $script 1000 "bar"
  [ "$status" -eq 1 ] || fail "$script without sudo: status $status"
  [ ! -s "$tmp/log" ] || fail "$script without sudo ran $(cat "$tmp/log")"
  grep -q -F "apt-get install -y -q --no-remove foo-dev" "$tmp/err" || { cat "$tmp/err" >&2; fail "$script: no hint"; }
  ! grep -q "not found" "$tmp/err" || { cat "$tmp/err" >&2; fail "$script: a command was missing"; }
done
echo "setup.sh: root, sudo, nothing missing and neither root nor sudo as expected"
