// The page's access to the WebAssembly module (weft.js): each function of
// the module's C interface (weft_web.h) called with files given as
// Uint8Arrays, its WeftOutput read and freed. Used by the page and, under
// node, by the tests.
'use strict';

(function (root) {
  // A file the module refused, with the reason in the programs' words.
  class WeftRefusal extends Error {
    constructor(reason) {
      super(reason);
      this.name = 'WeftRefusal';
    }
  }

  // Returns the functions of the module `m` (what createWeft() resolved to).
  function bindCore(m) {
    // Calls `use` with a copy of `bytes` in the module's memory.
    function withBytes(bytes, use) {
      const at = m._malloc(Math.max(bytes.length, 1));
      m.HEAPU8.set(bytes, at);
      try {
        return use(at, bytes.length);
      } finally {
        m._free(at);
      }
    }

    // Calls `use` with `text` as a C string in the module's memory.
    function withText(text, use) {
      const size = m.lengthBytesUTF8(text) + 1;
      const at = m._malloc(size);
      m.stringToUTF8(text, at, size);
      try {
        return use(at);
      } finally {
        m._free(at);
      }
    }

    // Reads the WeftOutput at `output` ({data, size, failed}: three 32-bit
    // words) and frees it: returns what `keep` makes of its bytes (a view
    // into the module's memory, gone once `keep` returns), or throws a
    // WeftRefusal with the reason it holds.
    function take(output, keep) {
      try {
        const word = output >> 2;
        const data = m.HEAPU32[word];
        const size = m.HEAPU32[word + 1];
        const failed = m.HEAP32[word + 2];
        const bytes = m.HEAPU8.subarray(data, data + size);
        if (failed) {
          throw new WeftRefusal(new TextDecoder().decode(bytes));
        }
        return keep(bytes);
      } finally {
        m._weft_free(output);
      }
    }

    const copy = (bytes) => bytes.slice();

    return {
      // Returns what the file is: {kind: "raster", width, height,
      // resolution, outputs: {format: name}}, {kind: "page", outputs} or
      // {kind: "refused", reason}.
      describe(bytes, name) {
        return withBytes(bytes, (at, size) =>
          withText(name, (text) =>
            take(m._weft_describe(at, size, text), (json) => JSON.parse(new TextDecoder().decode(json)))
          )
        );
      },

      // Calls `draw` with the raster file's picture as RGBA pixels (a view
      // valid only during the call) and returns what it returns.
      picture(bytes, draw) {
        return withBytes(bytes, (at, size) =>
          take(m._weft_picture(at, size), (rgba) => draw(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length)))
        );
      },

      // Returns the raster file converted to `format`: tiff, g4, png or pbm.
      convert(bytes, format) {
        return withBytes(bytes, (at, size) =>
          withText(format, (text) => take(m._weft_convert(at, size, text), copy))
        );
      },

      // Draws every sheet the page file prints at `dpi`: calls `draw(page,
      // width, height, rgba)` for each, page counted from 1, with its RGBA
      // pixels (ink black, paper white). Returns the number of sheets.
      sheets(bytes, dpi, draw) {
        return withBytes(bytes, (at, size) =>
          take(m._weft_sheets(at, size, dpi), (sheets) => {
            // Each sheet: width and height (32 bits each, little-endian),
            // then its rows of one-bit dots, 1 = black.
            const words = new DataView(sheets.buffer, sheets.byteOffset, sheets.length);
            let offset = 0;
            let page = 0;
            while (offset < sheets.length) {
              const width = words.getUint32(offset, true);
              const height = words.getUint32(offset + 4, true);
              const stride = (width + 7) >> 3;
              offset += 8;
              const rgba = new Uint8ClampedArray(width * height * 4);
              const pixels = new Uint32Array(rgba.buffer);
              pixels.fill(0xffffffff);
              for (let y = 0; y < height; y++) {
                const row = offset + y * stride;
                for (let x = 0; x < width; x++) {
                  if (sheets[row + (x >> 3)] & (0x80 >> (x & 7))) {
                    pixels[y * width + x] = 0xff000000;
                  }
                }
              }
              offset += height * stride;
              draw(++page, width, height, rgba);
            }
            return page;
          })
        );
      },

      // Returns sheet `page` of the page file as weftrender's PNG at `dpi`.
      sheetPng(bytes, dpi, page) {
        return withBytes(bytes, (at, size) => take(m._weft_sheet_png(at, size, dpi, page), copy));
      },

      // Returns the name of the PNG of sheet `page` of the file `name`.
      sheetName(name, page) {
        return withText(name, (text) =>
          take(m._weft_sheet_name(text, page), (bytes) => new TextDecoder().decode(bytes))
        );
      },

      // Returns weftrender's PDF of the file `name`: a page file or a
      // raster file.
      pdf(bytes, name) {
        return withBytes(bytes, (at, size) =>
          withText(name, (text) => take(m._weft_pdf(at, size, text), copy))
        );
      },

      // Returns the page file of the raster files `files` ([{name, bytes}],
      // all 640 x 480 dots) tiled in order.
      tile(files) {
        const count = files.length;
        const table = m._malloc(Math.max(count, 1) * 12);
        const held = [];
        try {
          for (let k = 0; k < count; k++) {
            const bytes = files[k].bytes;
            const data = m._malloc(Math.max(bytes.length, 1));
            held.push(data);
            m.HEAPU8.set(bytes, data);
            const nameSize = m.lengthBytesUTF8(files[k].name) + 1;
            const name = m._malloc(nameSize);
            held.push(name);
            m.stringToUTF8(files[k].name, name, nameSize);
            m.HEAPU32[(table >> 2) + k] = data;
            m.HEAPU32[(table >> 2) + count + k] = bytes.length;
            m.HEAPU32[(table >> 2) + 2 * count + k] = name;
          }
          return take(m._weft_tile(table, table + 4 * count, table + 8 * count, count), copy);
        } finally {
          held.forEach((at) => m._free(at));
          m._free(table);
        }
      },
    };
  }

  const api = { bindCore, WeftRefusal };
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
  } else {
    root.WeftCore = api;
  }
})(this);
