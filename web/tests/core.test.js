// The module's functions under node, through core.js as the page calls
// them, each output compared with the native programs' of the same run.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { before, describe, test } = require('node:test');

const h = require('./helpers.js');
const { bindCore, WeftRefusal } = require(path.join(h.site, 'core.js'));
const { makeZip, crc32 } = require(path.join(h.site, 'zip.js'));
const createWeft = require(path.join(h.site, 'weft.js'));

const kRasterSamples = ['poster.hp3', 'tower.hp3', 'wide.hp2', 'odd.hp3', 'tile01.hp1'];
const kTiles = Array.from({ length: 15 }, (_, k) => `tile${String(k + 1).padStart(2, '0')}.hp1`);

let core;
before(async () => {
  core = bindCore(await createWeft());
});

function sampleBytes(name) {
  return fs.readFileSync(h.sample(name));
}

// Returns `bytes` as a raster file's header with its width field replaced
// by `width`, four characters.
function withWidth(bytes, width) {
  const text = Buffer.from(bytes).toString('latin1');
  return Buffer.from(text.replace(/(\x1b\*p)\d{4}x/, `$1${width}x`), 'latin1');
}

describe('describe', () => {
  test('a raster file: its size, resolution and the names weftconv and weftrender give', () => {
    for (const name of kRasterSamples) {
      const info = core.describe(sampleBytes(name), `some/dir/${name}`);
      const verbose = h
        .run(h.nativeProgram('weftconv'), ['-v', '-o', h.scratch, h.sample(name)])
        .toString();
      // weftconv -v: "IN -> OUT (W x H, R dpi)".
      const [, out, width, height, dpi] = / -> (.*) \((\d+) x (\d+), (\d+) dpi\)/.exec(verbose);
      assert.equal(info.kind, 'raster', name);
      assert.deepEqual([info.width, info.height, info.resolution], [+width, +height, +dpi], name);
      assert.equal(info.outputs.tiff, path.basename(out), name);
      assert.equal(info.outputs.pbm, name.replace(/\..*/, '.pbm'), name);
      assert.equal(info.outputs.pdf, name.replace(/\.[^.]*$/, '.pdf'), name);
    }
  });

  test('a file that is neither is refused in the converter\'s words', () => {
    const poster = sampleBytes('poster.hp3');
    // clang-format-like table: bytes, the reason weftconv gives.
    const cases = [
      ['plain text', Buffer.from('a shopping list\n'), 'not a raster file'],
      ['an empty file', Buffer.alloc(0), 'not a raster file'],
      ['a header cut short', poster.subarray(0, 20), 'not a raster file'],
      ['a negative width', withWidth(poster, '-800'), 'negative size -800 x 600'],
      ['a width of 0', withWidth(poster, '0000'), 'empty size 0 x 600'],
    ];
    for (const [what, bytes, reason] of cases) {
      const file = h.scratchFile('bad.hp1', bytes);
      let native = '';
      try {
        h.run(h.nativeProgram('weftconv'), ['-c', file]);
      } catch (error) {
        native = error.stderr.toString();
      }
      assert.equal(native, `weftconv: ${file}: ${reason}\n`, what);
      assert.deepEqual(core.describe(bytes, 'bad.hp1'), { kind: 'refused', reason }, what);
      assert.throws(() => core.convert(bytes, 'tiff'), new WeftRefusal(reason), what);
    }
  });

  test('a page file of printer commands', () => {
    const page = h.run(h.nativeProgram('wefttile'), ['-o', '-', h.sample('tile01.hp1')]);
    assert.deepEqual(core.describe(page, 'MY.PAGE.HPC'), {
      kind: 'page',
      outputs: { pdf: 'MY.PAGE.pdf', png: 'MY.PAGE.png' },
    });
  });
});

