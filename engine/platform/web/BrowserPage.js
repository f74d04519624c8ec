// The page side of engine/platform/web/BrowserPage: the data folder on IndexedDB (emscripten's
// IDBFS), written as one snapshot per write.
mergeInto(LibraryManager.library, {
  $SolitaireStorage: {
    folder: null, ready: false, busy: false, pending: false, syncs: 0,
  },

  solitaire_storage_mount__deps: ['$SolitaireStorage', '$IDBFS', '$FS'],
  solitaire_storage_mount: function(folderPtr, fresh) {
    var s = SolitaireStorage;
    s.folder = UTF8ToString(folderPtr);
    try {
      FS.mkdirTree(s.folder);
      FS.mount(IDBFS, {}, s.folder);
    } catch (e) {
      console.warn('storage: cannot mount ' + s.folder + ' (' + e + '); saves last this page only');
      s.folder = null;
      s.ready = true;
      return;
    }
    if (fresh) {
      console.log('storage: fresh start, the stored save is not read');
      s.ready = true;
      return;
    }
    FS.syncfs(true, function(err) {
      if (err) console.warn('storage: cannot read the stored files (' + err + '); starting without them');
      s.ready = true;
    });
  },

  solitaire_storage_ready__deps: ['$SolitaireStorage'],
  solitaire_storage_ready: function() { return SolitaireStorage.ready ? 1 : 0; },

  solitaire_storage_persist__deps: ['$SolitaireStorage'],
  solitaire_storage_persist: function() { SolitaireStorage.pending = true; },

  // Called after a frame: starts the write asked for, one at a time. The folder's list and every
  // file's bytes are taken in one go, after the stored set is known, so no frame runs between the
  // snapshot and the storage transaction that holds it.
  solitaire_storage_flush__deps: ['$SolitaireStorage', '$IDBFS', '$FS'],
  solitaire_storage_flush: function() {
    var s = SolitaireStorage;
    if (!s.pending || s.busy || !s.ready || !s.folder) return;
    s.pending = false;
    s.busy = true;
    var mount = FS.lookupPath(s.folder).node.mount;
    var finish = function(err) {
      s.busy = false;
      if (err) {
        console.warn('storage: write failed (' + err + '); the previous stored save stays');
        return;
      }
      s.syncs += 1;
      window.solitaireSyncs = s.syncs;
      console.log('saved to storage ' + s.syncs);
    };
    IDBFS.getRemoteSet(mount, function(err, remote) {
      if (err) return finish(err);
      IDBFS.getLocalSet(mount, function(err, local) {
        if (err) return finish(err);
        IDBFS.reconcile(local, remote, finish);
      });
    });
  },

  solitaire_query_parameter: function(namePtr) {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(namePtr));
    if (value === null) value = '';
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
  },

  // The canvas shown whole and centred in the window, in the game screen's shape (a game locked
  // to portrait in a landscape window stands upright in the middle). Input follows the canvas box.
  solitaire_fit_canvas: function(width, height) {
    var canvas = Module['canvas'];
    if (!canvas || width <= 0 || height <= 0) return;
    var ww = window.innerWidth, wh = window.innerHeight;
    var scale = Math.min(ww / width, wh / height);
    var w = Math.floor(width * scale), h = Math.floor(height * scale);
    var key = w + 'x' + h + '@' + ww + 'x' + wh;
    if (canvas.solitaireFit === key) return;
    canvas.solitaireFit = key;
    canvas.style.position = 'absolute';
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((ww - w) / 2) + 'px';
    canvas.style.top = Math.floor((wh - h) / 2) + 'px';
  },

  solitaire_window_width: function() { return window.innerWidth | 0; },
  solitaire_window_height: function() { return window.innerHeight | 0; },
  solitaire_set_window_value: function(namePtr, value) { window[UTF8ToString(namePtr)] = value; },
});
