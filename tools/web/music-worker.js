// Appended to the music worker's program: says which tracks it can make,
// then renders each track the page asks for and hands it over as a WAV file.
// The page's first message, its WebAssembly, is taken before this runs
// (engine/platform/web/music.js).
Module['onRuntimeInitialized'] = function () {
  var tracks = [];
  for (var i = 0; i < _ninefold_trackCount(); ++i)
    tracks.push({ path: UTF8ToString(_ninefold_trackPath(i)), seconds: _ninefold_trackSeconds(i) });
  self.onmessage = render;
  postMessage({ tracks: tracks });
};
function render(event) {
  var index = event.data.render, started = performance.now();
  try {
    var size = _ninefold_renderTrack(index), at = _ninefold_renderedBytes();
    // Copied into a blob here, so that the page's thread has nothing to copy.
    var wav = new Blob([HEAPU8.subarray(at, at + size)], { type: 'audio/wav' });
    postMessage({ rendered: index, wav: wav, ms: performance.now() - started });
  } catch (e) {
    postMessage({ failed: index, reason: String(e) });
  }
}
