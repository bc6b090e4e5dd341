// Merges the word lists into the form the app reads: lower case, trimmed, 3 to 13 characters,
// no duplicates, in the order first seen (the first list, then the second, then our own).
// Usage: node merge.js badwords-list/lib/array.js naughty-words/en.json BadWords.extra.json
"use strict";
const fs = require("fs");
const [listJs, naughtyJson, extraJson] = process.argv.slice(2);
const first = require(require("path").resolve(listJs));
const second = JSON.parse(fs.readFileSync(naughtyJson, "utf8")).filter((w) => !/\s/.test(w.trim()));
const extra = JSON.parse(fs.readFileSync(extraJson, "utf8")).words;
const seen = new Set();
const words = [];
for (const raw of [...first, ...second, ...extra]) {
  const w = String(raw).trim().toLowerCase();
  if (w.length < 3 || w.length > 13 || seen.has(w)) continue;
  seen.add(w);
  words.push(w);
}
const out = {
  about:
    "The child-safety word list: a prompt or a title holding one of these words as a whole " +
    "token is refused. Regenerate with tools/wordlist/regenerate.sh.",
  sources: [
    { name: "badwords-list", version: "1.0.0", licence: "MIT", taken: "its entries of 3 to 13 characters" },
    { name: "naughty-words", version: "1.2.0", licence: "CC BY 4.0", taken: "the single-word entries of en.json" },
    { name: "BadWords.extra.json", version: "1", licence: "ours", taken: "drugs, alcohol, weapons and violence" },
  ],
  words,
};
process.stdout.write(JSON.stringify(out, null, 1) + "\n");
