// Shared by the browser module's tests and benchmark: loading the module,
// running native fa3calc beside it, and files in both worlds.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.FA3_SITE || path.join(root, 'build-web', 'site');
const fa3calc = process.env.FA3CALC || path.join(root, 'build', 'tools', 'fa3calc');

// The module's working folder; native runs start there too, so both record
// the same program folder.
const workFolder = '/work';

async function loadModule() {
  const factory = require(path.join(site, 'fa3.js'));
  return factory({ print: () => {}, printErr: () => {} });
}

function runNative(args) {
  const r = spawnSync(fa3calc, args, {
    cwd: workFolder,
    encoding: 'buffer',
    env: { ...process.env, LC_ALL: 'de_DE.UTF-8', QT_QPA_PLATFORM: 'offscreen' },
    maxBuffer: 1 << 28,
  });
  return { status: r.status, stdout: r.stdout.toString('utf8'), stderr: r.stderr.toString('utf8') };
}

// A file the native run reads, at the same path in the module's file system.
function mirrorIntoModule(mod, file) {
  mod.FS.mkdirTree(path.dirname(file));
  mod.FS.writeFile(file, fs.readFileSync(file));
}

function moduleFile(mod, file) {
  try {
    return Buffer.from(mod.FS.readFile(file));
  } catch (e) {
    return null;
  }
}

function nativeFile(file) {
  try {
    return fs.readFileSync(file);
  } catch (e) {
    return null;
  }
}

// A folder for the files of one case, the same path in both worlds.
function caseFolder(mod, name) {
  const dir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), `fa3web-${name}-`));
  mod.FS.mkdirTree(dir);
  return dir;
}

module.exports = { root, site, fa3calc, workFolder, loadModule, runNative, mirrorIntoModule, moduleFile, nativeFile, caseFolder };
