// Sets up the page for the game's program (salon.js): the canvas, the
// options taken from the address, the progress bar while files load.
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

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The loader reports "Downloading data... (done/total)" as files arrive.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) showProgress(+m[1], +m[2]);
    },
    onRuntimeInitialized: function () { loading.classList.add('done'); },
  };
})();
