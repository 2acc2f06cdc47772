// The page around the game: loading bar, scaling, full screen, downloads,
// storage in IndexedDB, the end screen and replays chosen from disk.
'use strict';
(function () {
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('canvas');
  // Opaque: the browser's SDL takes this context, and the page composites
  // the game without blending it over the page.
  canvas.getContext('2d', { alpha: false });
  // Kept across reloads in IndexedDB; everything else lives in memory.
  var kept = ['/game/Save', '/game/Replays', '/game/Config'];
  var storage = { ok: true, busy: false, again: false };
  var params = new URLSearchParams(location.search);
  // A replay chosen from disk, played on the reload it asked for.
  var watching = params.get('watch') && params.get('watch').replace(/[^\w.-]/g, '_').replace(/^\.+/, '');
  // With frames=N, for the tests: the replay is played headless at full
  // speed and every Nth frame written into /game/Frames as PNG, for the
  // driver to take (ninefold --frames-to); the player's saves are neither
  // read nor written.
  var framesEvery = watching && /^\d+$/.test(params.get('frames') || '') ? params.get('frames') : '';
  // With drawn=K as well, only the K frames up to each of them are drawn.
  var framesDrawn = framesEvery && /^\d+$/.test(params.get('drawn') || '') ? params.get('drawn') : '';
  var failures = [];

  function notice(text) { $('notice').textContent = text; }

  // The largest whole multiple of 640 x 480 that fits the window, at least
  // 1. The keys go beside the game where there is room, else below it,
  // scrolled to: they never make the game smaller.
  function fit() {
    var full = document.fullscreenElement;
    var width = full ? screen.width : window.innerWidth - 2 * margin;
    var height = full ? screen.height : window.innerHeight - 2 * margin;
    var scale = Math.max(1, Math.floor(Math.min(width / 640, height / 480)));
    // A rule's variable, not the canvas's own style, which the browser's SDL
    // clears when the game sets its video mode.
    document.body.style.setProperty('--scale', scale);
    document.body.classList.toggle('beside', width - 640 * scale >= besideWidth);
  }
  var margin = 8, besideWidth = 300;
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  function download(name, bytes, type) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function listReplays() {
    var holder = $('replays');
    holder.textContent = '';
    var names = [];
    try { names = FS.readdir('/game/Replays').filter(function (n) { return /\.nfr$/.test(n); }); } catch (e) {}
    if (!names.length) return;
    holder.append('Replays: ');
    names.sort().forEach(function (name) {
      var link = document.createElement('a');
      link.href = '#';
      link.textContent = name;
      link.onclick = function (event) {
        event.preventDefault();
        download(name, FS.readFile('/game/Replays/' + name), 'application/octet-stream');
      };
      holder.append(link);
    });
  }

  // One write to IndexedDB at a time; a save during one is written after it.
  function persist() {
    if (!storage.ok || framesEvery) return;
    if (storage.busy) { storage.again = true; return; }
    storage.busy = true;
    FS.syncfs(false, function (error) {
      storage.busy = false;
      if (error) console.warn('Could not keep the saves in this browser: ' + error);
      if (storage.again) { storage.again = false; persist(); }
    });
    listReplays();
  }

  function noStorage() {
    storage.ok = false;
    notice('Scores, settings and replays will not be kept in this browser (its storage is not available).');
  }

  window.addEventListener('keydown', function (event) {
    if (event.key === 'F11') {
      event.preventDefault();
      if (document.fullscreenElement) document.exitFullscreen();
      else $('stage').requestFullscreen().catch(function () {});
    } else if (event.key === 'F12') {
      event.preventDefault();  // the game takes the screenshot
    }
  }, true);
  canvas.addEventListener('mousedown', function () { canvas.focus(); });

  $('chosen').addEventListener('change', function () {
    var file = this.files[0];
    if (!file) return;
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer), text = '';
      for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      try {
        sessionStorage.setItem('ninefold-watch', btoa(text));
      } catch (e) {
        notice('Cannot play replay ' + file.name + ': too large');
        return;
      }
      location.search = '?watch=' + encodeURIComponent(file.name.replace(/[^\w.-]/g, '_'));
    });
  });

  var shown = sessionStorage.getItem('ninefold-notice');
  if (shown) { sessionStorage.removeItem('ninefold-notice'); notice(shown); }

  // The music is made while the data downloads.
  NinefoldMusic.start();

  window.Module = {
    canvas: canvas,
    ninefoldMusic: NinefoldMusic,
    // The effects are decoded by Web Audio as the game loads them; nothing
    // is decoded ahead for the browser's SDL to look up (and miss, aloud).
    noAudioDecoding: true,
    arguments: !watching ? [] : ['--replay', '/game/Watch/' + watching].concat(
      framesEvery ? ['--frames-to', '/game/Frames', '--frames-every', framesEvery] : [],
      framesDrawn ? ['--frames-drawn', framesDrawn] : []),
    print: function (text) { console.log(text); },
    printErr: function (text) {
      if (/^Cannot play replay /.test(text)) failures.push(text);
      console.warn(text);
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) {
        var done = Number(m[1]), all = Number(m[2]);
        $('fill').style.width = (100 * done / all).toFixed(1) + '%';
        $('status').textContent = 'Loading ' + (done / 1e6).toFixed(1) + ' of ' + (all / 1e6).toFixed(1) + ' MB';
      } else if (text) {
        $('status').textContent = text;
      }
    },
    preRun: [function () {
      if (framesEvery) kept = [];
      kept.forEach(function (folder) {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
      });
      FS.chdir('/game');
      ENV.NINEFOLD_CONFIG_HOME = '/game/Config';
      if (watching) {
        var chosen = sessionStorage.getItem('ninefold-watch');
        sessionStorage.removeItem('ninefold-watch');
        FS.mkdirTree('/game/Watch');
        FS.writeFile('/game/Watch/' + watching,
          chosen ? Uint8Array.from(atob(chosen), function (c) { return c.charCodeAt(0); }) : new Uint8Array(0));
      }
      if (framesEvery) return;
      addRunDependency('storage');
      try {
        if (!window.indexedDB) throw new Error('no IndexedDB');
        FS.syncfs(true, function (error) {
          if (error) noStorage();
          listReplays();
          removeRunDependency('storage');
        });
      } catch (e) {
        noStorage();
        removeRunDependency('storage');
      }
    }],
    onRuntimeInitialized: function () { $('loading').classList.add('hidden'); fit(); },
    ninefoldSaved: persist,
    ninefoldOffer: function (path) {
      download(path.split('/').pop(), FS.readFile(path), 'image/png');
      try { FS.unlink(path); } catch (e) {}
    },
    onExit: function (status) {
      if (framesEvery) {
        Module.ninefoldExitStatus = status;
        return;
      }
      if (watching) {
        // Back to the game, saying why when the file was no replay.
        if (failures.length) sessionStorage.setItem('ninefold-notice', failures[0].replace('/game/Watch/', ''));
        location.search = '';
        return;
      }
      $('ended').classList.remove('hidden');
    },
  };
})();
