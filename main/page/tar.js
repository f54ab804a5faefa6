// The drive's files as a tar archive (ustar), to take them out of the browser and to bring
// them back: folders and regular files only, names relative to the data folder. Reading
// refuses names that would leave it.
'use strict';

var Tar = (function() {
  var BLOCK = 512;

  function octal(n, width) {
    var s = n.toString(8);
    return '0'.repeat(width - 1 - s.length) + s + '\0';
  }

  function header(name, size, isDir, mtime) {
    var h = new Uint8Array(BLOCK), enc = new TextEncoder();
    function put(text, at) { h.set(enc.encode(text), at); }
    put(name, 0);
    put(octal(isDir ? 0o755 : 0o644, 8), 100);
    put(octal(0, 8), 108);
    put(octal(0, 8), 116);
    put(octal(size, 12), 124);
    put(octal(Math.floor(mtime / 1000), 12), 136);
    put('        ', 148);
    put(isDir ? '5' : '0', 156);
    put('ustar\0' + '00', 257);
    var sum = h.reduce(function(a, b) { return a + b; }, 0);
    put(octal(sum, 7) + ' ', 148);
    return h;
  }

  // entries: [name, contents or null for a folder]; names must fit 99 bytes.
  function write(entries, mtime) {
    var parts = [];
    entries.forEach(function(e) {
      var isDir = e[1] === null, name = isDir ? e[0] + '/' : e[0];
      if (new TextEncoder().encode(name).length > 99) throw new Error('the name ' + e[0] + ' is too long');
      var size = isDir ? 0 : e[1].length;
      parts.push(header(name, size, isDir, mtime));
      if (!isDir) {
        parts.push(e[1]);
        if (size % BLOCK) parts.push(new Uint8Array(BLOCK - size % BLOCK));
      }
    });
    parts.push(new Uint8Array(2 * BLOCK));
    return new Blob(parts, {type: 'application/x-tar'});
  }

  function text(bytes, at, length) {
    var s = bytes.subarray(at, at + length), end = s.indexOf(0);
    return new TextDecoder().decode(end < 0 ? s : s.subarray(0, end));
  }

  // A name inside the data folder: relative, with no empty, "." or ".." part.
  function safeName(name) {
    var parts = name.replace(/\/+$/, '').split('/');
    var ok = name.length > 0 && name[0] !== '/' && parts.every(function(p) {
      return p !== '' && p !== '.' && p !== '..' && p.indexOf('\\') < 0;
    });
    return ok ? parts.join('/') : null;
  }

  // The entries of an archive, or an Error that says what is wrong with it.
  function read(bytes) {
    var entries = [], at = 0;
    while (at + BLOCK <= bytes.length) {
      if (bytes.subarray(at, at + BLOCK).every(function(b) { return b === 0; })) return entries;
      var name = text(bytes, at, 100), prefix = text(bytes, at + 345, 155);
      if (text(bytes, at + 257, 5) === 'ustar' && prefix) name = prefix + '/' + name;
      var size = parseInt(text(bytes, at + 124, 12).trim() || '0', 8), kind = text(bytes, at + 156, 1);
      var sum = 0;
      for (var i = 0; i < BLOCK; ++i) sum += (i >= 148 && i < 156) ? 32 : bytes[at + i];
      if (isNaN(size) || sum !== parseInt(text(bytes, at + 148, 8).trim(), 8))
        return new Error('the archive is damaged at byte ' + at);
      var safe = safeName(name);
      if (safe === null) return new Error('the archive names ' + name + ', outside the drive');
      at += BLOCK;
      if (at + size > bytes.length) return new Error('the archive ends inside ' + name);
      if (kind === '5') entries.push([safe, null]);
      else if (kind === '0' || kind === '\0' || kind === '') entries.push([safe, bytes.slice(at, at + size)]);
      else return new Error('the archive holds ' + name + ', which is neither a file nor a folder');
      at += Math.ceil(size / BLOCK) * BLOCK;
    }
    return new Error('the archive ends without its end blocks');
  }

  return {write: write, read: read};
})();
