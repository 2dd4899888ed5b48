// The page's game finds its data where the packed files are, SDL2 its Emscripten video, the level
// the page's address asks for (?scene=N) in FLICKGOAL_PAGE_SCENE, the demo it asks to play
// (?demo=N) in FLICKGOAL_PAGE_DEMO (with &unpaced, FLICKGOAL_PAGE_UNPACED), the drawing's quality
// tier it pins (?tier=auto|high|medium|low|lowest) in FLICKGOAL_PAGE_TIER, the game time a
// frame takes (?fps=N: 1/N s a frame) in FLICKGOAL_PAGE_FPS, and its preferences
// in /prefs/flickgoal: a folder on IndexedDB (IDBFS), read before main and copied back after each
// write SQLite makes there (web/page/synced_vfs.h), at most one copy at a time. A settings.json
// served beside the page (a deployment's own settings: its addresses, the mail relay) is read
// before main into /served/settings.json, which the game then loads in place of the packed ones.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV.FLICKGOAL_DATA_DIR = '/flickgoal';
  ENV.SDL_VIDEODRIVER = 'emscripten';
  ENV.XDG_DATA_HOME = '/prefs';
  var query = new URLSearchParams(location.search);
  if (query.has('scene')) ENV.FLICKGOAL_PAGE_SCENE = query.get('scene');
  if (query.has('demo')) ENV.FLICKGOAL_PAGE_DEMO = query.get('demo');
  if (query.has('unpaced')) ENV.FLICKGOAL_PAGE_UNPACED = '1';
  if (query.has('tier')) ENV.FLICKGOAL_PAGE_TIER = query.get('tier');
  if (query.has('fps')) ENV.FLICKGOAL_PAGE_FPS = query.get('fps');

  var prefs = '/prefs/flickgoal';
  FS.mkdirTree(prefs);
  FS.mount(IDBFS, {}, prefs);
  // The page's state for tests: copies finished and whether one is due or running.
  var sync = Module['prefsSync'] = { copies: 0, due: false, running: false, error: '' };
  function copy() {
    sync.due = false;
    sync.running = true;
    FS.syncfs(false, function (error) {
      sync.running = false;
      if (error) {
        sync.error = 'the preferences in ' + prefs + ' cannot be saved to IndexedDB: ' + error;
        err(sync.error);
      } else {
        ++sync.copies;
      }
      if (sync.due) copy();
    });
  }
  Module['flickgoalPrefsWritten'] = function () {
    if (sync.due) return;
    sync.due = true;
    if (!sync.running) setTimeout(function () { if (!sync.running && sync.due) copy(); }, 0);
  };
  addRunDependency('settings');
  fetch('settings.json', { cache: 'no-store' }).then(function (reply) {
    return reply.ok ? reply.text() : null;
  }).then(function (text) {
    if (text !== null) {
      FS.mkdirTree('/served');
      FS.writeFile('/served/settings.json', text);
    }
  }).catch(function (error) {
    err('the settings beside the page cannot be read: ' + error);
  }).finally(function () { removeRunDependency('settings'); });
  addRunDependency('prefs');
  FS.syncfs(true, function (error) {
    if (error) err('the preferences in ' + prefs + ' cannot be read from IndexedDB: ' + error);
    removeRunDependency('prefs');
  });
});
