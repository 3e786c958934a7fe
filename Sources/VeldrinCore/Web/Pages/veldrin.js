'use strict';
// What every page shares: addresses that carry this run's token (and the pairing code the
// page was opened with), commands, the event stream and making elements. Names from the app
// are only ever set as text.
//
// The pages of one browser share one event stream (a browser opens only a few connections to
// one server, and a stream holds one for good): a hub (veldrin-hub.js) holds it, in a shared
// worker or else in one of the pages. A page tells its user when the stream is lost, when the
// app has no room for it or the browser's stream no place, and when the app refuses it (it
// was restarted, and this page's token is of the last run) the page loads itself again once
// the app answers, waiting longer after each try.
const Veldrin = (() => {
  const params = new URLSearchParams(location.search);
  const tokenMeta = document.querySelector('meta[name="veldrin-token"]');
  const token = tokenMeta ? tokenMeta.content : '';
  const code = params.get('code');
  const retryKey = 'veldrin.reloads';

  function withCode(query) {
    const search = new URLSearchParams(query || {});
    if (code) search.set('code', code);
    return search;
  }
  function url(path, query) {
    const search = withCode(query);
    search.set('token', token);
    return path + '?' + search.toString();
  }
  function pageLink(path, query) {
    const search = withCode(query).toString();
    return search ? path + '?' + search : path;
  }
  function act(query) {
    return fetch(url('/act', query), {cache: 'no-store'}).then((answer) => {
      // A refused command means the app no longer knows this page's token.
      if (answer.status === 403) connection.refused();
      return answer;
    }, (error) => {
      connection.lost();
      throw error;
    });
  }
  function el(tag, className, text) {
    const element = document.createElement(tag);
    if (className) element.className = className;
    if (text !== undefined && text !== null) element.textContent = String(text);
    return element;
  }
  function percent(level) {
    return Math.round(Math.max(0, Math.min(1, level)) * 100);
  }

  // The notice at the top of the page while it is not connected, and the way back.
  const connection = (() => {
    let banner = null;
    let retry = null;
    let status = 'open';
    let heard = false;  // whether the stream has brought data since the page loaded
    const title = document.title;
    // A page composited into a broadcast (the OBS overlay) says it in its title only.
    const quiet = document.body.dataset.connectionNotice === 'quiet';

    function show(text) {
      if (quiet) {
        document.title = title + ' \u2014 ' + text;
        return;
      }
      if (!banner) {
        banner = el('div', 'connection-notice');
        banner.setAttribute('role', 'status');
        document.body.prepend(banner);
      }
      banner.textContent = text;
      banner.hidden = false;
      document.body.classList.add('disconnected');
    }
    function hide() {
      document.title = title;
      if (banner) banner.hidden = true;
      document.body.classList.remove('disconnected');
    }
    function showBusy(reason) {
      const why = String(reason || '').trim() || 'It is busy.';
      show('Veldrin can\u2019t take this page now: ' + why.charAt(0).toLowerCase() +
           why.slice(1) + ' Waiting for room\u2026');
    }
    // How many times this tab has reloaded to reconnect without getting a stream since.
    function reloads() {
      const count = Number(sessionStorage.getItem(retryKey));
      return Number.isFinite(count) && count > 0 ? count : 0;
    }
    function countReload() {
      sessionStorage.setItem(retryKey, String(reloads() + 1));
    }
    // 1, 2, 4, 8, then every 15 seconds: never a storm of reloads.
    function delay() {
      return Math.min(15000, 1000 * Math.pow(2, reloads()));
    }
    // Loads the page again once the app answers for it, so it takes the new token.
    function scheduleReload() {
      if (retry) return;
      retry = setTimeout(() => {
        fetch(location.href, {cache: 'no-store'}).then((answer) => {
          if (answer.status === 503) {
            // The app runs but has no room now: loading again would be refused too.
            return answer.text().then((why) => {
              showBusy(why);
              countReload();
              retry = null;
              scheduleReload();
            });
          }
          if (!answer.ok) throw new Error(String(answer.status));
          countReload();
          location.reload();
        }).catch(() => {
          show('Can\u2019t reach Veldrin. Is the app running with its web pages on? ' +
               'Trying again\u2026');
          countReload();
          retry = null;
          scheduleReload();
        });
      }, delay());
    }
    return {
      open() {
        // A refused page waits for its reload.
        if (status === 'open' || status === 'refused') return;
        status = 'open';
        hide();
      },
      // Data arrived: the stream works, so later troubles start again from a short wait.
      working() {
        if (!heard) sessionStorage.removeItem(retryKey);
        heard = true;
        this.open();
      },
      lost() {
        if (status === 'refused') return;
        status = 'lost';
        show('Lost the connection to Veldrin. Reconnecting\u2026');
      },
      refused() {
        if (status === 'refused') return;
        status = 'refused';
        show('Lost the connection to Veldrin. Reconnecting\u2026');
        scheduleReload();
      },
      // The app has no room for the stream now (`reason` says why); the hub tries again.
      busy(reason) {
        if (status === 'refused') return;
        status = 'busy';
        showBusy(reason);
      },
      // The browser's shared stream serves as many pages as it can; this one waits for a place.
      full() {
        if (status === 'refused') return;
        status = 'full';
        show('Too many Veldrin pages are open in this browser; close one. ' +
             'This page fills in once one closes.');
      },
      // A status from the hub.
      follow(next, reason) {
        if (next === 'open') this.open();
        else if (next === 'refused') this.refused();
        else if (next === 'busy') this.busy(reason);
        else if (next === 'full') this.full();
        else this.lost();
      },
    };
  })();

  // Applies an update to the state the page holds: a whole state replaces it, changes are
  // laid over it (a control's changed fields over that control).
  function applyState(current, update) {
    if (update.state) return update.state;
    if (!update.changes || !current) return current;
    for (const [key, value] of Object.entries(update.changes)) {
      if (key !== 'controls') {
        current[key] = value;
        continue;
      }
      for (const change of value) {
        const control = current.controls.find((entry) => entry.slot === change.slot);
        if (control) Object.assign(control, change);
      }
    }
    return current;
  }

  // One page's view of a stream: turns each update into the page's whole state.
  function viewOf(onUpdate) {
    let state = null;
    return (update) => {
      const hadState = Boolean(update.state || update.changes);
      state = applyState(state, update);
      const shown = {};
      if (update.engines) shown.engines = update.engines;
      if (hadState && state) shown.state = state;
      if (update.activity) shown.activity = update.activity;
      if (Object.keys(shown).length > 0) onUpdate(shown);
    };
  }

  // This page's name to the hub, and what it shows there.
  const pageID = Date.now().toString(36) + Math.random().toString(36).slice(2);
  let link = null;     // {post(message)} to the hub
  let view = null;     // the page's 'view' message while it listens
  let deliver = null;  // the listening page's view of the stream

  function fromHub(message) {
    if (message.type === 'update') {
      if (!deliver) return;
      connection.working();
      deliver(message.update);
    } else if (message.type === 'status') {
      connection.follow(message.status, message.reason);
      // The answer that keeps this page's place.
      if (view) link.post(view);
    }
  }

  // Through the browser's shared worker (one per run of the app: a page of a new run gets a
  // new one).
  function workerLink() {
    const worker = new SharedWorker('/veldrin-worker.js', {name: 'veldrin ' + token});
    worker.port.onmessage = (event) => fromHub(event.data || {});
    return {post: (message) => worker.port.postMessage(message)};
  }

  // Without shared workers the pages of a browser choose one of them to hold the hub and talk
  // to it over a broadcast channel. A Web Lock chooses where the browser has them (the lock
  // frees itself when its page goes, crashed or not, and passes to the next page waiting);
  // elsewhere (plain HTTP from another device) the first page that hears no hub takes over,
  // and of two hubs that hear each other the one with the larger name gives way. A hub that
  // stays silent for 3 seconds (its page frozen) is replaced: the lock is taken from it.
  // Without broadcast channels each page holds a hub of its own.
  function channelLink() {
    const channel =
        typeof BroadcastChannel === 'function' ? new BroadcastChannel('veldrin ' + token) : null;
    const locks = channel && navigator.locks ? navigator.locks : null;
    const hubSilence = 3000;
    let hub = null;
    // A page waits this long for a hub to answer it before it holds one itself (where a
    // lock chooses, the lock is given at once when no page holds it).
    let heardHub = Date.now() - (locks ? 0 : hubSilence - 300);
    let beacon = 0;
    let release = null;
    const toSelf = (message) => queueMicrotask(() => fromHub(message));
    const toHub = {
      post(message) {
        if (hub) {
          const held = hub;
          queueMicrotask(() => {
            if (hub === held) held.receive(pageID, message, toSelf);
          });
        } else if (channel) {
          channel.postMessage({from: pageID, message});
        }
      },
    };
    function lead() {
      if (hub) return;
      hub = VeldrinHub();
      if (view) toHub.post(view);
      // The other pages tell the new hub what they show.
      if (channel) channel.postMessage({hub: pageID, type: 'lead'});
    }
    function stepDown() {
      if (!hub) return;
      hub.stop();
      hub = null;
      if (release) release();
      release = null;
    }
    let waiting = null;  // this page's place in the lock's queue
    function elect(steal) {
      if (!channel) {
        lead();
        return;
      }
      if (!locks) {
        if (steal) lead();
        return;
      }
      // Taking the lock leaves the queue (a lock taken can't also wait).
      if (steal && waiting) waiting.abort();
      const asked = steal ? null : new AbortController();
      if (asked) waiting = asked;
      let granted = false;
      const options = asked ? {signal: asked.signal} : {steal: true};
      locks.request('veldrin hub ' + token, options, () => {
        if (waiting === asked) waiting = null;
        granted = true;
        return new Promise((resolve) => {
          release = resolve;
          lead();
        });
      }).catch(() => {
        if (!granted) return;  // left the queue
        // Taken by a page that found this hub silent: that page holds the hub now.
        release = null;
        stepDown();
        heardHub = Date.now();
        elect(false);
        if (view) toHub.post(view);
      });
    }
    if (channel) {
      channel.onmessage = (event) => {
        const data = event.data || {};
        if (data.from) {
          if (hub) {
            const from = data.from;
            hub.receive(from, data.message,
                        (message) => channel.postMessage({hub: pageID, to: from, message}));
          }
          return;
        }
        if (!data.hub) return;
        if (data.type === 'gone') {
          // Its page closed: one of the others takes over after a short, random wait.
          if (!hub && !locks) heardHub = Date.now() - hubSilence + Math.random() * 300;
          return;
        }
        if (hub) {
          if (locks || data.hub > pageID) return;
          stepDown();
        }
        heardHub = Date.now();
        if (data.type === 'lead') {
          if (view) toHub.post(view);
        } else if (data.to === pageID) {
          fromHub(data.message);
        }
      };
      setInterval(() => {
        if (!hub) {
          if (Date.now() - heardHub > hubSilence) {
            heardHub = Date.now();
            elect(true);
          }
        } else if (!locks && Date.now() - beacon >= 1000) {
          // So that two hubs hear each other even with no other page to serve.
          beacon = Date.now();
          channel.postMessage({hub: pageID, type: 'here'});
        }
      }, 250);
    }
    addEventListener('pagehide', () => {
      if (!hub) return;
      stepDown();
      if (channel && !locks) channel.postMessage({hub: pageID, type: 'gone'});
    });
    addEventListener('pageshow', (event) => {
      if (event.persisted && locks && !hub && !waiting) elect(false);
    });
    // A page the browser froze heard nothing meanwhile: the hub may well be there.
    document.addEventListener('resume', () => {
      heardHub = Date.now();
    });
    elect(false);
    return toHub;
  }

  function makeLink() {
    let made = null;
    if (typeof SharedWorker === 'function') {
      try {
        made = workerLink();
      } catch (error) {
        // A browser that refuses shared workers here (a private window, a policy).
      }
    }
    if (!made) made = channelLink();
    addEventListener('pagehide', () => {
      if (view) made.post({type: 'leave'});
    });
    // Back from the browser's page cache, or thawed: the hub forgot this page meanwhile.
    addEventListener('pageshow', (event) => {
      if (event.persisted && view) made.post(view);
    });
    document.addEventListener('resume', () => {
      if (view) made.post(view);
    });
    return made;
  }

  // Calls onUpdate with each update of the stream: `engines`, the page's whole `state` (also
  // after an update that carried only changes) and `activity`, each when there is news.
  function listen(page, engine, onUpdate) {
    if (!link) link = makeLink();
    const own = viewOf(onUpdate);
    deliver = own;
    view = {type: 'view', page, engine: engine || '', token, code: code || ''};
    link.post(view);
    return {
      close() {
        if (deliver !== own) return;
        deliver = null;
        view = null;
        link.post({type: 'leave'});
      },
    };
  }

  return {params, url, pageLink, act, listen, el, percent};
})();
