// The page around the program: the drive's files from the browser's store (drive_store.js),
// one tab at a time through the Web Locks API, the program's start and end, saving when the
// page is hidden or closed, and the drive as a tar archive to download or to load.
'use strict';

var ROOT = '/data';
var LOCK = 'orva-desk-drive';

var page = {store: null, running: false, starting: false, ended: false, release: null,
            replacing: null};

var Module = {
  print: function(text) { console.log(text); },
  printErr: function(text) { console.error(text); },
  onRuntimeInitialized: function() { startWhenLocked(); },
  // The program's end once it has waited comes here (onExit does not come while a wait still
  // counts as keeping the runtime alive); so does main's first wait, which callMain takes for
  // its return. An end before the first wait comes to onExit.
  quit: function(status, toThrow) {
    if (!page.starting) programEnded(status);
    throw toThrow;
  },
  onExit: function(status) { programEnded(status); },
  // The program has changed a file and waits again.
  onChange: function() { if (page.store) page.store.save(); },
};

function element(id) { return document.getElementById(id); }

function notice(text, button, action, second, secondAction) {
  element('notice-text').textContent = text;
  [['notice-button', button, action], ['notice-second', second, secondAction]].forEach(function(b) {
    var el = element(b[0]);
    el.hidden = !b[1];
    el.textContent = b[1] || '';
    el.onclick = b[2] || null;
  });
  element('notice').hidden = false;
}

function message(text) { element('message').textContent = text; }

// The lock is held for as long as the program runs here; a second tab waits for it, or opens
// the drive read-only.
function startWhenLocked() {
  if (!navigator.locks) {
    start(false);
    return;
  }
  navigator.locks.request(LOCK, {ifAvailable: true}, function(lock) {
    if (lock) return holdAndStart();
    notice('ORVA Desk is open in another tab of this browser. It starts here once that tab ' +
           'has closed.', 'Open read-only', function() { start(true); });
    navigator.locks.request(LOCK, function() {
      if (!page.running) return holdAndStart();
    });
  });
}

function holdAndStart() {
  start(false);
  return new Promise(function(resolve) { page.release = resolve; });
}

async function start(readOnly) {
  page.running = true;
  element('notice').hidden = true;
  try {
    page.store = await DriveStore.open(Module.FS, ROOT);
  } catch (e) {
    notice('This browser keeps no data for this page (' + e.message + '), so ORVA Desk cannot ' +
           'keep your cards and days.');
    return;
  }
  page.store.readOnly = readOnly;
  element('bar').hidden = false;
  if (readOnly) {
    document.title += ' (read-only)';
    message('Read-only: another tab holds the drive; changes made here are not kept.');
  }
  var args = ['--data', ROOT];
  var scale = new URLSearchParams(location.search).get('scale');
  if (scale) args.push('--scale', scale);
  page.starting = true;
  try {
    Module.callMain(args);
  } finally {
    page.starting = false;
  }
}

function programEnded(status) {
  if (page.ended) return;
  page.ended = true;
  if (page.store) page.store.save();
  if (page.release) page.release();
  if (page.replacing) {
    page.replacing();
    return;
  }
  element('screen').hidden = true;
  element('bar').hidden = true;
  notice(status === 0 ? 'ORVA Desk has ended. Your cards and days are kept in this browser.'
                      : 'ORVA Desk has ended with status ' + status + '.',
         'Start again', function() { location.reload(); });
}

// The accessory's quit path runs before the page goes, as at the window's close button, so
// that a line being typed is kept; then the drive is saved.
function closing() {
  if (page.running && !page.ended) Module.orvaClose();
  if (page.store) page.store.save();
}

window.addEventListener('pagehide', closing);
document.addEventListener('visibilitychange', function() {
  if (document.visibilityState === 'hidden' && page.store) page.store.save();
});
// A page kept by the browser after its program ended on leaving starts afresh.
window.addEventListener('pageshow', function(e) {
  if (e.persisted && page.ended) location.reload();
});

element('download').addEventListener('click', function() {
  var url = URL.createObjectURL(Tar.write(page.store.files(), Date.now()));
  var a = document.createElement('a');
  a.href = url;
  a.download = 'orva-drive.tar';
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
});

element('upload').addEventListener('click', function() {
  if (page.store.readOnly) {
    message('A read-only tab cannot load an archive.');
    return;
  }
  element('archive').click();
});

// The archive replaces the whole drive: the program ends first, through its quit path, so
// that no file of it is open, and the page starts again on the new files.
element('archive').addEventListener('change', async function(e) {
  var file = e.target.files[0];
  e.target.value = '';
  if (!file) return;
  var entries = Tar.read(new Uint8Array(await file.arrayBuffer()));
  if (entries instanceof Error) {
    message('Not loaded: ' + entries.message + '.');
    return;
  }
  if (!confirm('Replace the cards and days kept in this browser with the ' + entries.length +
               ' files and folders of ' + file.name + '?'))
    return;
  var replace = function() {
    page.store.replace(entries);
    location.reload();
  };
  if (page.ended) {
    replace();
    return;
  }
  page.replacing = replace;
  Module.orvaClose();
});
