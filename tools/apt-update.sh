#!/bin/sh
# apt-get update, as root or through sudo, waiting while another apt holds
# the package lists' lock: a fresh machine often runs its own update at boot,
# and apt-get update gives up at once where that lock is taken (its
# DPkg::Lock::Timeout is only for dpkg's lock). Any other failure ends it.
set -eu
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
waited=0
until $sudo apt-get update -q 2>"$errors"; do
  if ! grep -q "Could not get lock" "$errors" || [ "$waited" -ge 900 ]; then
    cat "$errors" >&2
    exit 1
  fi
  [ "$waited" -eq 0 ] && grep "Could not get lock" "$errors" >&2 && echo "Waiting for it (at most 15 minutes)"
  sleep 5
  waited=$((waited + 5))
done
cat "$errors" >&2
