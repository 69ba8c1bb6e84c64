// Sets up the page for the game's program (salon.js): the canvas, the
// options taken from the address, the progress bar while files load, and the
// second package of the game's files, fetched once the first frame is up.
(function () {
  'use strict';
  var bar = document.getElementById('bar');
  var loading = document.getElementById('loading');

  // Options a page address may give (?lang=de&stats=1); nothing else of the
  // address reaches the program.
  var allowed = { lang: 'value', frames: 'value', seed: 'value', verbose: 'flag', stats: 'flag' };
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, name) {
    if (allowed[name] === 'value') args.push('--' + name, value);
    else if (allowed[name] === 'flag' && value !== '0') args.push('--' + name);
  });

  function showProgress(done, total) {
    if (total > 0) bar.style.width = Math.min(100, (100 * done) / total) + '%';
  }

  // Offline play after the first visit; a page opened from a file has none.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('salon-sw.js').catch(function (e) {
        console.log('salon: offline copy unavailable: ' + e.message);
      });
    });
  }

  // After the first frame the home scene's files come first (the game's
  // clock waits for them, Module.salonHomeFiles), then all the others.
  // The child's input waits until every file is in (Module.salonAllFiles),
  // so no scene ever starts without its pictures and sounds; the logo and
  // the home scene play meanwhile, the bar showing what is left.
  var packages = ['salon-home.js', 'salon-rest.js'];
  var fetching = -1;

  function allFilesIn() {
    Module.salonHomeFiles = true;
    if (Module.salonAllFiles) return;
    Module.salonAllFiles = true;
    loading.classList.add('done');
  }

  function fetchNext() {
    if (fetching === 0) Module.salonHomeFiles = true;
    fetching++;
    if (fetching >= packages.length) {
      allFilesIn();
      return;
    }
    bar.style.width = '0';
    loading.classList.add('behind');
    var script = document.createElement('script');
    script.src = packages[fetching];
    script.onerror = function () {
      console.log('salon: some of the game\'s files cannot be loaded (' + packages[fetching] + ')');
      allFilesIn();
    };
    document.body.appendChild(script);
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    salonHomeFiles: false,
    salonAllFiles: false,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The loaders report "Downloading data... (done/total)" as files arrive.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) showProgress(+m[1], +m[2]);
    },
    monitorRunDependencies: function (left) {
      if (fetching >= 0 && left === 0 && !Module.salonAllFiles) fetchNext();
    },
    onRuntimeInitialized: fetchNext,
  };

  // A package that fails to arrive is reported by its loader as an error;
  // the game then goes on with what it has instead of waiting for ever.
  window.addEventListener('error', function (e) {
    if (fetching >= 0 && /NetworkError|salon-(home|rest)/.test(String(e.message))) allFilesIn();
  });
})();
