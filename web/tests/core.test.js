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
        h.assertSameDots(h.imageDots(mine), h.imageDots(theirs), `${name} ${format}`);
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
      h.assertSameDots({ width: info.width, height: info.height, rows: dots }, pbm, name);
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
    assert.throws(() => core.tile([]), new WeftRefusal('not written: no file could be tiled'));
  });
});

describe('render', () => {
  // A page file of one sheet, and one of two: sixteen tiles.
  const pageFiles = [
    ['THREE.HPC', ['tile01.hp1', 'tile02.hp1', 'tile03.hp1']],
    ['SIXTEEN.HPC', [...kTiles, 'tile01.hp1']],
  ];

  // Returns weftrender's PNG of sheet `page` of `file` at `dpi`.
  function nativeSheet(file, dpi, page) {
    const png = h.scratchFile('sheet.png', '');
    h.run(h.nativeProgram('weftrender'), ['-r', String(dpi), '-p', String(page), '-o', png, file]);
    return png;
  }

  test('every sheet, drawn at a resolution, holds weftrender\'s dots', () => {
    for (const [name, tiles] of pageFiles) {
      const file = h.scratchFile(name, h.nativeTiles(tiles));
      for (const dpi of [100, 75]) {
        const sheets = [];
        const count = core.sheets(fs.readFileSync(file), dpi, (page, width, height, rgba) => {
          let rows = '';
          for (let at = 0; at < rgba.length; at += 4) {
            rows += rgba[at] === 0 ? '1' : '0';
          }
          sheets.push({ width, height, rows });
        });
        assert.equal(count, tiles.length > 15 ? 2 : 1, name);
        sheets.forEach((sheet, k) =>
          h.assertSameDots(sheet, h.imageDots(nativeSheet(file, dpi, k + 1)), `${name} sheet ${k + 1} at ${dpi}`)
        );
      }
    }
  });

  test('a sheet\'s PNG: the dots and resolution of weftrender -r DPI -p PAGE', () => {
    const [name, tiles] = pageFiles[1];
    const file = h.scratchFile(name, h.nativeTiles(tiles));
    for (const page of [1, 2]) {
      const mine = h.scratchFile('web.png', core.sheetPng(fs.readFileSync(file), 300, page));
      const theirs = nativeSheet(file, 300, page);
      h.assertSameDots(h.imageDots(mine), h.imageDots(theirs), `sheet ${page}`);
      assert.equal(h.statedResolution(mine), h.statedResolution(theirs), `sheet ${page}`);
    }
    assert.throws(() => core.sheetPng(fs.readFileSync(file), 300, 3), /has no page of those asked for \(it has 2\)/);
  });

  test('the PDF of a page file and of a raster file draws weftrender\'s dots', () => {
    const [name, tiles] = pageFiles[1];
    const inputs = [h.scratchFile(name, h.nativeTiles(tiles)), h.sample('poster.hp3'), h.sample('odd.hp3')];
    for (const input of inputs) {
      const mine = h.scratchFile('web.pdf', core.pdf(fs.readFileSync(input), path.basename(input)));
      const theirs = h.scratchFile('native.pdf', '');
      h.run(h.nativeProgram('weftrender'), ['-o', theirs, input]);
      assert.equal(h.pdfPages(mine), h.pdfPages(theirs), input);
      for (let page = 1; page <= h.pdfPages(theirs); page++) {
        h.assertSameDots(h.pdfDots(mine, page, 100), h.pdfDots(theirs, page, 100), `${input} page ${page}`);
      }
    }
  });

  test('the PNG names of the sheets, as weftrender gives them', () => {
    // file name, page, name of its PNG
    const cases = [
      ['SAMPLES.HPC', 1, 'SAMPLES.png'],
      ['SAMPLES.HPC', 2, 'SAMPLES-2.png'],
      ['dir/my.page.hpc', 12, 'my.page-12.png'],
      ['NOEXT', 1, 'NOEXT.png'],
    ];
    for (const [name, page, png] of cases) {
      assert.equal(core.sheetName(name, page), png, `${name} ${page}`);
    }
  });

  test('a file that prints no sheet is refused in the renderer\'s words', () => {
    const empty = Buffer.from('\x1bE\x1bE', 'latin1');
    assert.throws(() => core.sheets(empty, 100, () => {}), new WeftRefusal('prints no page'));
    assert.throws(() => core.pdf(empty, 'EMPTY.HPC'), new WeftRefusal('prints no page'));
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
