#!/bin/sh
# Installs the Debian packages of packages.txt that are missing, and with
# --tests those of packages-test.txt too. It never removes a package: an
# install that would take one away fails instead. Without root or sudo it
# prints the command to run as root and exits 1.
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
install="apt-get install -y -q --no-remove$missing"
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "Missing packages:$missing" >&2
  echo "Run as root, then start this again:" >&2
  echo "  apt-get update && $install" >&2
  exit 1
fi
echo "Installing:$missing"
$sudo apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive $install
