// The drive's files kept in the browser: one IndexedDB record for each file and folder under
// the data folder, by its path. The page loads them into emscripten's memory file system
// before the program starts, and saves what changed after each change the program makes
// and when the page is hidden or closed. A save issues all its requests at once, without
// waiting for any answer, so that one begun as the page goes still reaches the store; what
// the store holds is known from the last save, since only one tab at a time writes it.
// A file is saved when its modification time differs from the saved one's.
'use strict';

var DriveStore = (function() {
  var DB_NAME = 'orva-desk', STORE = 'files';

  function request(r) {
    return new Promise(function(resolve, reject) {
      r.onsuccess = function() { resolve(r.result); };
      r.onerror = function() { reject(r.error); };
    });
  }

  function openDb() {
    var r = indexedDB.open(DB_NAME, 1);
    r.onupgradeneeded = function() { r.result.createObjectStore(STORE, {keyPath: 'path'}); };
    return request(r);
  }

  // Every file and folder below root: path -> {dir, mtime}.
  function walk(FS, root) {
    var found = new Map();
    (function visit(dir) {
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, st = FS.stat(path);
        var isDir = FS.isDir(st.mode);
        found.set(path, {dir: isDir, mtime: st.mtime.getTime()});
        if (isDir) visit(path);
      });
    })(root);
    return found;
  }

  function Store(db, FS, root, saved) {
    this.db = db;
    this.FS = FS;
    this.root = root;
    this.saved = saved; // path -> mtime of what the store holds
    this.readOnly = false;
  }

  // Opens the store and puts its files in place under root.
  Store.open = async function(FS, root) {
    var db = await openDb();
    var records = await request(db.transaction(STORE).objectStore(STORE).getAll());
    FS.mkdirTree(root);
    var saved = new Map();
    records.sort(function(a, b) { return a.path < b.path ? -1 : 1; });
    records.forEach(function(rec) {
      if (rec.path.indexOf(root + '/') !== 0) return;
      if (rec.dir) {
        FS.mkdirTree(rec.path);
      } else {
        FS.writeFile(rec.path, rec.contents);
        FS.utime(rec.path, rec.mtime, rec.mtime);
      }
      saved.set(rec.path, rec.mtime);
    });
    return new Store(db, FS, root, saved);
  };

  // Writes what changed since the last save and removes what is gone; nothing in a tab that
  // only reads.
  Store.prototype.save = function() {
    if (this.readOnly) return;
    var FS = this.FS, saved = this.saved, local = walk(FS, this.root), db = this.db;
    var tx = null;
    function use() {
      if (!tx) tx = db.transaction(STORE, 'readwrite');
      return tx.objectStore(STORE);
    }
    local.forEach(function(entry, path) {
      if (saved.get(path) === entry.mtime) return;
      var rec = {path: path, dir: entry.dir, mtime: entry.mtime};
      if (!entry.dir) rec.contents = FS.readFile(path);
      use().put(rec);
      saved.set(path, entry.mtime);
    });
    Array.from(saved.keys()).forEach(function(path) {
      if (local.has(path)) return;
      use().delete(path);
      saved.delete(path);
    });
    if (tx && tx.commit) tx.commit();
  };

  // Every file below root as [relative path, contents], folders first.
  Store.prototype.files = function() {
    var FS = this.FS, root = this.root, out = [];
    walk(FS, root).forEach(function(entry, path) {
      out.push([path.slice(root.length + 1), entry.dir ? null : FS.readFile(path)]);
    });
    return out;
  };

  // Replaces everything below root with entries ([relative path, contents or null for a
  // folder]) and saves.
  Store.prototype.replace = function(entries) {
    var FS = this.FS, root = this.root;
    Array.from(walk(FS, root).entries()).reverse().forEach(function(e) {
      if (e[1].dir) FS.rmdir(e[0]); else FS.unlink(e[0]);
    });
    entries.forEach(function(e) {
      var path = root + '/' + e[0];
      if (e[1] === null) {
        FS.mkdirTree(path);
      } else {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, e[1]);
      }
    });
    this.save();
  };

  return Store;
})();
