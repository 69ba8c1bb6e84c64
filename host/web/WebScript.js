// A host script for the page (docs/host.md): `?script=NAME.script` fetches
// scripts/NAME.script from beside the page before the program starts and
// plays it on the virtual clock, its screenshots written to /shots, where
// the one driving the page reads them (Module.FS). Only a plain name is
// taken, never an address or a folder, so the page fetches nothing but its
// own files. The run's end is the log line "salon: the game has ended".
(function () {
  'use strict';
  var name = new URLSearchParams(window.location.search).get('script');
  if (name === null) return;

  function say(text) {
    (Module.printErr || console.warn)(text);
  }

  if (!/^[A-Za-z0-9_-]+\.script$/.test(name)) {
    say('salon: script: "' + name.slice(0, 80) + '" is not a plain script name (NAME.script); ' +
        'none played');
    return;
  }
  Module.arguments = (Module.arguments || []).concat(['--script', '/scripts/' + name,
                                                      '--out', '/shots']);

  function fetchScript() {
    addRunDependency('salon-script');
    fetch('scripts/' + name)
      .then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.text();
      })
      .then(function (text) {
        try {
          FS.mkdir('/scripts');
        } catch (e) {
          // already there
        }
        FS.writeFile('/scripts/' + name, text);
      })
      .catch(function (error) {
        say('salon: script: cannot fetch scripts/' + name + ' (' + error.message + ')');
      })
      .finally(function () { removeRunDependency('salon-script'); });
  }

  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun = (Module.preRun || []).concat([fetchScript]);
})();
