// The page in headless Chromium, driven by puppeteer-core, served from
// 127.0.0.1 on a free port and opened from disk: files given through the
// chooser and by a drop, every download compared with the native programs'
// outputs, a refused file, tiling, the zip of everything, and no request
// outside the page's own origin. The display times of a large picture and
// of a tiled page are printed, not asserted.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, test } = require('node:test');

const puppeteer = require('puppeteer-core');
const h = require('./helpers.js');

const kChromium = process.env.WEFT_CHROMIUM || '/usr/bin/chromium';
const kFlags = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
const kRasterSamples = ['poster.hp3', 'tower.hp3', 'wide.hp2', 'odd.hp3', 'tile01.hp1'];
const kTiles = Array.from({ length: 15 }, (_, k) => `tile${String(k + 1).padStart(2, '0')}.hp1`);
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

// Serves the site's files, and nothing else, from 127.0.0.1.
function serveSite() {
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://x').pathname) || 'index.html';
    const file = path.join(h.site, name);
    if (!fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(name)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A page file of three tiles, given to the page and rendered by weftrender.
const threePages = h.scratchFile('THREE.HPC', h.nativeTiles(['tile01.hp1', 'tile02.hp1', 'tile03.hp1']));
let server;
let origin;
let profile; // the browser's fresh profile folder
let browser;
let page;
let downloads;
const requests = [];

before(async () => {
  server = await serveSite();
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'weft-chromium-'));
  downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'weft-downloads-'));
  browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    args: [...kFlags, `--user-data-dir=${profile}`],
  });
  page = await openPage(`${origin}/index.html`);
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
});

