#!/usr/bin/env bash
# scripts/install-deps while another package install holds apt's lock: it says
# once per wait that it waits, and installs once the lock is free. A stand-in for
# apt-get finds the lists' lock held at the first update, and the dpkg lock held
# for any call that does not wait for it.
set -euo pipefail
repo=$1
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
mkdir "$here/bin"
cat >"$here/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$here/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
cat >"$here/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$CALLS"
case " $* " in
*" update "*)
  if [ "$(grep -c ' update' "$CALLS")" -le 1 ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
  fi ;;
*"DPkg::Lock::Timeout=0 install "*)
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100 ;;
esac
STUB
chmod +x "$here/bin/"*
status=0
CALLS="$here/calls" PATH="$here/bin:$PATH" "$repo/scripts/install-deps" >"$here/out" 2>"$here/err" || status=$?
fail() {
  echo "install-deps under a held lock: $1"
  echo "--- what it said:"; cat "$here/out" "$here/err"
  echo "--- apt-get calls:"; cat "$here/calls"
  exit 1
}
[ "$status" -eq 0 ] || fail "it failed (status $status) instead of waiting"
[ "$(grep -c "holds apt's lock; waiting for it" "$here/err")" -eq 2 ] || fail "it did not say once per wait that it waits"
! grep -q "Could not get lock" "$here/err" || fail "apt-get's lock errors were shown though the wait went on"
[ "$(grep -c ' update ' "$here/calls")" -eq 2 ] || fail "the update was not tried again"
tail -n 1 "$here/calls" | grep -Eq '^-o DPkg::Lock::Timeout=(29[0-9]|300) install ' ||
  fail "the last install did not wait within apt-get for the rest of the five minutes"
