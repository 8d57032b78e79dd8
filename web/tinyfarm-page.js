// The page around the game (tinyfarm.js + tinyfarm.wasm, built from the same code as the desktop):
// status while loading, sound unlocked by the first tap, the browser's back gesture as the game's
// back key, the service worker for offline play, and the automation driver as
// window.tinyfarmAutomate(line) -> Promise of the reply (lines joined by "\n").
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  let framesRun = 0;
  let firstFrameMs = null;
  let ended = false;
  let startError = null;
  let frameWaiters = [];  // {frames, resolve}: resolved once that many frames have run
  let markReady;
  const gameReady = new Promise((resolve) => { markReady = resolve; });

  // The steps of the start as performance marks "tinyfarm:<step>" (bench/web_bench.js prints them);
  // tinyfarm.js adds "saves-loaded" and "game-built".
  function mark(step) {
    if (window.performance && performance.mark) performance.mark('tinyfarm:' + step);
  }

  function showStatus(text) {
    status.textContent = text;
    status.hidden = !text;
  }

  // The game's code uses WebAssembly exceptions (Chrome 95, Firefox 100, Safari 15.2 and later): a
  // module of one function holding a try block validates only where they exist. Elsewhere the code
  // cannot compile, and the grown-up reading the page is told why rather than given the compile error.
  const kTryModule = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
                                     0x0a, 7, 1, 5, 0, 0x06, 0x40, 0x0b, 0x0b]);
  const tooOld = !(window.WebAssembly && WebAssembly.validate(kTryModule));

  // ---- the module that tinyfarm.js fills in --------------------------------------------------------
  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus(text) {
      // "Downloading data... (12/34)" while the asset package arrives.
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (framesRun === 0 && !startError) showStatus(m ? `Loading… ${Math.round((100 * m[1]) / m[2])}%` : 'Loading…');
    },
    // The module index.html began compiling as the page was read, instead of tinyfarm.js's own
    // fetch once it has been read itself.
    instantiateWasm: window.tinyfarmCode ? (imports, receiveInstance) => {
      window.tinyfarmCode
        .then((module) => {
          mark('compiled');
          return WebAssembly.instantiate(module, imports).then((instance) => receiveInstance(instance, module));
        })
        .catch((e) => Module.onAbort(e));
      return {};
    } : undefined,
    onRuntimeInitialized: () => mark('runtime-ready'),
    onAbort(what) {
      startError = String(what);
      showStatus(tooOld ? 'Tiny Farm needs a newer browser: Chrome 95, Firefox 100, Safari 15.2 or later'
                        : 'Tiny Farm stopped: ' + startError);
    },
    onGameError(message) {
      startError = message;
      showStatus('Tiny Farm cannot start: ' + message);
    },
    onGameFrame(count) {
      framesRun = count;
      if (firstFrameMs === null) {
        firstFrameMs = performance.now();  // since the page began to load
        mark('first-frame');
        showStatus('');
        markReady();
      }
      frameWaiters = frameWaiters.filter((w) => {
        if (framesRun < w.frames) return true;
        w.resolve();
        return false;
      });
    },
    onGameEnd() {
      ended = true;
      for (const w of frameWaiters) w.resolve();
      frameWaiters = [];
      gameEnded();
    },
  };

  // ---- sound: browsers keep audio suspended until the first tap or key --------------------------
  let persistAsked = false;
  function unlock() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume().catch(() => {});
    if (!persistAsked && navigator.storage && navigator.storage.persist) {
      persistAsked = true;
      // Ask that the saved stars are never evicted under storage pressure.
      navigator.storage.persist().catch(() => {});
    }
    armBackGuard();
  }
  // touchend and pointerup count as the user's gesture on phones; pointerdown and keydown elsewhere.
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  }

  // ---- the back gesture -----------------------------------------------------------------------------
  // One extra history entry sits in front of the page; the back gesture takes it away, which the game
  // gets as its back key, and the next tap puts it back. Browsers ignore history entries added
  // without a gesture, so it is added from a tap.
  const kGuard = 'tinyfarm-game';
  function armBackGuard() {
    if (ended || (history.state && history.state.tinyfarm === kGuard)) return;
    history.pushState({ tinyfarm: kGuard }, '');
  }
  window.addEventListener('popstate', () => {
    if (ended || framesRun === 0 || !Module._tinyfarm_back) return;
    Module._tinyfarm_back();
  });

  function gameEnded() {
    // As an app closes: back to wherever the page was opened from, if anything; else a way back in:
    // a picture with one large play button, for a child who cannot read yet.
    showStatus('');
    const endScreen = document.getElementById('ended');
    endScreen.hidden = false;
    document.getElementById('again').addEventListener('click', () => location.reload(), { once: true });
    if (history.state && history.state.tinyfarm === kGuard) history.back();
  }

  // ---- held upright --------------------------------------------------------------------------------
  // On a touch screen taller than wide the game is covered by a picture of the device turning and
  // waits, sound and clock still, until it is turned; a desktop window keeps the game whatever its
  // shape. The game hears it as going to the background and back, so it goes on where it was.
  const turnPicture = document.getElementById('TurnDevice');
  const touchScreen = window.matchMedia('(pointer: coarse)');
  let covered = false;
  function upright() {
    return (touchScreen.matches || navigator.maxTouchPoints > 0) && window.innerHeight > window.innerWidth;
  }
  function tellGame() {
    if (!ended && framesRun > 0 && Module._tinyfarm_covered) Module._tinyfarm_covered(covered ? 1 : 0);
  }
  function checkTurn() {
    const now = upright() && !ended;
    turnPicture.hidden = !now;
    if (now === covered) return;
    covered = now;
    tellGame();
  }
  for (const type of ['resize', 'orientationchange']) window.addEventListener(type, checkTurn);
  if (touchScreen.addEventListener) touchScreen.addEventListener('change', checkTurn);
  // A tab shown again brings the game back: still upright, it goes on waiting (after SDL's own
  // handler has run).
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden && covered) setTimeout(tellGame, 0);
  });
  gameReady.then(() => {
    checkTurn();
    tellGame();
  });
  checkTurn();

  // ---- offline ----------------------------------------------------------------------------------------
  // Registered once the game has drawn its first frame: the page has loaded the game's files by
  // then, and the worker takes them from the browser's cache instead of downloading them again
  // (nor does its download compete with the game's own).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    gameReady.then(() => navigator.serviceWorker.register('sw.js'))
      .catch((e) => console.warn('tinyfarm: no offline copy (' + e + ')'));
  }

  // ---- the automation driver --------------------------------------------------------------------------
  function framesFromNow(n) {
    if (ended || n <= 0) return Promise.resolve();
    return new Promise((resolve) => frameWaiters.push({ frames: framesRun + n, resolve }));
  }

  function formatNumber(v) {
    let s = v.toFixed(3).replace(/0+$/, '').replace(/\.$/, '');
    return s === '-0' ? '0' : s;
  }

  // Driver screen pixels (bottom-left origin, y up, drawable pixels) -> CSS pixels of the page.
  function pageFromScreen(x, y) {
    const r = canvas.getBoundingClientRect();
    const w = canvas.width || 1;
    const h = canvas.height || 1;
    return {
      x: r.left + window.scrollX + (x * r.width) / w,
      y: r.top + window.scrollY + ((h - y) * r.height) / h,
    };
  }

  function call(line) {
    return Module.ccall('tinyfarm_automate', 'string', ['string'], [line]);
  }

  let pointer = null;  // last pointer position in client pixels
  function mouse(type, at) {
    const init = { clientX: at.x - window.scrollX, clientY: at.y - window.scrollY, button: 0,
                   buttons: type === 'mouseup' ? 0 : 1, bubbles: true, cancelable: true, view: window };
    canvas.dispatchEvent(new MouseEvent(type, init));
  }

  async function press(type, at) {
    // The game reads a button's place from the last move, as a real mouse always moves there first.
    if (type !== 'mousemove') mouse('mousemove', at);
    mouse(type, at);
    pointer = at;
    await framesFromNow(1);
    return 'ok';
  }

  async function automate(line) {
    line = String(line);
    if (startError) return 'error the game did not start: ' + startError;
    await gameReady;
    if (ended) return 'error the game has ended';
    const words = line.trim().split(/\s+/).filter(Boolean);
    const [cmd, a, b] = words;
    const count = words.length - 1;
    // Frames run at the browser's pace here, so the commands that let time pass wait for it.
    if (cmd === 'frames' && count === 1) {
      if (!/^\d{1,9}$/.test(a)) return 'error frames needs a whole number';
      await framesFromNow(Number(a));
      return 'ok';
    }
    if (cmd === 'wait' && count === 1) {
      const s = Number(a);
      if (!/^[0-9.eE+-]+$/.test(a) || !isFinite(s) || s < 0 || s > 100000) return 'error wait needs seconds';
      await new Promise((resolve) => setTimeout(resolve, s * 1000));
      await framesFromNow(1);
      return 'ok';
    }
    // Pointer commands become mouse events on the canvas, which the game reads as on a desktop.
    if (cmd === 'tap' && count === 1) {
      const found = call('find ' + a);
      const m = /screen=(-?[\d.]+),(-?[\d.]+)/.exec(found);
      if (!found.startsWith('ok') || !m) return 'error no active object ' + a;
      const at = pageFromScreen(Number(m[1]), Number(m[2]));
      await press('mousedown', at);
      return press('mouseup', at);
    }
    if ((cmd === 'down' || cmd === 'move') && count === 2) {
      const x = Number(a), y = Number(b);
      if (!isFinite(x) || !isFinite(y)) return `error ${cmd} needs X Y`;
      return press(cmd === 'down' ? 'mousedown' : 'mousemove', pageFromScreen(x, y));
    }
    if (cmd === 'up' && count === 0) return press('mouseup', pointer || pageFromScreen(0, 0));
    if (cmd === 'back' && count === 0) {
      Module._tinyfarm_back();
      await framesFromNow(1);
      return 'ok';
    }
    if (cmd === 'find' && a === 'TurnDevice' && count === 1) {
      if (turnPicture.hidden) return 'error not found';
      const w = canvas.width, h = canvas.height;
      return `ok name=TurnDevice tag=- world=0,0 screen=${formatNumber(w / 2)},${formatNumber(h / 2)} sprite=- ` +
             `touch=${formatNumber(w / 2)},${formatNumber(h / 2)},${w},${h}`;
    }
    const reply = call(line);
    if (cmd === 'find' && reply.startsWith('ok ')) {
      const m = /screen=(-?[\d.]+),(-?[\d.]+)/.exec(reply);
      if (m) {
        const at = pageFromScreen(Number(m[1]), Number(m[2]));
        return `${reply} page=${formatNumber(at.x)},${formatNumber(at.y)}`;
      }
    }
    return reply;
  }

  // Commands run one after another, as on standard input.
  let queue = Promise.resolve();
  window.tinyfarmAutomate = function (line) {
    const run = queue.then(() => automate(line));
    queue = run.catch(() => {});
    return run;
  };

  // What a test or a curious parent may read.
  window.tinyfarm = {
    ready: () => gameReady,
    firstFrameMs: () => firstFrameMs,
    framesRun: () => framesRun,
    audioState: () => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      return context ? context.state : 'none';
    },
    // True while a save is still on its way to the browser's storage.
    savesPending: () => !!(Module.filesSync && (Module.filesSync.busy || Module.filesSync.again)),
  };
})();
