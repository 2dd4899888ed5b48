// The page's game finds its data where the packed files are, SDL2 its Emscripten video, and the
// level the page's address asks for (?scene=N) in FLICKGOAL_PAGE_SCENE.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV.FLICKGOAL_DATA_DIR = '/flickgoal';
  ENV.SDL_VIDEODRIVER = 'emscripten';
  var scene = new URLSearchParams(location.search).get('scene');
  if (scene !== null) ENV.FLICKGOAL_PAGE_SCENE = scene;
});
