// What the page's tests share: where the site, the native programs and the
// samples are, running the native programs, and reading the files both
// make with readers nobody here wrote (netpbm, poppler, unzip).
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// Set by web/tests/run.sh.
const site = process.env.WEFT_SITE;
const native = process.env.WEFT_NATIVE;
const samples = process.env.WEFT_SAMPLES;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'weft-web-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));

// Runs a command and returns its standard output as bytes.
function run(program, args, options = {}) {
  return execFileSync(program, args, { maxBuffer: 1 << 28, stdio: ['pipe', 'pipe', 'pipe'], ...options });
}

function nativeProgram(name) {
  return path.join(native, name);
}

function sample(name) {
  return path.join(samples, name);
}

// Writes `bytes` to a new file in the scratch folder and returns its path.
let scratchCount = 0;
function scratchFile(name, bytes) {
  const folder = path.join(scratch, String(++scratchCount));
  fs.mkdirSync(folder);
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  return file;
}

// Returns the dots of a PBM file (P4) as {width, height, rows}: rows is a
// string of '0' and '1', a row after another, so two are compared at once
// and a difference shows where it is.
function pbmDots(pbm) {
  const text = pbm.toString('latin1');
  const match = /^P4\s+(?:#.*\s+)*(\d+)\s+(\d+)\s/.exec(text);
  if (!match) {
    throw new Error('not a raw PBM file');
  }
  const width = Number(match[1]);
  const height = Number(match[2]);
  const stride = (width + 7) >> 3;
  const data = pbm.subarray(match[0].length);
  let rows = '';
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      rows += (data[y * stride + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
  }
  return { width, height, rows };
}

// The dots of an image file, read by netpbm: TIFF (any compression), PNG
// or PBM.
function imageDots(file) {
  const pnm = file.endsWith('.png')
    ? run('pngtopnm', [file])
    : file.endsWith('.pbm')
      ? fs.readFileSync(file)
      : run('tifftopnm', [file]);
  return pbmDots(pnm);
}

// The dots of a PDF's page `page`, drawn by poppler at `dpi`, as a PBM's.
function pdfDots(file, page, dpi) {
  const out = path.join(scratch, `pdf-${++scratchCount}`);
  run('pdftoppm', ['-mono', '-r', String(dpi), '-f', String(page), '-l', String(page), '-singlefile', file, out]);
  return pbmDots(fs.readFileSync(`${out}.pbm`));
}

// The number of pages of a PDF, as poppler reads it.
function pdfPages(file) {
  return Number(/Pages:\s+(\d+)/.exec(run('pdfinfo', [file]).toString())[1]);
}

// The resolution a TIFF or PNG states, as "X x Y" dots per inch.
function statedResolution(file) {
  if (file.endsWith('.png')) {
    const bytes = fs.readFileSync(file);
    const at = bytes.indexOf('pHYs');
    if (at < 0) {
      return 'none';
    }
    // pHYs: dots per metre in x and y, then the unit (1: the metre).
    const x = bytes.readUInt32BE(at + 4);
    const y = bytes.readUInt32BE(at + 8);
    return `${Math.round(x * 0.0254)} x ${Math.round(y * 0.0254)}`;
  }
  const info = run('tiffinfo', [file]).toString();
  const match = /Resolution: ([\d.]+), ([\d.]+)/.exec(info);
  return match ? `${Math.round(match[1])} x ${Math.round(match[2])}` : 'none';
}

// A page file with its title's time and date masked: the only bytes that
// differ between two runs of the combiner.
function maskClock(page) {
  const text = Buffer.from(page)
    .toString('latin1')
    .replace(/\d\d:\d\d:\d\d/g, 'HH:MM:SS')
    .replace(/\d\d\/\d\d\/\d\d/g, 'MM/DD/YY');
  return Buffer.from(text, 'latin1');
}

// Returns the page file that wefttile makes of the samples `names`, under
// the name the page gives its own.
function nativeTiles(names) {
  const page = scratchFile('WEFTTILE.HPC', '');
  run(nativeProgram('wefttile'), ['-o', page, ...names.map(sample)]);
  return fs.readFileSync(page);
}

// The names and contents of a zip's files, read by Python's zipfile, which
// also checks every file's CRC-32.
function zipEntries(file) {
  const script = [
    'import base64, json, sys, zipfile',
    'z = zipfile.ZipFile(sys.argv[1])',
    'assert z.testzip() is None',
    'print(json.dumps([[i.filename, base64.b64encode(z.read(i)).decode()] for i in z.infolist()]))',
  ].join('\n');
  const entries = JSON.parse(run('python3', ['-c', script, file]).toString());
  return entries.map(([name, data]) => ({ name, bytes: Buffer.from(data, 'base64') }));
}

// Asserts that two pictures hold the same dots ({width, height, rows} as
// pbmDots gives them); a difference is told by its first dot.
function assertSameDots(actual, expected, what) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    throw new Error(`${what}: ${actual.width} x ${actual.height} dots against ${expected.width} x ${expected.height}`);
  }
  if (actual.rows !== expected.rows) {
    let at = 0;
    while (actual.rows[at] === expected.rows[at]) {
      at++;
    }
    const x = at % actual.width;
    const y = Math.floor(at / actual.width);
    throw new Error(`${what}: the dots differ first at x ${x}, y ${y}`);
  }
}

// Asserts that two files' bytes are the same; a difference is told by its
// offset, not by a dump of both.
function assertSameBytes(actual, expected, what) {
  const a = Buffer.from(actual);
  const b = Buffer.from(expected);
  if (a.equals(b)) {
    return;
  }
  let at = 0;
  while (at < a.length && at < b.length && a[at] === b[at]) {
    at++;
  }
  const near = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 16), at + 16).toString('latin1'));
  throw new Error(`${what}: ${a.length} bytes against ${b.length}, first difference at ${at}: ${near(a)} against ${near(b)}`);
}

module.exports = {
  site,
  native,
  samples,
  scratch,
  run,
  nativeProgram,
  sample,
  scratchFile,
  pbmDots,
  imageDots,
  pdfDots,
  pdfPages,
  statedResolution,
  maskClock,
  nativeTiles,
  zipEntries,
  assertSameBytes,
  assertSameDots,
};