after(async () => {
  await browser?.close();
  server?.close();
  // The browser may still be writing its cache as it exits.
  for (const folder of [profile, downloads]) {
    fs.rmSync(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
});

// Opens `url` in a new tab, every request it makes recorded, and waits for
// the module to be ready.
async function openPage(url) {
  const tab = await browser.newPage();
  tab.on('request', (request) => requests.push(request.url()));
  tab.on('pageerror', (error) => {
    throw error;
  });
  await tab.setViewport({ width: 1200, height: 900 });
  await tab.goto(url);
  await tab.waitForFunction(() => document.getElementById('status').textContent === 'Ready.');
  return tab;
}

// Waits until every file given has been handled, and returns their
// elements' names and states, in order.
async function settle(tab = page) {
  await tab.waitForFunction(
    () => !document.querySelector('[data-file][data-state="working"]'),
    { timeout: 60000 }
  );
  return tab.$$eval('[data-file]', (all) => all.map((e) => [e.dataset.file, e.dataset.state]));
}

function article(name) {
  return `[data-file="${name}"]`;
}

// Returns the bytes a link of the page downloads.
async function linkBytes(selector, tab = page) {
  const base64 = await tab.$eval(selector, async (link) => {
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Returns a canvas's dots as pbmDots gives a PBM's: 1 for black, 0 for
// white, and throws on any other colour.
async function canvasDots(selector, tab = page) {
  return tab.$eval(selector, (canvas) => {
    const { width, height } = canvas;
    const rgba = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const rows = new Array(width * height);
    for (let p = 0; p < width * height; p++) {
      const pixel = rgba[4 * p] + rgba[4 * p + 1] + rgba[4 * p + 2];
      if ((pixel !== 0 && pixel !== 765) || rgba[4 * p + 3] !== 255) {
        throw new Error(`pixel ${p} is neither black nor white`);
      }
      rows[p] = pixel === 0 ? '1' : '0';
    }
    return { width, height, rows: rows.join('') };
  });
}

// Drops files on the page as a person drags them from a file manager.
async function dropFiles(files, tab = page) {
  const given = files.map((file) => [path.basename(file), fs.readFileSync(file).toString('base64')]);
  await tab.$eval(
    '#drop',
    (zone, given) => {
      const transfer = new DataTransfer();
      for (const [name, base64] of given) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        transfer.items.add(new File([bytes], name));
      }
      zone.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      zone.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    },
    given
  );
}

async function chooseFiles(files, tab = page) {
  const input = await tab.$('input[type=file]');
  await input.uploadFile(...files);
}

// Checks every download of the raster file `name`'s element against the
// native programs' outputs of the same file.
async function checkRasterDownloads(name, file, tab = page) {
  const formats = await tab.$$eval(`${article(name)} a[download]`, (links) =>
    links.map((link) => [link.dataset.format, link.getAttribute('download')])
  );
  assert.deepEqual(
    formats.map(([format]) => format),
    ['tiff', 'g4', 'png', 'pbm', 'pdf'].filter((format) => formats.some(([f]) => f === format)),
    name
  );
  for (const format of ['tiff', 'pbm']) {
    assert.ok(formats.some(([f]) => f === format), `${name}: ${format} offered`);
  }
  for (const [format, download] of formats) {
    const bytes = await linkBytes(`${article(name)} a[data-format="${format}"]`, tab);
    if (format === 'tiff' || format === 'pbm') {
      const expected = h.run(h.nativeProgram('weftconv'), ['-f', format, '-c', file]);
      h.assertSameBytes(bytes, expected, `${name} ${format}`);
    } else if (format === 'g4' || format === 'png') {
      const extension = format === 'png' ? '.png' : '.tif';
      const mine = h.scratchFile(`web${extension}`, bytes);
      const theirs = h.scratchFile(`native${extension}`, h.run(h.nativeProgram('weftconv'), ['-f', format, '-c', file]));
      h.assertSameDots(h.imageDots(mine), h.imageDots(theirs), `${name} ${format}`);
      assert.equal(h.statedResolution(mine), h.statedResolution(theirs), `${name} ${format}`);
    } else if (format === 'pdf') {
      const mine = h.scratchFile('web.pdf', bytes);
      const theirs = h.scratchFile(download, '');
      h.run(h.nativeProgram('weftrender'), ['-o', theirs, file]);
      assert.equal(h.pdfPages(mine), h.pdfPages(theirs), `${name} pdf`);
      h.assertSameDots(h.pdfDots(mine, 1, 150), h.pdfDots(theirs, 1, 150), `${name} pdf`);
    }
  }
}

// Returns weftrender's PNG of sheet `page` of `file` at `dpi`.
function nativeSheet(file, dpi, page) {
  const png = h.scratchFile('sheet.png', '');
  h.run(h.nativeProgram('weftrender'), ['-r', String(dpi), '-p', String(page), '-o', png, file]);
  return png;
}

describe('the page', () => {
  test('files given through the chooser: pictures, a page file and a refused file', async () => {
    const bad = h.scratchFile('notes.txt', 'a shopping list\n');
    await chooseFiles([...kRasterSamples.map(h.sample), bad, threePages]);
    const states = await settle();
    assert.deepEqual(states, [
      ...kRasterSamples.map((name) => [name, 'done']),
      ['notes.txt', 'error'],
      ['THREE.HPC', (await page.$eval(article('THREE.HPC'), (e) => e.dataset.state))],
    ]);
    assert.equal(
      await page.$eval(`${article('notes.txt')} .reason`, (e) => e.textContent),
      'not a raster file'
    );
  });

  test('each picture holds weftconv\'s dots, and each download is the programs\' file', async () => {
    for (const name of kRasterSamples) {
      const expected = h.pbmDots(h.run(h.nativeProgram('weftconv'), ['-f', 'pbm', '-c', h.sample(name)]));
      h.assertSameDots(await canvasDots(`${article(name)} canvas[data-role="picture"]`), expected, name);
      const names = await page.$$eval(`${article(name)} a[download]`, (links) =>
        Object.fromEntries(links.map((link) => [link.dataset.format, link.getAttribute('download')]))
      );
      const tiffName = path.basename(
        / -> (.*) \(/.exec(h.run(h.nativeProgram('weftconv'), ['-v', '-o', h.scratch, h.sample(name)]).toString())[1]
      );
      assert.equal(names.tiff, tiffName, name);
      await checkRasterDownloads(name, h.sample(name));
    }
  });

  test('a page file is shown sheet by sheet, with weftrender\'s dots and downloads', async () => {
    const sheets = await page.$$eval(`${article('THREE.HPC')} canvas[data-role="sheet"]`, (all) =>
      all.map((c) => [Number(c.dataset.page), Number(c.dataset.dpi)])
    );
    assert.deepEqual(sheets.map(([number]) => number), [1]);
    const file = threePages;
    for (const [number, dpi] of sheets) {
      h.assertSameDots(
        await canvasDots(`${article('THREE.HPC')} canvas[data-page="${number}"]`),
        h.imageDots(nativeSheet(file, dpi, number)),
        `sheet ${number}`
      );
    }
    const png = await linkBytes(`${article('THREE.HPC')} a[data-format="png"]`);
    h.assertSameDots(
      h.imageDots(h.scratchFile('web.png', png)),
      h.imageDots(nativeSheet(file, 300, 1)),
      'the PNG of sheet 1'
    );
    const pdf = h.scratchFile('web.pdf', await linkBytes(`${article('THREE.HPC')} a[data-format="pdf"]`));
    const theirs = h.scratchFile('THREE.pdf', '');
    h.run(h.nativeProgram('weftrender'), ['-o', theirs, file]);
    h.assertSameDots(h.pdfDots(pdf, 1, 100), h.pdfDots(theirs, 1, 100), 'the PDF');
  });

  // The README's picture of the page is the desktop one (docs/web-page.png).
  test('screenshots of the page, on a desktop and on a phone', async () => {
    for (const [name, width, height] of [['desktop', 1200, 1400], ['phone', 390, 844]]) {
      await page.setViewport({ width, height });
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: path.join(h.site, '..', `page-${name}.png`) });
    }
    await page.setViewport({ width: 1200, height: 900 });
  });

  test('files dropped on the page, then tiled as wefttile tiles them', async () => {
    await dropFiles(kTiles.slice(1).map(h.sample));
    const states = await settle();
    assert.deepEqual(states.slice(-14), kTiles.slice(1).map((name) => [name, 'done']));
    await page.click('button[data-action="tile"]');
    await page.waitForSelector(`${article('WEFTTILE.HPC')}[data-state="done"], ${article('WEFTTILE.HPC')}[data-state="error"]`);
    const tiled = await linkBytes(`${article('WEFTTILE.HPC')} a[data-format="hpc"]`);
    h.assertSameBytes(h.maskClock(tiled), h.maskClock(h.nativeTiles(kTiles)), 'the tiled page');
  });

  test('"download all" gives one zip of every download, a folder per format', async () => {
    const links = await page.$$eval('a[download]', (all) =>
      all.map((link) => `${link.dataset.format}/${link.getAttribute('download')}`)
    );
    await page.click('button[data-action="zip"]');
    const zip = path.join(downloads, 'weft.zip');
    for (let wait = 0; wait < 600 && !fs.existsSync(zip); wait++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const entries = h.zipEntries(zip);
    assert.deepEqual(entries.map((entry) => entry.name).sort(), links.sort());
    for (const entry of entries) {
      const [format, name] = entry.name.split('/');
      const link = `a[data-format="${format}"][download="${name}"]`;
      h.assertSameBytes(entry.bytes, await linkBytes(link), entry.name);
    }
  });

  test('display times (printed, not asserted)', async (t) => {
    const large = path.join(h.scratch, 'large.hp3');
    h.run(h.nativeProgram('make_raster'), ['--pattern', 'rings', '--size', '2400x3000', large]);
    await chooseFiles([large]);
    await settle();
    const shown = await page.$eval(article('large.hp3'), (e) => e.dataset.shownMs);
    const tiledShown = await page.$eval(article('WEFTTILE.HPC'), (e) => e.dataset.shownMs);
    t.diagnostic(`a 2400 x 3000 picture shown ${shown} ms after it was given`);
    t.diagnostic(`a page of 15 tiles shown ${tiledShown} ms after the tile button was pressed`);
    console.log(`display: 2400 x 3000 picture ${shown} ms; page of 15 tiles ${tiledShown} ms`);
    assert.equal(await page.$eval(`${article('large.hp3')} canvas`, (c) => `${c.width}x${c.height}`), '2400x3000');
  });

  test('opened from disk, it works the same', async () => {
    const tab = await openPage(`file://${path.join(h.site, 'index.html')}`);
    await chooseFiles([h.sample('poster.hp3')], tab);
    assert.deepEqual(await settle(tab), [['poster.hp3', 'done']]);
    await checkRasterDownloads('poster.hp3', h.sample('poster.hp3'), tab);
    await tab.close();
  });

  test('no request leaves the page\'s own origin', () => {
    const outside = requests.filter(
      (url) =>
        !url.startsWith(`${origin}/`) &&
        !url.startsWith(`blob:${origin}/`) &&
        !url.startsWith(`file://${h.site}/`) &&
        !url.startsWith('blob:null/') &&
        !url.startsWith('data:')
    );
    assert.deepEqual(outside, []);
    assert.ok(requests.length > 0);
  });
});
