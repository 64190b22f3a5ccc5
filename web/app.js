// The page: files given by the chooser or dropped are handled one after the
// other, in the order given. Each gets an article with data-file (its name)
// and data-state (working, then done or error):
//   a raster file   its picture (canvas data-role="picture", one canvas
//                   pixel a dot), size and resolution, and a download per
//                   format (a[download][data-format])
//   a page file     a canvas per sheet (data-role="sheet", data-page,
//                   data-dpi) and its PDF and PNG sheets
//   anything else   the reason it is refused, in the converter's words
// Everything is done by the module (weft.js, through core.js); nothing
// leaves the computer.
'use strict';

(function () {
  const list = document.getElementById('list');
  const status = document.getElementById('status');
  const drop = document.getElementById('drop');
  const chooser = document.getElementById('files');
  const tileButton = document.querySelector('button[data-action="tile"]');
  const zipButton = document.querySelector('button[data-action="zip"]');

  // The raster formats offered, in order, with their labels and types.
  const kFormats = [
    { format: 'tiff', label: 'TIFF', type: 'image/tiff' },
    { format: 'g4', label: 'Group 4 TIFF', type: 'image/tiff' },
    { format: 'png', label: 'PNG', type: 'image/png' },
    { format: 'pbm', label: 'PBM', type: 'image/x-portable-bitmap' },
    { format: 'pdf', label: 'PDF', type: 'application/pdf' },
  ];
  // The page file the tile button makes: wefttile's default name.
  const kTiledName = 'WEFTTILE.HPC';
  // The resolution the sheets are shown at; their PNG downloads are at
  // weftrender's default.
  const kSheetDpi = 100;
  const kPngDpi = 300;

  let core = null;
  // Every file given, in order: {name, bytes, info, element, outputs}, where
  // outputs are the downloads made for it: [{format, name, blob}].
  const given = [];
  let tiled = null; // the tiled page file, as an entry of the same kind
  // Files are handled one at a time, in the order given.
  let queue = new Promise((resolve) => {
    createWeft().then((module) => {
      core = WeftCore.bindCore(module);
      status.textContent = 'Ready.';
      resolve();
    });
  });

  // ---- Elements ---------------------------------------------------------

  function element(tag, attributes = {}, text = '') {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      made.setAttribute(name, value);
    }
    if (text) {
      made.textContent = text;
    }
    return made;
  }

  function sizeText(bytes) {
    if (bytes < 1024) {
      return `${bytes} B`;
    }
    if (bytes < 1024 * 1024) {
      return `${(bytes / 1024).toFixed(1)} KB`;
    }
    return `${(bytes / 1024 / 1024).toFixed(1)} MB`;
  }

  // Adds a download of `bytes` named `name` to the entry's list of links.
  function addDownload(entry, links, format, label, name, bytes, type) {
    const blob = new Blob([bytes], { type });
    entry.outputs.push({ format, name, blob });
    const link = element('a', {
      href: URL.createObjectURL(blob),
      download: name,
      'data-format': format,
      title: name,
    });
    link.textContent = `${label} (${sizeText(bytes.length)})`;
    const item = element('li');
    item.append(link);
    links.append(item);
  }

  function refuse(entry, reason) {
    const text = element('p', { class: 'reason' }, reason);
    entry.element.append(text);
    entry.element.dataset.state = 'error';
  }

  // Lets the browser show what is drawn before the next step.
  function nextFrame() {
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  }

  // ---- Raster files -----------------------------------------------------

  async function showRaster(entry, givenAt) {
    const { info } = entry;
    const facts = `${info.width} × ${info.height} dots, ${info.resolution} dpi`;
    entry.element.append(element('p', { class: 'facts' }, facts));
    const canvas = element('canvas', {
      'data-role': 'picture',
      width: info.width,
      height: info.height,
      'aria-label': `Picture of ${entry.name}, ${facts}`,
      role: 'img',
    });
    entry.element.append(canvas);
    core.picture(entry.bytes, (rgba) => {
      canvas.getContext('2d').putImageData(new ImageData(rgba, info.width, info.height), 0, 0);
    });
    await nextFrame();
    entry.element.dataset.shownMs = Math.round(performance.now() - givenAt);
    const links = element('ul', { class: 'downloads', 'aria-label': `Downloads of ${entry.name}` });
    entry.element.append(links);
    for (const { format, label, type } of kFormats) {
      const name = info.outputs[format];
      if (name === undefined) {
        continue;
      }
      const bytes = format === 'pdf' ? core.pdf(entry.bytes, entry.name) : core.convert(entry.bytes, format);
      addDownload(entry, links, format, label, name, bytes, type);
    }
  }

  // ---- Page files -------------------------------------------------------

  async function showPages(entry, givenAt) {
    entry.element.classList.add('pages');
    const sheets = element('div', { class: 'sheets' });
    entry.element.append(sheets);
    const count = core.sheets(entry.bytes, kSheetDpi, (page, width, height, rgba) => {
      const figure = element('figure');
      const canvas = element('canvas', {
        'data-role': 'sheet',
        'data-page': page,
        'data-dpi': kSheetDpi,
        width,
        height,
        role: 'img',
        'aria-label': `Sheet ${page} of ${entry.name}`,
      });
      canvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
      figure.append(canvas, element('figcaption', {}, `Sheet ${page}`));
      sheets.append(figure);
    });
    entry.element.insertBefore(
      element('p', { class: 'facts' }, count === 1 ? '1 sheet' : `${count} sheets`),
      sheets
    );
    await nextFrame();
    entry.element.dataset.shownMs = Math.round(performance.now() - givenAt);
    const links = element('ul', { class: 'downloads', 'aria-label': `Downloads of ${entry.name}` });
    entry.element.append(links);
    if (entry === tiled) {
      addDownload(entry, links, 'hpc', 'Page file', kTiledName, entry.bytes, 'application/vnd.hp-pcl');
    }
    const pdf = core.pdf(entry.bytes, entry.name);
    addDownload(entry, links, 'pdf', 'PDF', entry.info.outputs.pdf, pdf, 'application/pdf');
    for (let page = 1; page <= count; page++) {
      const png = core.sheetPng(entry.bytes, kPngDpi, page);
      const name = core.sheetName(entry.name, page);
      addDownload(entry, links, 'png', `PNG sheet ${page}`, name, png, 'image/png');
    }
  }

  // ---- Handling a file --------------------------------------------------

  function newEntry(name) {
    const entry = { name, bytes: null, info: null, outputs: [], element: element('article') };
    entry.element.dataset.file = name;
    entry.element.dataset.state = 'working';
    entry.element.append(element('h2', {}, name));
    return entry;
  }

  async function handle(entry, givenAt) {
    try {
      entry.info = core.describe(entry.bytes, entry.name);
      if (entry.info.kind === 'raster') {
        await showRaster(entry, givenAt);
      } else if (entry.info.kind === 'page') {
        await showPages(entry, givenAt);
      } else {
        refuse(entry, entry.info.reason);
      }
    } catch (error) {
      refuse(entry, error.message);
    }
    if (entry.element.dataset.state !== 'error') {
      entry.element.dataset.state = 'done';
    }
    updateButtons();
  }

  function addFiles(files) {
    const givenAt = performance.now();
    for (const file of Array.from(files)) {
      const entry = newEntry(file.name);
      given.push(entry);
      list.append(entry.element);
      const reading = file.arrayBuffer();
      queue = queue.then(async () => {
        try {
          entry.bytes = new Uint8Array(await reading);
        } catch (error) {
          refuse(entry, error.message);
          return;
        }
        await handle(entry, givenAt);
      });
    }
    const count = given.length;
    queue = queue.then(() => {
      status.textContent = count === 1 ? '1 file.' : `${count} files.`;
    });
  }

  // ---- Tiling and the zip -----------------------------------------------

  function tiles() {
    return given.filter(
      (entry) =>
        entry.element.dataset.state === 'done' &&
        entry.info.kind === 'raster' &&
        entry.info.width === 640 &&
        entry.info.height === 480
    );
  }

  function updateButtons() {
    tileButton.disabled = tiles().length === 0;
    zipButton.disabled = !given.some((entry) => entry.outputs.length > 0) && !tiled;
  }

  function tile() {
    const files = tiles().map((entry) => ({ name: entry.name, bytes: entry.bytes }));
    const givenAt = performance.now();
    queue = queue.then(async () => {
      if (tiled) {
        tiled.element.remove();
      }
      tiled = newEntry(kTiledName);
      list.prepend(tiled.element);
      try {
        tiled.bytes = core.tile(files);
      } catch (error) {
        refuse(tiled, error.message);
        return;
      }
      await handle(tiled, givenAt);
      status.textContent = `${files.length} pictures tiled onto ${kTiledName}.`;
      tiled.element.scrollIntoView({ block: 'nearest' });
    });
  }

  // Returns `name`, or it with " (2)", " (3)"... before its extension when
  // the zip holds it already (two files of the same name given).
  function uniqueName(name, taken) {
    let unique = name;
    for (let n = 2; taken.has(unique); n++) {
      const dot = name.lastIndexOf('.');
      unique = dot > 0 ? `${name.slice(0, dot)} (${n})${name.slice(dot)}` : `${name} (${n})`;
    }
    taken.add(unique);
    return unique;
  }

  // Downloads weft.zip: every download of the page, in a folder per format
  // (tiff/, g4/, png/, pbm/, pdf/, hpc/), since both kinds of TIFF file
  // bear the same name.
  async function downloadAll() {
    const taken = new Set();
    const files = [];
    for (const entry of tiled ? [...given, tiled] : given) {
      for (const output of entry.outputs) {
        files.push({
          name: uniqueName(`${output.format}/${output.name}`, taken),
          bytes: new Uint8Array(await output.blob.arrayBuffer()),
        });
      }
    }
    const zip = WeftZip.makeZip(files);
    const link = element('a', {
      href: URL.createObjectURL(new Blob([zip], { type: 'application/zip' })),
      download: 'weft.zip',
    });
    document.body.append(link);
    link.click();
    link.remove();
  }

  // ---- Events -----------------------------------------------------------

  chooser.addEventListener('change', () => {
    addFiles(chooser.files);
    chooser.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.target === document.documentElement || !event.relatedTarget) {
      drop.classList.remove('over');
    }
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    if (event.dataTransfer && event.dataTransfer.files.length > 0) {
      addFiles(event.dataTransfer.files);
    }
  });
  tileButton.addEventListener('click', tile);
  zipButton.addEventListener('click', downloadAll);
})();
