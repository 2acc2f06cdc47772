// Appended to the music worker's program: says which tracks it can make,
// then renders each track the page asks for and hands its WAV bytes over.
Module['onRuntimeInitialized'] = function () {
  var tracks = [];
  for (var i = 0; i < _ninefold_trackCount(); ++i)
    tracks.push({ path: UTF8ToString(_ninefold_trackPath(i)), seconds: _ninefold_trackSeconds(i) });
  postMessage({ tracks: tracks });
};
self.onmessage = function (event) {
  var index = event.data.render, started = performance.now();
  try {
    var size = _ninefold_renderTrack(index), at = _ninefold_renderedBytes();
    var wav = HEAPU8.slice(at, at + size).buffer;
    postMessage({ rendered: index, wav: wav, ms: performance.now() - started, heap: HEAPU8.length }, [wav]);
  } catch (e) {
    postMessage({ failed: index, reason: String(e) });
  }
};
