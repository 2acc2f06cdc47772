// The game's music, made in the browser by a worker that runs the
// generator's own synthesiser (ninefold-music.js) instead of downloading
// it. Each track gets its <audio> element when the game first loads it;
// the element plays, loops and fades as the game asks, starting once its
// track is made. Tracks are made in the order a player meets them, and one
// the game loads before its turn goes first. The browser keeps what was
// made for the next visit, as long as the same program would make it.
'use strict';
window.NinefoldMusic = (function () {
  // The order a player meets the tracks in; any others follow in the
  // worker's order.
  var meets = ['Menu', 'DeadTown', 'Boss', 'Adios', 'Happy', 'Grotte', 'City', 'Tranquilizer', 'Boss1',
    'Metroid', 'Usine', 'Boss3', 'PreludeLast', 'BossLast', 'Final', 'Credit'];
  var worker = null, listed = false, making = null, failed = false;
  var taking = false;  // while what an earlier visit kept is being taken
  // By full path: { path, index, seconds, audio, url, wantPlay, startAt }.
  // A track the game loads before the worker has listed its tracks is kept
  // here too, and made once listed.
  var tracks = {};
  var queue = [];   // paths still to make, first first
  var figures = { made: [], started: 0 };
  var blocked = [];  // tracks the browser would not play before a key or click

  function track(path) {
    return tracks[path] || (tracks[path] = { path: path, index: -1, seconds: 0, audio: null, url: null,
                                             wantPlay: false, startAt: 0 });
  }

  // Set before the worker's script runs: it takes its WebAssembly from the
  // page's first message, compiled from the bytes the page fetched to name
  // the program, rather than downloading it again.
  var prologue = 'var Module = { instantiateWasm: function (imports, done) {\n' +
    '  self.onmessage = function (event) {\n' +
    '    WebAssembly.instantiate(event.data.wasm, imports).then(done, function (error) {\n' +
    '      postMessage({ failed: -1, reason: String(error) });\n' +
    '    });\n' +
    '  };\n' +
    '  return {};\n' +
    '} };\n';

  // Tracks made on an earlier visit, by this program: { db, prefix }, or
  // null where the browser keeps nothing (storage blocked, a private window).
  var kept = null;

  // FNV-1a of the program, which names what it made.
  function programId(script, wasm) {
    var hash = 0x811c9dc5, bytes = new Uint8Array(wasm);
    for (var i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 0x01000193);
    for (var j = 0; j < script.length; ++j) hash = Math.imul(hash ^ script.charCodeAt(j), 0x01000193);
    return (hash >>> 0).toString(16) + '-' + bytes.length;
  }

  function openKept(id) {
    return new Promise(function (resolve) {
      try {
        var request = indexedDB.open('ninefold-music', 1);
        request.onupgradeneeded = function () { request.result.createObjectStore('tracks'); };
        request.onsuccess = function () { resolve({ db: request.result, prefix: id + ' ' }); };
        request.onerror = function () { resolve(null); };
      } catch (e) {
        resolve(null);
      }
    });
  }

  // Takes what an earlier visit kept of this program's tracks, and lets go
  // of what other programs made.
  function takeKept(done) {
    if (!kept) return done();
    try {
      var store = kept.db.transaction('tracks', 'readwrite').objectStore('tracks');
      var cursor = store.openCursor();
      cursor.onsuccess = function () {
        var at = cursor.result;
        if (!at) return;
        var key = String(at.key);
        var t = key.indexOf(kept.prefix) === 0 && tracks[key.slice(kept.prefix.length)];
        if (!t || t.index < 0) at.delete();
        else if (!t.url && at.value instanceof Blob) made(t, at.value, 0, true);
        at.continue();
      };
      cursor.transaction.oncomplete = cursor.transaction.onerror = cursor.transaction.onabort = function () { done(); };
    } catch (e) {
      done();
    }
  }

  function keep(t, wav) {
    if (!kept) return;
    try {
      kept.db.transaction('tracks', 'readwrite').objectStore('tracks').put(wav, kept.prefix + t.path);
    } catch (e) {}
  }

  function start() {
    figures.started = performance.now();
    Promise.all([
      fetch('ninefold-music.js').then(function (r) { if (!r.ok) throw new Error(r.statusText); return r.text(); }),
      fetch('ninefold-music.wasm').then(function (r) { if (!r.ok) throw new Error(r.statusText); return r.arrayBuffer(); }),
    ]).then(function (both) {
      return Promise.all([WebAssembly.compile(both[1]), openKept(programId(both[0], both[1]))]).then(function (more) {
        kept = more[1];
        return { script: URL.createObjectURL(new Blob([prologue, both[0]], { type: 'text/javascript' })), wasm: more[0] };
      });
    }).then(function (loaded) {
      worker = new Worker(loaded.script);
      worker.onmessage = heard;
      worker.onerror = function (event) {
        event.preventDefault();
        giveUp('the music worker stopped: ' + (event.message || 'unknown error'));
      };
      worker.postMessage({ wasm: loaded.wasm });
    }, function (error) { giveUp('its program did not load: ' + error.message); });
  }

  function giveUp(reason) {
    if (failed) return;
    failed = true;
    console.warn('The music cannot be made in this browser; the game plays without it (' + reason + ').');
    if (worker) worker.terminate();
    worker = null;
  }

  function heard(event) {
    var m = event.data;
    if (m.tracks) {
      listed = true;
      m.tracks.forEach(function (t, i) {
        var known = track('/game/' + t.path);
        known.index = i;
        known.seconds = t.seconds;
      });
      var order = meets.map(function (name) { return '/game/Sound/' + name + '.ogg'; })
        .concat(m.tracks.map(function (t) { return '/game/' + t.path; }));
      // What the game asked for already goes first.
      queue = queue.concat(order).filter(function (path, at, all) {
        return tracks[path] && tracks[path].index >= 0 && all.indexOf(path) === at;
      });
      taking = true;
      takeKept(function () {
        taking = false;
        next();
      });
    } else if (m.rendered !== undefined) {
      made(making, m.wav, m.ms, false);
      keep(making, m.wav);
      making = null;
      next();
    } else if (m.failed !== undefined) {
      giveUp((making ? making.path + ': ' : '') + m.reason);
    }
  }

  function next() {
    if (failed || making || !worker || !listed || taking) return;
    while (queue.length && tracks[queue[0]].url) queue.shift();
    if (!queue.length) {
      // Every track is made: the worker goes, and its memory with it.
      worker.terminate();
      worker = null;
      return;
    }
    making = tracks[queue.shift()];
    worker.postMessage({ render: making.index });
  }

  function made(t, wav, ms, fromVisit) {
    figures.made.push({ path: t.path, ms: Math.round(ms), at: Math.round(performance.now() - figures.started),
                        bytes: wav.size, kept: fromVisit });
    t.url = URL.createObjectURL(wav);
    if (t.audio) ready(t);
  }

  // The element gets its track once made, and plays if the game asked.
  function ready(t) {
    t.audio.src = t.url;
    if (t.wantPlay) t.audio.play();
  }

  // A start part-way in, asked before this play, once the element knows its length.
  function startFrom(t) {
    var at = t.startAt;
    t.startAt = 0;
    if (!at) return;
    if (t.audio.readyState > 0) t.audio.currentTime = at;
    else t.audio.addEventListener('loadedmetadata', function () { t.audio.currentTime = at; }, { once: true });
  }

  function element(t) {
    var audio = new Audio();
    audio.preload = 'auto';
    var play = HTMLMediaElement.prototype.play, pause = HTMLMediaElement.prototype.pause;
    audio.play = function () {
      t.wantPlay = true;
      if (!t.url) return Promise.resolve();
      // SDL rewinds an element by setting its src again.
      if (audio.src !== t.url) audio.src = t.url;
      startFrom(t);
      return play.call(audio).catch(function (error) {
        // Browsers refuse sound before the player's first key or click.
        if (error && error.name === 'NotAllowedError' && blocked.indexOf(t) < 0) blocked.push(t);
      });
    };
    audio.pause = function () {
      t.wantPlay = false;
      pause.call(audio);
    };
    // Where the next play starts, as SDL_mixer's music position.
    audio.ninefoldStartAt = function (seconds) { t.startAt = seconds; };
    return audio;
  }

  function unblock() {
    var waiting = blocked;
    blocked = [];
    waiting.forEach(function (t) { if (t.wantPlay) t.audio.play(); });
  }
  window.addEventListener('keydown', unblock, true);
  window.addEventListener('mousedown', unblock, true);

  return {
    start: function () {
      if (typeof Worker === 'undefined' || typeof WebAssembly === 'undefined') giveUp('no workers or WebAssembly');
      else start();
    },
    // The element that plays the track at `path` (a full path); null for a
    // path that is no track. When the music cannot be made, the game goes
    // on without: the element stays silent.
    audioFor: function (path) {
      if (listed && (!tracks[path] || tracks[path].index < 0)) return null;
      var t = track(path);
      if (!t.audio) {
        t.audio = element(t);
        if (t.url) ready(t);
      }
      if (!t.url && making !== t) {
        queue = [path].concat(queue.filter(function (q) { return q !== path; }));
        next();
      }
      return t.audio;
    },
    // The length of the track at `path` in seconds; 0 while not known.
    seconds: function (path) { return tracks[path] ? tracks[path].seconds : 0; },
    // What has been made, when and how fast, for the benchmark.
    figures: figures,
  };
})();
