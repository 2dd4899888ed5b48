// The headless command under node sees the environment of its process (FLICKGOAL_DATA_DIR, the
// navigation cache), as the native one does; Emscripten otherwise gives it a fixed one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof process === 'object' && process.env) Object.assign(ENV, process.env);
});
