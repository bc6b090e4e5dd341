#!/bin/sh
# Runs the monkey on the app in a fresh documents folder: monkey.sh BINARY DIR SEED EVENTS.
# The app's console goes to DIR/console.txt; its end is shown when a check fails.
set -u
bin=$1 dir=$2 seed=$3 events=$4
rm -rf "$dir" && mkdir -p "$dir" || exit 2
"$bin" --monkey "$seed" "$events" --documents "$dir/documents" --settings "$dir/settings.json" 2>"$dir/console.txt"
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "monkey: exit code $rc; the end of the console:"
  tail -n 150 "$dir/console.txt"
fi
exit "$rc"