describe('convert', () => {
  test('TIFF and PBM: byte for byte weftconv -f FORMAT -c', () => {
    for (const name of kRasterSamples) {
      for (const format of ['tiff', 'pbm']) {
        const expected = h.run(h.nativeProgram('weftconv'), ['-f', format, '-c', h.sample(name)]);
        h.assertSameBytes(core.convert(sampleBytes(name), format), expected, `${name} ${format}`);
      }
    }
  });

  test('Group 4 TIFF and PNG: the same dots and resolution as weftconv\'s', (t) => {
    const built = core.describe(sampleBytes('poster.hp3'), 'poster.hp3').outputs;
    for (const format of ['g4', 'png']) {
      if (!built[format]) {
        t.diagnostic(`${format} is not built into this module`);
        continue;
      }
      for (const name of kRasterSamples) {
        const extension = format === 'png' ? '.png' : '.tif';
        const mine = h.scratchFile(`web${extension}`, core.convert(sampleBytes(name), format));
        const theirs = h.scratchFile(
          `native${extension}`,
          h.run(h.nativeProgram('weftconv'), ['-f', format, '-c', h.sample(name)])
        );
        assert.deepEqual(h.imageDots(mine), h.imageDots(theirs), `${name} ${format}`);
        assert.equal(h.statedResolution(mine), h.statedResolution(theirs), `${name} ${format}`);
      }
    }
  });

  test('the picture: ink black and paper white, dot for dot', () => {
    for (const name of kRasterSamples) {
      const info = core.describe(sampleBytes(name), name);
      const pbm = h.pbmDots(h.run(h.nativeProgram('weftconv'), ['-f', 'pbm', '-c', h.sample(name)]));
      const dots = core.picture(sampleBytes(name), (rgba) => {
        assert.equal(rgba.length, info.width * info.height * 4, name);
        let rows = '';
        for (let at = 0; at < rgba.length; at += 4) {
          const pixel = rgba.slice(at, at + 4).join();
          assert.ok(pixel === '0,0,0,255' || pixel === '255,255,255,255', `${name}: ${pixel}`);
          rows += rgba[at] === 0 ? '1' : '0';
        }
        return rows;
      });
      assert.equal(dots, pbm.rows, name);
    }
  });
});

describe('tile', () => {
  // Sixteen tiles make two pages: fifteen on the first, one on the second.
  test('wefttile\'s page file, only the title\'s time and date differing', () => {
    for (const names of [kTiles, [...kTiles, 'tile03.hp1'], ['tile07.hp1']]) {
      const files = names.map((name) => ({ name, bytes: sampleBytes(name) }));
      const expected = h.nativeTiles(names);
      const tiled = core.tile(files);
      h.assertSameBytes(h.maskClock(tiled), h.maskClock(expected), `${names.length} tiles`);
      assert.ok(!h.maskClock(tiled).equals(Buffer.from(tiled)), 'the title has a clock');
    }
  });

  test('a picture of another size is refused with the combiner\'s reason', () => {
    const files = [
      { name: 'tile01.hp1', bytes: sampleBytes('tile01.hp1') },
      { name: 'wide.hp2', bytes: sampleBytes('wide.hp2') },
    ];
    assert.throws(() => core.tile(files), /^WeftRefusal: wide\.hp2: size 1280 x \d+, not 640 x 480$/);
  });
});

describe('zip', () => {
  test('Python\'s zipfile reads back every file, named and whole', () => {
    const files = [
      { name: 'poster.tf1', bytes: sampleBytes('poster.hp3') },
      { name: 'empty.pbm', bytes: new Uint8Array(0) },
      { name: 'Zeichnung-ä.png', bytes: sampleBytes('tile01.hp1') },
    ];
    const zip = h.scratchFile('all.zip', makeZip(files));
    const read = h.zipEntries(zip);
    assert.deepEqual(
      read.map((entry) => entry.name),
      files.map((file) => file.name)
    );
    read.forEach((entry, k) => assert.ok(entry.bytes.equals(Buffer.from(files[k].bytes)), entry.name));
  });

  test('CRC-32 of the check string', () => {
    assert.equal(crc32(Buffer.from('123456789')), 0xcbf43926);
  });
});
