#!/usr/bin/env bash
# Rebuilds resources/BadWords.json from its two published word lists and our own additions
# (resources/BadWords.extra.json). Run by hand when a source list changes; never part of the
# build or CI. Needs npm and node.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent badwords-list@1.0.0 naughty-words@1.2.0 >/dev/null)
for f in "$work"/*.tgz; do
  d="${f%.tgz}"
  mkdir -p "$d" && tar xzf "$f" -C "$d"
done
node "$here/merge.js" "$work/badwords-list-1.0.0/package/lib/array.js" \
  "$work/naughty-words-1.2.0/package/en.json" "$root/resources/BadWords.extra.json" \
  > "$root/resources/BadWords.json.part"
mv "$root/resources/BadWords.json.part" "$root/resources/BadWords.json"
echo "resources/BadWords.json: $(node -e 'console.log(require(process.argv[1]).words.length)' "$root/resources/BadWords.json") words"
