// The page around the game: checks that the browser can run it, loads the data from the page's
// own folder into the game's file system, starts the game (marlovek.js), shows its state, and
// draws the on-screen buttons where the screen is touched.
(function() {
    'use strict';
    var status = document.getElementById('status');
    var say = function(text) {
        status.textContent = text;
    };

    // One readable line where the game cannot run at all.
    var canvas = document.getElementById('picture');
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        say('This browser cannot run Marlovek: it has no WebAssembly.');
        return;
    }
    if (!canvas || !canvas.getContext || !canvas.getContext('2d')) {
        say('This browser cannot run Marlovek: it cannot draw on a canvas.');
        return;
    }

    // The data, each file from this page's folder; a file that does not load is simply missing,
    // and the game behaves as it does for a missing file.
    var files = ['res/image.bmp', 'res/piko.wav', 'res/ban.wav', 'res/syu.wav', 'res/gogo.wav',
                 'res/ga.wav', 'fonts/game-gothic.ttf'];
    var loaded = {};
    var fetchAll = function() {
        return Promise.all(files.map(function(path) {
            return fetch(path).then(function(response) {
                return response.ok ? response.arrayBuffer() : null;
            }).catch(function() {
                return null;
            }).then(function(data) {
                if (data) loaded[path] = new Uint8Array(data);
            });
        }));
    };
    var data = fetchAll();

    var started = performance.now();
    var scans = {up: 0xC8, down: 0xD0, left: 0xCB, right: 0xCD, fire: 0x2C, burst: 0x2D};
    var page = window.marlovek = {
        loadedAt: 0,
        firstFrameAt: 0,
        ended: null,
        // 'none' (no Web Audio), 'waiting' (for a key or click), 'running', 'suspended', ...
        audioState: function() {
            return Module.audioState ? Module.audioState() : 'none';
        },
    };
    window.addEventListener('load', function() {
        page.loadedAt = performance.now();
    });

    var Module = window.Module = {
        canvas: canvas,
        print: function(text) {
            console.log(text);
        },
        printErr: function(text) {
            console.warn(text);
        },
        preRun: [function() {
            Module.addRunDependency('data');
            data.then(function() {
                var missing = [];
                files.forEach(function(path) {
                    var folder = path.slice(0, path.lastIndexOf('/'));
                    try {
                        FS.mkdir('/' + folder);
                    } catch (e) {
                        // made already
                    }
                    if (loaded[path]) {
                        FS.writeFile('/' + path, loaded[path]);
                    } else {
                        missing.push(path);
                    }
                });
                if (missing.length) console.warn('marlovek: not loaded: ' + missing.join(', '));
                Module.removeRunDependency('data');
            });
        }],
        onWindow: function() {
            say('');
        },
        onFirstFrame: function(at) {
            page.firstFrameAt = at;
        },
        onEnded: function(code, playAgain) {
            page.ended = code;
            var ended = document.getElementById('ended');
            document.getElementById('ended-text').textContent =
                code === 0 ? 'The game has ended.' : 'The game has ended (code ' + code + ').';
            ended.hidden = false;
            var again = document.getElementById('again');
            again.focus();
            again.onclick = function() {
                ended.hidden = true;
                page.ended = null;
                again.onclick = null;
                playAgain();
            };
        },
        onAbort: function(what) {
            say('Marlovek stopped: ' + what);
        },
    };

    // Clicks and touches may start the sound (browsers start it only after one).
    var gesture = function() {
        if (Module['_marlovek_web_gesture']) Module['_marlovek_web_gesture']();
    };
    document.addEventListener('pointerdown', gesture);
    document.addEventListener('touchend', gesture);

    // The on-screen buttons: shown once the screen is touched (or where touch is the only way),
    // each finger on its own, several at once.
    var touch = document.getElementById('touch');
    var showTouch = function() {
        touch.hidden = false;
    };
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showTouch();
    window.addEventListener('touchstart', showTouch, {passive: true});
    var hold = function(scan, down) {
        if (Module['_marlovek_web_touch']) Module['_marlovek_web_touch'](scan, down ? 1 : 0);
    };
    // A button holds its key while any finger is on it.
    ['fire', 'burst'].forEach(function(name) {
        var button = document.getElementById(name), fingers = {}, count = 0;
        var release = function(e) {
            if (!fingers[e.pointerId]) return;
            delete fingers[e.pointerId];
            if (--count === 0) {
                button.classList.remove('held');
                hold(scans[name], false);
            }
        };
        button.addEventListener('pointerdown', function(e) {
            e.preventDefault();
            gesture();
            if (fingers[e.pointerId]) return;
            fingers[e.pointerId] = true;
            if (count++ === 0) {
                button.classList.add('held');
                hold(scans[name], true);
            }
        });
        button.addEventListener('pointerup', release);
        button.addEventListener('pointercancel', release);
        button.addEventListener('contextmenu', function(e) {
            e.preventDefault();
        });
    });
    // The pad: the arrows of the finger's direction from its centre (diagonals too).
    var pad = document.getElementById('pad'), padFinger = null, padHeld = {};
    var setArrows = function(wanted) {
        ['up', 'down', 'left', 'right'].forEach(function(arrow) {
            var on = !!wanted[arrow];
            if (on !== !!padHeld[arrow]) hold(scans[arrow], on);
            padHeld[arrow] = on;
        });
        pad.classList.toggle('held', Object.keys(wanted).length > 0);
    };
    var aim = function(e) {
        var box = pad.getBoundingClientRect();
        var dx = e.clientX - (box.left + box.width / 2), dy = e.clientY - (box.top + box.height / 2);
        var dead = box.width * 0.12, wanted = {};
        if (Math.abs(dx) > dead && Math.abs(dx) > Math.abs(dy) * 0.4) wanted[dx < 0 ? 'left' : 'right'] = 1;
        if (Math.abs(dy) > dead && Math.abs(dy) > Math.abs(dx) * 0.4) wanted[dy < 0 ? 'up' : 'down'] = 1;
        setArrows(wanted);
    };
    pad.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        gesture();
        padFinger = e.pointerId;
        if (pad.setPointerCapture) pad.setPointerCapture(e.pointerId);
        aim(e);
    });
    pad.addEventListener('pointermove', function(e) {
        if (e.pointerId === padFinger) aim(e);
    });
    var padUp = function(e) {
        if (e.pointerId !== padFinger) return;
        padFinger = null;
        setArrows({});
    };
    pad.addEventListener('pointerup', padUp);
    pad.addEventListener('pointercancel', padUp);

    var script = document.createElement('script');
    script.src = 'marlovek.js';
    script.onerror = function() {
        say('Marlovek could not be loaded (marlovek.js is missing from this page\'s folder).');
    };
    document.body.appendChild(script);
    page.startedAt = started;
})();
