#!/bin/sh
# Installs the Debian packages of packages.txt that are missing, and with
# --tests those of packages-test.txt too.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
lists="$here/packages.txt"
if [ "${1:-}" = "--tests" ]; then lists="$lists $here/packages-test.txt"; fi
missing=""
for pkg in $(grep -hv '^#' $lists); do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $pkg"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing
