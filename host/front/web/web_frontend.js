// The browser front end's script side, linked into orva.js: the canvas, the hidden text field
// the keyboard types into, the pointer, the cursor, Web Audio and the wait that hands the
// browser control. Events are queued in Module.orvaFront and taken by the C++ side.
mergeInto(LibraryManager.library, {
  $orvaFront: {
    queue: [],
    wake: null,     // resumes the program when it sleeps in orva_web_sleep
    timer: 0,
    closing: false, // the page goes: the program runs its quit path to the end at once
    quitSent: false,
    canvas: null,
    context: null,
    audio: null,
    oscillator: null,
    title: '',

    push: function(item) {
      orvaFront.queue.push(item);
      orvaFront.resume();
    },
    resume: function() {
      var wake = orvaFront.wake;
      if (!wake) return;
      orvaFront.wake = null;
      clearTimeout(orvaFront.timer);
      try {
        wake();
      } catch (e) {
        // The program ended while it ran from here; the page's onExit has seen it.
        if (!(e instanceof ExitStatus)) throw e;
      }
    },
    // The screen pixel under a page position; outside the canvas the nearest edge pixel.
    pixel: function(e) {
      var r = orvaFront.canvas.getBoundingClientRect();
      var c = orvaFront.canvas;
      var x = Math.floor((e.clientX - r.left) * c.width / r.width);
      var y = Math.floor((e.clientY - r.top) * c.height / r.height);
      return [Math.max(0, Math.min(c.width - 1, x)), Math.max(0, Math.min(c.height - 1, y))];
    },
    // The largest whole number of the display's pixels per screen pixel that fits the window;
    // the canvas's size in CSS pixels is that divided by the display's pixel ratio.
    fit: function(scale) {
      var c = orvaFront.canvas, ratio = window.devicePixelRatio || 1;
      var s = scale;
      if (!s) {
        var fitW = Math.floor(window.innerWidth * ratio / c.width);
        var fitH = Math.floor(window.innerHeight * ratio / c.height);
        s = Math.max(1, Math.min(fitW, fitH));
      }
      c.style.width = (c.width * s / ratio) + 'px';
      c.style.height = (c.height * s / ratio) + 'px';
    },
    modifiers: function(e) {
      var altGr = e.getModifierState && e.getModifierState('AltGraph');
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey && !altGr ? 2 : 0) | (e.altKey && !altGr ? 4 : 0);
    },
    // Keys that type no text, and Ctrl or Alt with a character, go as key names; what the
    // text field receives goes as text, whatever layout or input method typed it.
    keydown: function(e) {
      var mods = orvaFront.modifiers(e);
      var named = e.key.length > 1 && e.key !== 'Dead' && e.key !== 'Process' &&
                  e.key !== 'Unidentified' && !/^(Shift|Control|Alt|AltGraph|Meta|CapsLock)$/.test(e.key);
      if (named || (e.key.length === 1 && (mods & 6))) {
        e.preventDefault();
        orvaFront.push([3, 0, 0, mods, e.key]);
      }
    },
    // Text goes in pieces that fit the C side's buffer whatever was pasted.
    pushText: function(text) {
      var chars = Array.from(text);
      for (var i = 0; i < chars.length; i += 32)
        orvaFront.push([4, 0, 0, 0, chars.slice(i, i + 32).join('')]);
    },
    input: function(e) {
      var field = e.target;
      if (e.isComposing) return;
      orvaFront.pushText(field.value);
      field.value = '';
    },
    unlockAudio: function() {
      if (orvaFront.audio || !(window.AudioContext || window.webkitAudioContext)) return;
      orvaFront.audio = new (window.AudioContext || window.webkitAudioContext)();
    },
    close: function() {
      if (orvaFront.closing) return;
      orvaFront.closing = true;
      orvaFront.resume();
    },
  },

  orva_web_open__deps: ['$orvaFront'],
  orva_web_open: function(scale, width, height) {
    var f = orvaFront;
    f.canvas = document.getElementById('screen');
    f.canvas.width = width;
    f.canvas.height = height;
    f.context = f.canvas.getContext('2d');
    f.title = document.title;
    var field = document.getElementById('keys');
    var refit = function() { f.fit(scale); };
    refit();
    window.addEventListener('resize', refit);
    var focusField = function() { field.focus({preventScroll: true}); };
    field.addEventListener('keydown', f.keydown);
    field.addEventListener('input', f.input);
    // What an input method or a dead key composed is in the field at its end, unless an input
    // event has already taken it.
    field.addEventListener('compositionend', function() {
      f.pushText(field.value);
      field.value = '';
    });
    // The pointer is followed over the whole page, so that a drag that leaves the canvas
    // still moves and ends; the canvas holds it while the button is down.
    window.addEventListener('pointermove', function(e) {
      var p = f.pixel(e);
      f.push([0, p[0], p[1], 0, '']);
    });
    f.canvas.addEventListener('pointerdown', function(e) {
      f.unlockAudio();
      focusField();
      e.preventDefault();
      if (e.button !== 0) return;
      f.canvas.setPointerCapture(e.pointerId);
      var p = f.pixel(e);
      f.push([1, p[0], p[1], 0, '']);
    });
    window.addEventListener('pointerup', function(e) {
      if (e.button !== 0) return;
      var p = f.pixel(e);
      f.push([2, p[0], p[1], 0, '']);
    });
    f.canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('focus', function() {
      document.title = f.title;
      focusField();
    });
    focusField();
  },

  orva_web_draw__deps: ['$orvaFront'],
  orva_web_draw: function(rgba, width, height) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    orvaFront.context.putImageData(new ImageData(bytes, width, height), 0, 0);
  },

  orva_web_cursor__deps: ['$orvaFront'],
  orva_web_cursor: function(shape, visible) {
    orvaFront.canvas.style.cursor = !visible ? 'none' : ['default', 'wait', 'text'][shape];
  },

  // Hands one queued event over: its kind (-1 none; 0 move, 1 press, 2 release with the
  // pixel in fields 0 and 1; 3 a key by name with the modifiers in field 3; 4 text; 5 the
  // page goes) and its text as UTF-8.
  orva_web_take__deps: ['$orvaFront'],
  orva_web_take: function(fields, text, textSize) {
    var f = orvaFront;
    if (f.closing && !f.quitSent) {
      f.quitSent = true;
      return 5;
    }
    var item = f.queue.shift();
    if (!item) return -1;
    HEAP32[fields >> 2] = item[1];
    HEAP32[(fields >> 2) + 1] = item[2];
    HEAP32[(fields >> 2) + 3] = item[3];
    stringToUTF8(item[4] || '', text, textSize);
    return item[0];
  },

  orva_web_sleep__deps: ['$orvaFront'],
  orva_web_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var f = orvaFront;
      if (f.queue.length || f.closing) {
        wakeUp();
        return;
      }
      f.wake = wakeUp;
      if (ms >= 0) f.timer = setTimeout(f.resume, ms);
    });
  },

  orva_web_hurry: function() {
    return orvaFront.closing ? 1 : 0;
  },

  // The speaker as a square wave; a new tone replaces the one sounding. Silent until the first
  // click has let the page make sound.
  orva_web_sound__deps: ['$orvaFront'],
  orva_web_sound: function(freq, duration) {
    var f = orvaFront;
    if (!f.audio) return;
    if (f.oscillator) {
      f.oscillator.stop();
      f.oscillator = null;
    }
    if (freq <= 0 || duration <= 0) return;
    var now = f.audio.currentTime;
    var o = f.audio.createOscillator(), g = f.audio.createGain();
    o.type = 'square';
    o.frequency.value = freq;
    g.gain.setValueAtTime(0.05, now);
    o.connect(g);
    g.connect(f.audio.destination);
    o.start(now);
    o.stop(now + duration / 1000);
    f.oscillator = o;
  },

  orva_web_focused: function() {
    return document.hasFocus() && !document.hidden ? 1 : 0;
  },

  orva_web_attention__deps: ['$orvaFront'],
  orva_web_attention: function() {
    if (!document.hasFocus()) document.title = '\u2022 ' + orvaFront.title;
  },

  orva_web_save: function() {
    if (Module['onChange']) Module['onChange']();
  },

  // The page calls Module.orvaClose when it is being hidden for good or closed.
  $orvaCloseHook__deps: ['$orvaFront'],
  $orvaCloseHook__postset: 'Module["orvaClose"] = function() { orvaFront.close(); };',
  $orvaCloseHook: {},
  orva_web_hurry__deps: ['$orvaFront', '$orvaCloseHook'],
});
