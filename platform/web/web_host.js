// The page's side of the browser host (platform/web/web_host.cpp): the canvas, the stage it sits
// on, full screen, the dialog for message boxes, Web Audio, and the three waits that suspend the
// game's loop until the browser has something for it (Asyncify). The page (web/page.js) has made
// the elements; everything here looks them up by id.
mergeInto(LibraryManager.library, {
    $MarlovekPage: {
        stage: null,
        canvas: null,
        context: null,
        image: null,
        tickWake: null,
        eventsWake: null,
        eventsTimer: 0,
        audio: null,  // {rate, ctx, node, gesture}
        firstFrame: 0,
        frames: 0,  // frames presented
        drawn: 0,   // of them, those that changed the canvas
        // Resumes the suspended loop once the current event has been handled (never inside a
        // call that came from the game itself, which is still on the stack then).
        resume: function(wakeUp) {
            Promise.resolve().then(wakeUp);
        },
        startAudio: function() {
            var a = MarlovekPage.audio;
            if (!a || a.ctx || a.failed) return;
            var AC = window.AudioContext || window.webkitAudioContext;
            try {
                a.ctx = new AC({sampleRate: a.rate, latencyHint: 'interactive'});
            } catch (e) {
                a.failed = true;  // no audio: the game goes on silent
                return;
            }
            if (a.ctx.sampleRate !== a.rate) {  // the mixer makes 44100 Hz and nothing else
                a.ctx.close();
                a.ctx = null;
                a.failed = true;
                return;
            }
            a.node = a.ctx.createScriptProcessor(2048, 0, 2);
            a.node.onaudioprocess = function(e) {
                var out = e.outputBuffer, n = out.length;
                var left = out.getChannelData(0), right = out.getChannelData(1);
                var p = Module['_marlovek_web_audio'](n);
                if (!p) {
                    left.fill(0);
                    right.fill(0);
                    return;
                }
                var s = HEAP16, i = p >> 1;
                for (var k = 0; k < n; k++) {
                    left[k] = s[i++] / 32768;
                    right[k] = s[i++] / 32768;
                }
            };
            a.node.connect(a.ctx.destination);
        },
    },

    web_page_ready__deps: ['$MarlovekPage'],
    web_page_ready: function(title) {
        var page = MarlovekPage;
        document.title = UTF8ToString(title);
        page.stage = document.getElementById('stage');
        page.canvas = document.getElementById('picture');
        if (!page.stage || !page.canvas || !page.canvas.getContext) return 0;
        page.context = page.canvas.getContext('2d', {alpha: false});
        if (!page.context) return 0;
        page.image = page.context.createImageData(320, 240);
        page.canvas.width = 320;
        page.canvas.height = 240;
        Module['audioState'] = function() {
            var a = MarlovekPage.audio;
            return !a ? 'none' : a.ctx ? a.ctx.state : a.failed ? 'failed' : 'waiting';
        };
        Module['framesShown'] = function() {
            return MarlovekPage.frames;
        };
        Module['framesDrawn'] = function() {
            return MarlovekPage.drawn;
        };
        if (Module['onWindow']) Module['onWindow']();
        return 1;
    },
    web_page_close__deps: ['$MarlovekPage'],
    web_page_close: function() {
        var page = MarlovekPage;
        if (page.tickWake || page.eventsWake) throw 'the page closed with the game waiting';
        page.stage.style.cursor = '';
    },
    web_page_visible: function() {
        return document.visibilityState === 'hidden' ? 0 : 1;
    },
    web_page_focused: function() {
        return document.hasFocus() ? 1 : 0;
    },
    web_page_fullscreen: function() {
        return document.fullscreenElement ? 1 : 0;
    },
    web_request_fullscreen__deps: ['$MarlovekPage'],
    web_request_fullscreen: function(on) {
        var stage = MarlovekPage.stage;
        stage.classList.toggle('fullscreen', !!on);  // the stage fills the page if refused
        if (on) {
            if (stage.requestFullscreen && !document.fullscreenElement)
                stage.requestFullscreen({navigationUI: 'hide'}).catch(function(e) {
                    console.warn('marlovek: full screen refused (' + e.message + ')');
                });
        } else if (document.fullscreenElement && document.exitFullscreen) {
            document.exitFullscreen().catch(function() {});
        }
    },
    web_set_client_size__deps: ['$MarlovekPage'],
    web_set_client_size: function(width, height) {
        var stage = MarlovekPage.stage;
        stage.style.width = width + 'px';
        stage.style.height = height + 'px';
    },
    web_stage_pixels__deps: ['$MarlovekPage'],
    web_stage_pixels: function(width, height, ratio) {
        var r = window.devicePixelRatio || 1;
        var box = MarlovekPage.stage.getBoundingClientRect();
        HEAP32[width >> 2] = Math.round(box.width * r);
        HEAP32[height >> 2] = Math.round(box.height * r);
        HEAPF64[ratio >> 3] = r;
    },
    web_place_picture__deps: ['$MarlovekPage'],
    web_place_picture: function(x, y, width, height) {
        var style = MarlovekPage.canvas.style;
        style.left = x + 'px';
        style.top = y + 'px';
        style.width = width + 'px';
        style.height = height + 'px';
    },
    web_draw__deps: ['$MarlovekPage'],
    // A presented frame; one that did not change since the last is counted and not drawn.
    web_draw: function(rgba, changed) {
        var page = MarlovekPage;
        if (changed) {
            page.image.data.set(HEAPU8.subarray(rgba, rgba + 320 * 240 * 4));
            page.context.putImageData(page.image, 0, 0);
            page.drawn++;
        }
        if (!page.frames++) {
            page.firstFrame = performance.now();
            if (Module['onFirstFrame']) Module['onFirstFrame'](page.firstFrame);
        }
    },
    web_set_cursor__deps: ['$MarlovekPage'],
    web_set_cursor: function(visible) {
        MarlovekPage.stage.style.cursor = visible ? '' : 'none';
    },
    web_screen_size: function(width, height) {
        HEAP32[width >> 2] = screen.width || 640;
        HEAP32[height >> 2] = screen.height || 480;
    },

    // Suspends the loop until the display refresh that is the game's next 60 Hz tick (the
    // pacing is the host's: marlovek_web_refresh), or until the page goes to the background.
    web_wait_tick__deps: ['$MarlovekPage'],
    web_wait_tick: function() {
        return Asyncify.handleSleep(function(wakeUp) {
            var page = MarlovekPage;
            page.tickWake = wakeUp;
            var refresh = function(ms) {
                if (page.tickWake !== wakeUp) return;  // woken otherwise meanwhile
                if (Module['_marlovek_web_refresh'](ms)) {
                    page.tickWake = null;
                    wakeUp();
                } else {
                    requestAnimationFrame(refresh);
                }
            };
            requestAnimationFrame(refresh);
        });
    },
    // Suspends the loop of an inactive game until the page has news or `ms` have passed.
    web_wait_events__deps: ['$MarlovekPage'],
    web_wait_events: function(ms) {
        return Asyncify.handleSleep(function(wakeUp) {
            var page = MarlovekPage;
            page.eventsWake = wakeUp;
            page.eventsTimer = setTimeout(function() {
                if (page.eventsWake !== wakeUp) return;
                page.eventsWake = null;
                wakeUp();
            }, ms);
        });
    },
    web_wake__deps: ['$MarlovekPage'],
    web_wake: function(tickToo) {
        var page = MarlovekPage, w;
        if (page.eventsWake) {
            clearTimeout(page.eventsTimer);
            w = page.eventsWake;
            page.eventsWake = null;
            page.resume(w);
        }
        if (tickToo && page.tickWake) {
            w = page.tickWake;
            page.tickWake = null;
            page.resume(w);
        }
    },
    // A modal message box: the page's dialog, until it is closed (OK, Return or Escape).
    web_message_box: function(text, caption) {
        var message = UTF8ToString(text), title = UTF8ToString(caption);
        return Asyncify.handleSleep(function(wakeUp) {
            var dialog = document.getElementById('message');
            if (!dialog || !dialog.showModal) {
                window.alert((title ? title + '\n\n' : '') + message);
                setTimeout(wakeUp, 0);
                return;
            }
            document.getElementById('message-title').textContent = title;
            document.getElementById('message-text').textContent = message;
            dialog.addEventListener('close', function() {
                setTimeout(wakeUp, 0);
            }, {once: true});
            dialog.showModal();
        });
    },

    // Web Audio. The context is made at the first key press or click (browsers start sound only
    // after one) and runs while the game is active; it pulls the game's own mixer.
    web_audio_open__deps: ['$MarlovekPage'],
    web_audio_open: function(rate) {
        if (!(window.AudioContext || window.webkitAudioContext)) return 0;
        MarlovekPage.audio = {rate: rate, ctx: null, node: null, gesture: false, failed: false};
        return 1;
    },
    web_audio_close__deps: ['$MarlovekPage'],
    web_audio_close: function() {
        var a = MarlovekPage.audio;
        MarlovekPage.audio = null;
        if (a && a.ctx) {
            a.node.disconnect();
            a.node.onaudioprocess = null;
            a.ctx.close();
        }
    },
    web_audio_activate__deps: ['$MarlovekPage'],
    web_audio_activate: function(gesture, playing) {
        var a = MarlovekPage.audio;
        if (!a) return;
        if (gesture) {
            a.gesture = true;
            MarlovekPage.startAudio();
        }
        if (!a.ctx) return;
        if (playing && a.ctx.state !== 'running') a.ctx.resume().catch(function() {});
        if (!playing && a.ctx.state === 'running') a.ctx.suspend().catch(function() {});
    },

    // The game has ended (Escape, or its start failed): the page says so and offers another
    // game; the loop is suspended until the player takes it.
    web_game_ended: function(code) {
        return Asyncify.handleSleep(function(wakeUp) {
            if (Module['onEnded']) {
                Module['onEnded'](code, function() {
                    setTimeout(wakeUp, 0);
                });
            }
        });
    },
});
