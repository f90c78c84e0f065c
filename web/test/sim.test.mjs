// `homeguard sim` under node, built from the page's code, against the native build:
// every golden script gives the expected output, and both builds write the same
// trace byte for byte (same seed, same frames, same floats).
// The node build is $HOMEGUARD_NODE_SIM (default: build-web/node/homeguard.js), the
// native one $HOMEGUARD_NATIVE (default: build/homeguard) of this tree.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nodeSim = process.env.HOMEGUARD_NODE_SIM || path.join(root, 'build-web/node/homeguard.js');
const native = process.env.HOMEGUARD_NATIVE || path.join(root, 'build/homeguard');
const scripts = path.join(root, 'tests/sim');
const scenes = path.join(root, 'scenes');
const traces = fs.mkdtempSync(path.join(os.tmpdir(), 'homeguard-traces-'));

after(() => fs.rmSync(traces, { recursive: true, force: true }));

// Runs one script; its standard output.
function sim(command, args, script, trace) {
  const run = spawnSync(command, [...args, 'sim', '--scenes', scenes, '--trace', trace, script],
    { encoding: 'latin1', stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 64 << 20 });
  const said = (run.stderr || '').slice(-2000);
  assert.equal(run.status, 0, `${path.basename(command)} ${args.join(' ')} exited with ${run.status}: ${run.error || said}`);
  return run.stdout;
}

for (const name of fs.readdirSync(scripts).filter((f) => f.endsWith('.sim')).sort()) {
  test(`${name}: node gives the native output and trace`, () => {
    const script = path.join(scripts, name);
    const base = path.join(traces, path.basename(name, '.sim'));
    const out = sim(process.execPath, [nodeSim], script, `${base}.node.jsonl`);
    assert.equal(out, fs.readFileSync(script.replace(/\.sim$/, '.expected'), 'latin1'));
    sim(native, [], script, `${base}.native.jsonl`);
    const nodeTrace = fs.readFileSync(`${base}.node.jsonl`, 'latin1').split('\n');
    const nativeTrace = fs.readFileSync(`${base}.native.jsonl`, 'latin1').split('\n');
    assert.ok(nativeTrace.length > 1, 'an empty trace');
    const lines = Math.max(nodeTrace.length, nativeTrace.length);
    for (let i = 0; i < lines; i += 1) {
      if (nodeTrace[i] !== nativeTrace[i]) assert.equal(nodeTrace[i], nativeTrace[i], `the traces part at line ${i + 1}`);
    }
  });
}
