// A zip archive of files stored as they are (no compression: the formats
// inside are compressed already, or are raw bitmaps that the user wants as
// they stand). Layout, all numbers little-endian:
//
//   per file   local header     30 bytes + name, then the file's bytes
//   then       central header   46 bytes + name, one per file
//   end        end record       22 bytes: counts, size and offset of the
//                               central directory
//
// Names are UTF-8 (flag bit 11). Files and the archive stay under 4 GiB.
'use strict';

(function (root) {
  const kLocalSignature = 0x04034b50;
  const kCentralSignature = 0x02014b50;
  const kEndSignature = 0x06054b50;
  const kVersion = 20; // 2.0: the version that stored files need
  const kUtf8Names = 1 << 11;

  const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) {
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      }
      table[n] = c >>> 0;
    }
    return table;
  })();

  // Returns the CRC-32 of `bytes`, as zip and PNG compute it.
  function crc32(bytes) {
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) {
      crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    }
    return (crc ^ 0xffffffff) >>> 0;
  }

  // Returns the MS-DOS time and date words of `date`, as zip keeps them.
  function dosTime(date) {
    const time = (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1);
    const day = ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate();
    return { time, day };
  }

  // Returns the zip of `files` ([{name, bytes: Uint8Array}], in order) as
  // a Uint8Array, every file dated `date`.
  function makeZip(files, date = new Date()) {
    const encoder = new TextEncoder();
    const { time, day } = dosTime(date);
    const entries = files.map((file) => ({
      name: encoder.encode(file.name),
      bytes: file.bytes,
      crc: crc32(file.bytes),
      offset: 0,
    }));
    let size = 22;
    for (const entry of entries) {
      size += 30 + 46 + 2 * entry.name.length + entry.bytes.length;
    }
    const zip = new Uint8Array(size);
    const view = new DataView(zip.buffer);
    let at = 0;
    const u16 = (value) => {
      view.setUint16(at, value, true);
      at += 2;
    };
    const u32 = (value) => {
      view.setUint32(at, value, true);
      at += 4;
    };
    const put = (bytes) => {
      zip.set(bytes, at);
      at += bytes.length;
    };
    // The fields that the local and central headers share, from the
    // version needed to the extra field's length.
    const common = (entry) => {
      u16(kVersion); // version needed to extract
      u16(kUtf8Names); // flags
      u16(0); // method: stored
      u16(time); // modification time
      u16(day); // modification date
      u32(entry.crc); // CRC-32
      u32(entry.bytes.length); // compressed size
      u32(entry.bytes.length); // uncompressed size
      u16(entry.name.length); // name length
      u16(0); // extra field length
    };
    for (const entry of entries) {
      entry.offset = at;
      u32(kLocalSignature);
      common(entry);
      put(entry.name);
      put(entry.bytes);
    }
    const central = at;
    for (const entry of entries) {
      u32(kCentralSignature);
      u16(kVersion); // version made by
      common(entry);
      u16(0); // comment length
      u16(0); // disk number
      u16(0); // internal attributes
      u32(0); // external attributes
      u32(entry.offset); // offset of the local header
      put(entry.name);
    }
    const centralSize = at - central;
    u32(kEndSignature);
    u16(0); // this disk
    u16(0); // disk of the central directory
    u16(entries.length); // entries on this disk
    u16(entries.length); // entries in all
    u32(centralSize); // central directory's size
    u32(central); // and offset
    u16(0); // comment length
    return zip;
  }

  const api = { makeZip, crc32 };
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
  } else {
    root.WeftZip = api;
  }
})(this);
