// The page's writable folder (/data: the settings store, the photo store,
// the pictures) kept in the browser's IndexedDB, so that saves outlast a
// reload or a closed tab. Linked before the program's own code: it mounts the
// folder and reads what was kept before the program starts, then writes the
// folder back after every change the program makes in it. Every durable write
// of the program ends in a rename (a temporary renamed over the file) or an
// unlink, so those are the moments to keep; a file written in place is kept
// when it is closed. Storage that is full or refused gives one log line and
// the game goes on with what it has in memory.
(function () {
  'use strict';
  var kFolder = '/data';
  var syncing = false;  // a write-back in flight
  var again = false;    // more changes came meanwhile
  var queued = false;   // a write-back asked for in this turn of the event loop
  var refused = false;  // said once: later failures say nothing more

  function say(text) {
    (Module.printErr || console.warn)(text);
  }

  function inFolder(path) {
    return typeof path === 'string' && (path === kFolder || path.indexOf(kFolder + '/') === 0);
  }

  function failed(what, error) {
    if (refused) return;
    refused = true;
    var reason = (error && (error.name || error.message || error.errno)) || String(error);
    say('salon: saves: the browser ' + what + ' (' + reason + '); the game goes on, and what it ' +
        'saves from now on lasts only until the page is closed');
  }

  function writeBack() {
    queued = false;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) failed('refused to keep the saves', error);
      else Module.salonSavesKept = (Module.salonSavesKept || 0) + 1;
      if (again) {
        again = false;
        writeBack();
      }
    });
  }

  // Changes made within one frame go back together.
  function changed(path) {
    if (!inFolder(path) || queued) return;
    queued = true;
    setTimeout(writeBack, 0);
  }

  function watch() {
    var rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir, close = FS.close;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      changed(to);
      changed(from);
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(this, arguments);
      changed(path);
      return result;
    };
    FS.rmdir = function (path) {
      var result = rmdir.apply(this, arguments);
      changed(path);
      return result;
    };
    FS.close = function (stream) {
      var written = stream && (stream.flags & 3) !== 0;  // opened for writing
      var path = stream && stream.path;
      var result = close.apply(this, arguments);
      if (written) changed(path);
      return result;
    };
  }

  function mount() {
    try {
      FS.mkdir(kFolder);
    } catch (e) {
      // already there
    }
    try {
      FS.mount(IDBFS, {}, kFolder);
    } catch (e) {
      failed('has no storage for the saves', e);
      return;
    }
    addRunDependency('salon-saves');
    FS.syncfs(true, function (error) {
      if (error) failed('did not give back the saves', error);
      watch();
      // Leaving the page: whatever is not yet written back goes now.
      window.addEventListener('pagehide', writeBack);
      removeRunDependency('salon-saves');
    });
  }

  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun = (Module.preRun || []).concat([mount]);
})();
