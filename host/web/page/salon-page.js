// Sets up the page for the game's program (salon.js): the canvas, the
// options taken from the address, and the game's files after the first
// frame, fetched package by package (salon-layers.json): the home scene's
// first, then each main layer's in the order a child meets them, the layer
// the game asks for next always first. The bar shows only while the game
// waits for files (the host holds its clock then).
(function () {
  'use strict';
  var bar = document.getElementById('bar');
  var loading = document.getElementById('loading');

  // Options a page address may give (?lang=de&stats=1); nothing else of the
  // address reaches the program.
  var allowed = { lang: 'value', frames: 'value', seed: 'value', verbose: 'flag', stats: 'flag',
                  author: 'flag' };
  var args = [];
  var query = new URLSearchParams(window.location.search);
  // ?prefetch=0: a layer's files are fetched only once the game asks for the
  // layer (for measuring the slowest case).
  var prefetch = query.get('prefetch') !== '0';
  query.forEach(function (value, name) {
    if (allowed[name] === 'value') args.push('--' + name, value);
    else if (allowed[name] === 'flag' && value !== '0') args.push('--' + name);
  });

  // Offline play after the first visit; a page opened from a file has none.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('salon-sw.js').catch(function (e) {
        console.log('salon: offline copy unavailable: ' + e.message);
      });
    });
  }

  // --- the packages -----------------------------------------------------------
  // name -> { size, got, state: 'queued' | 'fetching' | 'fetched' | 'in', buffer }
  var packages = {};
  var queue = [];        // names to fetch, the next first
  var flying = [];       // the names being fetched
  var installing = false;
  var waitingFor = ['home'];
  var layers = null;     // salon-layers.json
  var started = false;
  var runtimeUp = false;

  function isIn(name) {
    var p = packages[name];
    return !p || p.state === 'in';
  }

  function showProgress() {
    var got = 0, size = 0;
    waitingFor.forEach(function (name) {
      var p = packages[name];
      if (!p) return;
      size += p.size;
      got += p.state === 'fetching' ? Math.min(p.got, p.size) : p.state === 'queued' ? 0 : p.size;
    });
    if (size > 0) bar.style.width = Math.min(100, (100 * got) / size) + '%';
  }

  function everyFileIn() {
    loading.classList.add('done');
  }

  // A package that cannot be had counts as in: the game goes on with what
  // it has (and says what it misses) instead of waiting for ever.
  function give(name, why) {
    console.log('salon: some of the game\'s files cannot be loaded (salon-' + name + '.data: ' + why + ')');
    packages[name].state = 'in';
    packages[name].buffer = null;
    settle();
  }

  // The loaders (salon-NAME.js) take the bytes fetched here instead of
  // fetching them again, and make the package's files at once.
  function installNext() {
    if (installing || !Module.calledRun) return;
    var name = Object.keys(packages).find(function (n) { return packages[n].state === 'fetched'; });
    if (!name) return;
    installing = true;
    var script = document.createElement('script');
    script.src = 'salon-' + name + '.js';
    script.onload = function () {
      installing = false;
      packages[name].state = 'in';
      packages[name].buffer = null;
      settle();
    };
    script.onerror = function () {
      installing = false;
      give(name, 'its loader is missing');
    };
    document.body.appendChild(script);
  }

  function settle() {
    if (Module.salonHomeFiles === false && isIn('home')) Module.salonHomeFiles = true;
    showProgress();
    installNext();
    fetchNext();
    if (Object.keys(packages).every(isIn)) everyFileIn();
  }

  // One package at a time, so the one wanted first comes first; a package
  // the game waits for does not wait behind one it does not need.
  function mayStart(name) {
    if (!flying.length) return true;
    var wanted = function (n) { return waitingFor.indexOf(n) >= 0; };
    return wanted(name) && !flying.some(wanted);
  }

  function fetchNext() {
    while (queue.length && mayStart(queue[0])) fetchPackage(queue.shift());
  }

  function fetchPackage(name) {
    var p = packages[name];
    flying.push(name);
    p.state = 'fetching';
    p.got = 0;
    var landed = function () { flying.splice(flying.indexOf(name), 1); };
    // XMLHttpRequest for its progress events (a streamed fetch through the
    // service worker is reported as cut off by the browser's own tools).
    var request = new XMLHttpRequest();
    request.open('GET', 'salon-' + name + '.data');
    request.responseType = 'arraybuffer';
    request.onprogress = function (e) {
      p.got = e.loaded;
      if (waitingFor.indexOf(name) >= 0) showProgress();
    };
    request.onload = function () {
      landed();
      if (request.status !== 200 || !request.response) {
        give(name, 'HTTP ' + request.status);
        return;
      }
      p.buffer = request.response;
      p.state = 'fetched';
      settle();
    };
    request.onerror = function () {
      landed();
      give(name, 'the network failed');
    };
    request.send();
  }

  // The game asks for a layer: its packages go first.
  function comingFirst(names) {
    var wanted = names.filter(function (n) { return packages[n] && packages[n].state === 'queued'; });
    queue = wanted.concat(queue.filter(function (n) { return wanted.indexOf(n) < 0; }));
    fetchNext();
  }

  function start() {
    if (started || !layers || !runtimeUp) return;
    started = true;
    layers.order.forEach(function (name) {
      packages[name] = { size: layers.sizes[name] || 0, got: 0, state: 'queued', buffer: null };
    });
    queue = prefetch ? layers.order.slice() : ['home'];
    settle();
  }

  // Without the list the page fetches nothing more; the game goes on with
  // the logo's files.
  fetch('salon-layers.json').then(function (r) {
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.json();
  }).then(function (json) {
    layers = json;
    start();
  }, function (e) {
    console.log('salon: the list of the game\'s files cannot be loaded (' + e.message + ')');
    Module.salonHomeFiles = true;
    everyFileIn();
  });

  // For the tests and the benchmark: each wait of the game for files, in
  // milliseconds, with the layer it waited for.
  var waitStarted = 0;
  var waitLayer = 'home';

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    salonHomeFiles: false,
    salonWaits: [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    getPreloadedPackage: function (name) {
      var p = packages[name.replace(/^.*salon-|\.data$/g, '')];
      return p ? p.buffer : null;
    },
    // Before the first frame the bar shows the program's own files coming:
    // the loader reports "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && +m[2] > 0) bar.style.width = Math.min(100, (100 * m[1]) / m[2]) + '%';
    },
    onRuntimeInitialized: function () {
      // The program is in: its own download no longer competes with the files.
      runtimeUp = true;
      loading.classList.add('behind');
      bar.style.width = '0';
      start();
    },
    salonLayerComing: function (kind, argument) {
      waitLayer = kind === 'play' && argument >= 0 ? 'level' : kind;
      waitingFor = layers && layers.needs[waitLayer] ? layers.needs[waitLayer] : [];
      if (started) comingFirst(waitingFor);
    },
    salonLayerFilesIn: function () {
      return waitingFor.every(isIn);
    },
    salonWaiting: function (on) {
      if (on) {
        waitStarted = performance.now();
        showProgress();
        loading.classList.add('waiting');
      } else {
        Module.salonWaits.push({ layer: waitLayer, ms: performance.now() - waitStarted });
        loading.classList.remove('waiting');
      }
    },
  };
})();
