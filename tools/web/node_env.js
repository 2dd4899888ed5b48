// The headless command under node: the environment of its process (FLICKGOAL_DATA_DIR, the
// navigation cache), as the native one sees it, where Emscripten otherwise gives a fixed one;
// and standard output and error written before the process exits: node writes to a pipe
// asynchronously, and Emscripten's exit would cut off what was still queued.
if (typeof process === 'object' && process.versions && process.versions.node) {
  for (const stream of [process.stdout, process.stderr])
    if (stream._handle && stream._handle.setBlocking) stream._handle.setBlocking(true);
}
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof process === 'object' && process.env) Object.assign(ENV, process.env);
});
