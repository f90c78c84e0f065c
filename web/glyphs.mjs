// Every character the game can draw, for the browser build's font: the font is a fifth
// of the compressed download when whole, and the game shows few of its glyphs. Its
// texts come from the scene files (labels, titles, messages) and from the code
// (numbers, units, "MAX", the notices, which may name a file): every character of
// those files, with printable ASCII and Latin-1 beside them for what a notice quotes.
// Used by the build (node glyphs.mjs ROOT OUT writes the characters to OUT) and by the
// browser tests, which check the shipped font against it.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

function filesUnder(dir, pattern) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) return filesUnder(p, pattern);
    return pattern.test(e.name) ? [p] : [];
  });
}

// The source files whose characters count, under the source tree `root`.
export function textSources(root) {
  return [...filesUnder(path.join(root, 'scenes'), /\.json$/), ...filesUnder(path.join(root, 'src'), /\.(cpp|hpp)$/)];
}

// The characters, as one sorted string of code points.
export function gameGlyphs(root) {
  const chars = new Set();
  for (let c = 0x20; c <= 0x7e; c += 1) chars.add(c);
  for (let c = 0xa0; c <= 0xff; c += 1) chars.add(c);
  chars.add(0xfffd);  // drawn for a byte a file name holds that is no character
  for (const file of textSources(root)) {
    const text = fs.readFileSync(file, 'utf8');
    // Characters written as escapes too: \u25b6 in a scene file, \xe2\x96\xb6 in C++.
    const escaped = [...text.matchAll(/\\u\{?([0-9a-fA-F]{4,6})\}?|\\U([0-9a-fA-F]{8})/g)]
      .map((m) => String.fromCodePoint(parseInt(m[1] || m[2], 16)));
    const bytes = [...text.matchAll(/(?:\\x[0-9a-fA-F]{2})+/g)].map((m) => new TextDecoder()
      .decode(Uint8Array.from(m[0].split('\\x').slice(1), (h) => parseInt(h, 16))));
    for (const ch of [text, ...escaped, ...bytes].join('')) {
      const c = ch.codePointAt(0);
      if (c >= 0x20 && c <= 0x10ffff) chars.add(c);
    }
  }
  return String.fromCodePoint(...[...chars].sort((a, b) => a - b));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root, out] = process.argv.slice(2);
  if (!root || !out) {
    console.error('usage: node glyphs.mjs SOURCE_ROOT OUT_FILE');
    process.exit(2);
  }
  fs.writeFileSync(out, gameGlyphs(root));
}
