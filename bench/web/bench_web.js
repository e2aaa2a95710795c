// The browser edition's speed and size: each calculator's slowest
// "Berechnung" among its benchmark input and generated inputs, timed in the
// module under Node and natively in one process (bench_headless_run), and
// the site's compressed size.
//   node bench/web/bench_web.js [build/bench/bench_headless_run]
// FA3_BENCH_RUNS (11) timed runs each; FA3_BENCH_WARMUP (0) untimed runs first,
// for the speed after the engine has compiled the module fully.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { spawnSync, execFileSync } = require('node:child_process');
const w = require('../../tests/web/fa3web.js');

const harness = process.argv[2] || path.join(w.root, 'build', 'bench', 'bench_headless_run');
const runs = Number(process.env.FA3_BENCH_RUNS || 11);
const perForm = Number(process.env.FA3_BENCH_CASES || 30);
const warmup = Number(process.env.FA3_BENCH_WARMUP || 0);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

(async () => {
  const mod = await w.loadModule();
  const template = path.join(w.root, 'res', 'vorlagen', 'FinaroEZ Berechnungsgrundlage erstellen.xlsx');
  w.mirrorIntoModule(mod, template);
  // The inputs of the existing benchmarks that the forms take as they stand.
  const cases = [
    ['annuity', ['run', 'annuity', '1005=80', '1006=24,99', '1008=10', '1007=1', 'press:1000']],
    ['annuity', ['run', 'annuity', '1007=0', 'press:1000']],
    ['solver', ['run', 'solver', '--choose', template, 'press:1020', 'press:1000']],
  ];
  const g = w.generator(7);
  const forms = JSON.parse(mod.formsJson());
  for (const f of forms) {
    const table = JSON.parse(new mod.Session(f.key, '', '').state()).windows[0].table;
    if (table.defaultButton) cases.push([f.key, ['run', f.key, `press:${table.defaultButton}`]]);
    for (let k = 0; k < perForm; ++k) cases.push([f.key, ['run', f.key, ...w.generatedSteps(mod, f.key, g)]]);
  }
  // Native first, all in one process.
  const input = cases.map(([, args]) => args.join('\t')).join('\n') + '\n';
  const native = spawnSync(harness, [String(runs)], { input, cwd: w.workFolder, encoding: 'utf8', maxBuffer: 1 << 26 });
  if (native.status !== 0) throw new Error(`${harness} failed: ${native.stderr}`);
  const nativeUs = native.stdout.trim().split('\n').map(Number);
  // The slowest case of each calculator, then the module on it.
  const slowest = new Map();
  cases.forEach(([key, args], i) => {
    if (!slowest.has(key) || nativeUs[i] > slowest.get(key).nativeUs) slowest.set(key, { args, nativeUs: nativeUs[i] });
  });
  console.log('calculator        native ms   node ms   ratio   slowest input');
  let worst = 0;
  for (const [key, c] of slowest) {
    const times = [];
    for (let k = 0; k < warmup; ++k) mod.run(c.args);
    for (let k = 0; k < runs; ++k) {
      const start = process.hrtime.bigint();
      mod.run(c.args);
      times.push(Number(process.hrtime.bigint() - start) / 1000);
    }
    const nodeUs = median(times);
    const ratio = nodeUs / c.nativeUs;
    worst = Math.max(worst, ratio);
    console.log(`${key.padEnd(16)} ${(c.nativeUs / 1000).toFixed(3).padStart(10)} ${(nodeUs / 1000).toFixed(3).padStart(9)} ` +
                `${ratio.toFixed(2).padStart(7)}   ${c.args.slice(2).join(' ').slice(0, 70)}`);
  }
  console.log(`worst ratio node/native: ${worst.toFixed(2)} (target at most 3)`);

  // The site as one compressed archive, and the module alone.
  const tar = execFileSync('tar', ['-C', w.site, '-cf', '-', '.'], { maxBuffer: 1 << 28 });
  const siteGz = zlib.gzipSync(tar, { level: 9 }).length;
  const moduleGz = zlib.gzipSync(fs.readFileSync(path.join(w.site, 'fa3.js')), { level: 9 }).length;
  console.log(`site: ${(tar.length / 1e6).toFixed(2)} MB, gzip -9 ${(siteGz / 1e6).toFixed(2)} MB (target at most 3 MB); ` +
              `fa3.js gzip -9 ${(moduleGz / 1e6).toFixed(2)} MB`);
})();
