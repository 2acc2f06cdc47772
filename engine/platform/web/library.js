// What the browser's SDL 1.2 lacks or does otherwise than the desktop's, for
// the game's web build. Entries here replace emscripten's own of the same name.
mergeInto(LibraryManager.library, {
  // Whether the mixer is open, and as what.
  Mix_QuerySpec: function(frequency, format, channels) {
    if (!SDL.mixerFrequency) return 0;
    if (frequency) {{{ makeSetValue('frequency', 0, 'SDL.mixerFrequency', 'i32') }}};
    if (format) {{{ makeSetValue('format', 0, 'SDL.mixerFormat', 'i16') }}};
    if (channels) {{{ makeSetValue('channels', 0, 'SDL.mixerNumChannels', 'i32') }}};
    return 1;
  },
  // Only read with the audio closed, to check a file: the browser never
  // closes it.
  SDL_LoadWAV_RW: function(src, freesrc, wanted, buf, len) { return 0; },
  SDL_FreeWAV: function(buf) {},

  // The canvas shows what is drawn as it is drawn; a flip only counts the
  // frame, and notes its time when the page's benchmark has given a ring.
  SDL_Flip: function(surf) {
    var frame = Module['ninefoldFrames'] = (Module['ninefoldFrames'] || 0) + 1;
    var times = Module['ninefoldFlipTimes'];
    if (times) times[frame % times.length] = performance.now();
    return 0;
  },

  // An fsync in a folder kept in IndexedDB waited, asleep, for the whole
  // folder to be written there, and was woken by IndexedDB, not by a timer
  // of the runtime's: every save held the game until IndexedDB answered, and
  // a program that ended after such a wake (leaving from the menu saves the
  // scores) was never seen to end, so its page stood still. The page keeps
  // the files itself after each save (Module.ninefoldSaved).
  fd_sync__deps: ['$FS'],
  fd_sync: function(fd) {
    return FS.getStream(fd) ? 0 : {{{ cDefine('EBADF') }}};
  },

  // As the browser's SDL, but the canvas of a surface let go is not kept
  // for the next: the browser counts the pixels read back from a canvas
  // over all the pictures it held, and warns once a canvas has been read
  // twice (every keyed picture is read once, to make its key alpha).
  SDL_FreeSurface__deps: ['$SDL'],
  SDL_FreeSurface: function(surf) {
    if (!surf) return;
    SDL.freeSurface(surf);
    SDL.canvasPool.length = 0;
  },

  // Handle 0 would read as a failure: it is kept taken.
  SDL_RWFromFile: function(_name, mode) {
    if (SDL.rwops.length == 0) SDL.rwops.push({});
    var name = UTF8ToString(_name);
    SDL.rwops.push({ filename: name, mimetype: Browser.getMimetype(name) });
    return SDL.rwops.length - 1;
  },

  // Pictures decoded by the browser beside the page's thread, by full path:
  // { bitmap } once decoded, { failed } when it could not.
  $ninefoldPictures: {},
  ninefold_decodeAhead__deps: ['$ninefoldPictures', '$PATH_FS', '$FS'],
  ninefold_decodeAhead: function(path) {
    var name = PATH_FS.resolve(UTF8ToString(path));
    if (ninefoldPictures[name]) return;
    var entry = ninefoldPictures[name] = { bitmap: null, failed: false };
    try {
      // The file's own pixels: no colour management, no premultiplied alpha.
      createImageBitmap(new Blob([FS.readFile(name)]),
                        { colorSpaceConversion: 'none', premultiplyAlpha: 'none' })
        .then(function(bitmap) { entry.bitmap = bitmap; }, function() { entry.failed = true; });
    } catch (e) {
      entry.failed = true;
    }
  },
  ninefold_pictureState__deps: ['$ninefoldPictures', '$PATH_FS'],
  ninefold_pictureState: function(path) {
    var entry = ninefoldPictures[PATH_FS.resolve(UTF8ToString(path))];
    return !entry || entry.failed ? -1 : entry.bitmap ? 1 : 0;
  },
  // An empty surface the size of the decoded picture; 0 when the browser
  // could not decode it.
  ninefold_pictureSurface__deps: ['$ninefoldPictures', '$PATH_FS', '$SDL'],
  ninefold_pictureSurface: function(path) {
    var name = PATH_FS.resolve(UTF8ToString(path));
    var entry = ninefoldPictures[name];
    if (!entry || !entry.bitmap) {
      delete ninefoldPictures[name];
      return 0;
    }
    return SDL.makeSurface(entry.bitmap.width, entry.bitmap.height, 0, false, 'load:' + name);
  },
  // Copies `count` rows of the decoded picture from row `first` into its
  // surface. The pixels stay in the canvas: what reads them locks the surface
  // first, which copies them into memory then.
  ninefold_copyPictureRows__deps: ['$ninefoldPictures', '$PATH_FS', '$SDL'],
  ninefold_copyPictureRows: function(path, surf, first, count) {
    var bitmap = ninefoldPictures[PATH_FS.resolve(UTF8ToString(path))].bitmap;
    var ctx = SDL.surfaces[surf].ctx;
    count = Math.min(count, bitmap.height - first);
    // Onto rows still clear, so drawn over as they are: 'copy' would clear
    // the whole canvas outside the slice, leaving only the last slice.
    ctx.drawImage(bitmap, 0, first, bitmap.width, count, 0, first, bitmap.width, count);
  },
  // Lets the decoded picture go.
  ninefold_dropPicture__deps: ['$ninefoldPictures', '$PATH_FS'],
  ninefold_dropPicture: function(path) {
    var name = PATH_FS.resolve(UTF8ToString(path));
    var entry = ninefoldPictures[name];
    delete ninefoldPictures[name];
    if (entry && entry.bitmap) entry.bitmap.close();
  },

  // The music is not in files: the page makes each track (music.js), and
  // the game gets the element that plays it once made.
  Mix_LoadMUS__deps: ['$PATH_FS', '$SDL'],
  Mix_LoadMUS: function(filename) {
    var name = PATH_FS.resolve(UTF8ToString(filename));
    var music = Module['ninefoldMusic'];
    var audio = music && music.audioFor(name);
    if (!audio) return 0;
    SDL.audios.push({ source: name, audio: audio, webAudio: undefined });
    return SDL.audios.length - 1;
  },
  // The length of the track at `path`, or 0 while it is not known.
  ninefold_musicSeconds__deps: ['$PATH_FS'],
  ninefold_musicSeconds: function(path) {
    var music = Module['ninefoldMusic'];
    return music ? music.seconds(PATH_FS.resolve(UTF8ToString(path))) : 0;
  },
  // The browser's SDL plays from the top and at once; the game starts a
  // track part-way in when a practice starts at the boss.
  Mix_FadeInMusicPos__deps: ['Mix_PlayMusic'],
  Mix_FadeInMusicPos: function(id, loops, ms, position) {
    var info = SDL.audios[id];
    if (info && info.audio && info.audio.ninefoldStartAt) info.audio.ninefoldStartAt(position);
    return _Mix_PlayMusic(id, loops);
  },

  // As the browser's SDL, but a track still playing, or fading out, gives
  // way without a word, as on the desktop.
  Mix_PlayMusic__deps: ['$SDL', 'Mix_HaltMusic'],
  Mix_PlayMusic: function(id, loops) {
    if (SDL.music.audio) SDL.music.audio.pause();
    var info = SDL.audios[id];
    var audio;
    if (info.webAudio) {
      audio = { resource: info, paused: false, currentPosition: 0 };
      audio.play = function() { SDL.playWebAudio(this); };
      audio.pause = function() { SDL.pauseWebAudio(this); };
    } else if (info.audio) {
      audio = info.audio;
    }
    audio['onended'] = function() { if (SDL.music.audio == this) _Mix_HaltMusic(); };
    audio.loop = loops != 0 && loops != 1;
    audio.volume = SDL.music.volume;
    SDL.music.audio = audio;
    audio.play();
    return 0;
  },

  // The browser's SDL stops the music at once; the game's screens end on a fade.
  Mix_FadeOutMusic__deps: ['Mix_HaltMusic'],
  Mix_FadeOutMusic: function(ms) {
    var audio = SDL.music.audio;
    if (!audio || SDL.ninefoldFade) return audio ? 1 : 0;
    var gain = audio.webAudioGainNode && audio.webAudioGainNode['gain'];
    if (gain && SDL.audioContext) {
      var now = SDL.audioContext.currentTime;
      gain.setValueAtTime(gain.value, now);
      gain.linearRampToValueAtTime(0, now + ms / 1000);
    }
    // An <audio> element fades by its volume, a step every 20 ms.
    var from = audio.volume, started = performance.now();
    var ramp = gain ? null : setInterval(function () {
      audio.volume = from * Math.max(0, 1 - (performance.now() - started) / ms);
    }, 20);
    SDL.ninefoldFade = setTimeout(function () {
      SDL.ninefoldFade = null;
      if (ramp) clearInterval(ramp);
      if (SDL.music.audio === audio) _Mix_HaltMusic();
      // The element plays again, from its own track, at the game's volume.
      audio.volume = SDL.music.volume;
    }, ms);
    return 1;
  },
  Mix_FadingMusic: function() { return SDL.ninefoldFade ? 2 : 0; },

  // The desktop's names, which the settings file and the controls picture
  // show; the browser's SDL calls every key "unknown key".
  SDL_GetKeyName: function(key) {
    if (!SDL.ninefoldKeyNames) {
      var names = {8: 'backspace', 9: 'tab', 13: 'return', 27: 'escape', 32: 'space', 127: 'delete'};
      var special = {57: 'caps lock', 72: 'pause', 73: 'insert', 74: 'home', 75: 'page up', 76: 'delete',
        77: 'end', 78: 'page down', 79: 'right', 80: 'left', 81: 'down', 82: 'up', 83: 'numlock',
        224: 'left ctrl', 225: 'left shift', 226: 'left alt', 228: 'right ctrl', 229: 'right shift',
        230: 'right alt'};
      for (var f = 1; f <= 12; ++f) special[57 + f] = 'f' + f;
      for (var s in special) names[1024 + Number(s)] = special[s];
      for (var c = 33; c < 127; ++c) if (!(c >= 65 && c <= 90)) names[c] = String.fromCharCode(c);
      SDL.ninefoldKeyNames = {};
      for (var k in names) SDL.ninefoldKeyNames[k] = allocateUTF8(names[k]);
      SDL.ninefoldUnknownKey = allocateUTF8('unknown key');
    }
    return SDL.ninefoldKeyNames[key] || SDL.ninefoldUnknownKey;
  },
});
