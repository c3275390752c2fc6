// Plays the web build in the system's headless chromium, as a phone would (scripts/web --test):
//   node web/browser-test.js BUILD_DIR            the checks below; exit status 1 when one fails
//   node web/browser-test.js BUILD_DIR --fps N    the median frame callback over N seconds of
//                                                 autoplay, the runner and the hole game
// STACKRUN_CHROMIUM names the browser (default: chromium on the PATH); puppeteer-core comes
// from NODE_PATH (scripts/setup --web installs it under build/web-tools). The page is served by
// web/serve.js, as scripts/web --serve does.
//
// The checks: the server sends the compressed copies with their cache headers; the start
// screen is drawn (pixels sampled from a screenshot), sound waits for the first touch, a tap
// starts the run ("START GAME" reaches the console) and the picture moves, and the start is
// timed from the navigation start; the progress the bot makes is still there after a reload;
// the manifest, icons and worker pass the browser's install checks; a browser that refuses to
// store anything gets a logged error while the game plays on; the address's flags, the layout
// on a desktop and on a notched phone; every scene plays; with two pages open only one saves
// and the other takes over when it closes (Web Locks, and the fallback without them); after
// one visit the page starts with the network off, and a new build is offered and taken on a
// tap with the progress kept; a session saved with F9 plays again from ?script=.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");
const { serve } = require("./serve.js");

const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The native window's size, so the frame rates compare.
const WINDOW = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const PREFIX = "/stackrun/settings.db/"; // the runner's store in the web main's data folder

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- PNG screenshots to RGBA (8-bit RGB or RGBA, not interlaced: what chromium writes) ----
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const colour = body[9];
      if (body[8] !== 8 || (colour !== 2 && colour !== 6) || body[12] !== 0)
        throw new Error("unexpected screenshot format");
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, pixel: (x, y) => out.subarray((y * width + x) * 4, (y * width + x) * 4 + 3) };
}

// A grid of samples over the picture: the distinct colours (to 5 bits) and the near-white ones
// in a band of rows (fractions of the height).
function sample(image, band) {
  const colours = new Set();
  let white = 0;
  const values = [];
  for (let gy = 0; gy < 64; ++gy) {
    for (let gx = 0; gx < 32; ++gx) {
      const x = Math.floor(((gx + 0.5) * image.width) / 32);
      const y = Math.floor(((gy + 0.5) * image.height) / 64);
      const [r, g, b] = image.pixel(x, y);
      values.push(r, g, b);
      colours.add(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
      const fy = y / image.height;
      if (band && fy >= band[0] && fy <= band[1] && r > 230 && g > 230 && b > 230) ++white;
    }
  }
  return { colours: colours.size, white, values };
}

function difference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.values.length; ++i) sum += Math.abs(a.values[i] - b.values[i]);
  return sum / a.values.length;
}

// ---- the browser ----
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "stackrun-chromium-"));
  const args = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--no-default-browser-check",
    "--autoplay-policy=user-gesture-required", // as on a phone: no sound before a touch
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox"); // chromium refuses root otherwise
  const browser = await puppeteer.launch({
    executablePath: process.env.STACKRUN_CHROMIUM || "chromium",
    headless: true,
    args,
    protocolTimeout: 120000,
  });
  return { browser, profile };
}

// A page that keeps its console lines, for waiting on the game's log.
async function openPage(browser, viewport, beforeLoad) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("page error: " + e.message));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  return { page, lines };
}

async function waitFor(what, test, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(100);
  }
}

const waitForLine = (p, text, timeoutMs, from = 0) =>
  waitFor(`"${text}" in the console`, () => p.lines.slice(from).some((l) => l.includes(text)), timeoutMs);
// The level number of a "LOAD LEVEL :: 0003.png" line, else NaN.
const loadedLevel = (line) => Number((/LOAD LEVEL :: (\d+)/.exec(line) || [])[1]);
const frames = (p) => p.page.evaluate(() => Module.stackrunFrames || 0);
const storedItems = (p) =>
  p.page.evaluate((prefix) => {
    const items = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const k = localStorage.key(i);
      if (k.startsWith(prefix)) items[k.substring(prefix.length)] = localStorage.getItem(k);
    }
    return items;
  }, PREFIX);
const storedLevel = async (p) => Number(((await storedItems(p)).level || "i:0").substring(2));
const audioState = (p) => p.page.evaluate(() => (Module.stackrunAudio ? Module.stackrunAudio.context.state : "none"));
const screenshot = async (p) => decodePng(await p.page.screenshot({ type: "png" }));

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? "ok" : "not ok"} - ${what}${detail ? ` (${detail})` : ""}`);
  if (!ok) ++failures;
}

async function playChecks(browser, url) {
  // The first visit: the start screen, sound held back, a tap, a few seconds of running.
  // Headless chromium lets any page play sound; this holds the page to a phone's rule (a
  // context starts suspended and resumes only after a user gesture) and counts the sounds.
  const first = await openPage(browser, PHONE, () => {
    window.stackrunSoundsStarted = 0;
    const Base = window.AudioContext;
    window.AudioContext = class extends Base {
      constructor(...args) {
        super(...args);
        super.suspend();
      }
      resume() {
        if (!navigator.userActivation.hasBeenActive)
          return Promise.reject(new DOMException("no gesture yet", "NotAllowedError"));
        return super.resume();
      }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      ++window.stackrunSoundsStarted;
      return start.apply(this, args);
    };
  });
  await first.page.goto(url);
  await waitForLine(first, "LOAD LEVEL :: ", 30000);
  // The first visit comes from the network (later ones from the worker's cache).
  const wasm = await first.page.evaluate(() =>
    performance.getEntriesByType("resource").filter((e) => e.name.endsWith(".wasm")).map((e) => [e.encodedBodySize, e.decodedBodySize])[0]);
  check(wasm && wasm[0] > 0 && wasm[0] < wasm[1] * 0.5, "the browser gets the wasm compressed", wasm && `${wasm[0]} of ${wasm[1]} bytes`);
  const clock = await startFigure(first);
  console.log(`start: the first frame drawn ${clock.made.toFixed(0)} ms and on screen by ${clock.shown.toFixed(0)} ms ` +
              "after the page's navigation start (first visit, local server, headless chromium)");
  await waitFor("30 frames", async () => (await frames(first)) >= 30, 20000);
  const layout = await first.page.evaluate(() => {
    const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, pw: c.width, ph: c.height };
  });
  check(layout.w === PHONE.width && layout.h === PHONE.height, "the canvas fills a portrait phone screen",
        `${layout.w}x${layout.h} CSS pixels`);
  check(layout.pw === PHONE.width * 2 && layout.ph === PHONE.height * 2, "the canvas draws at the device's pixel ratio",
        `${layout.pw}x${layout.ph}`);
  const start = sample(await screenshot(first), [0.12, 0.2]);
  check(start.colours >= 12, "the start screen is drawn", `${start.colours} distinct colours sampled`);
  check(start.white >= 6, "the title shows on the start screen", `${start.white} white title samples`);
  check((await audioState(first)) === "suspended", "sound waits for the first touch", await audioState(first));
  check(!first.lines.some((l) => l.includes("START GAME")), "the run waits for a tap");

  // The game mixes from the start screen on; nothing of it is played before the touch.
  const soundsBefore = await first.page.evaluate(() => window.stackrunSoundsStarted);
  const before = first.lines.length;
  await first.page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.6);
  await waitForLine(first, "START GAME", 5000, before);
  check(true, "a tap starts the run (\"START GAME\" in the console)");
  await waitFor("sound after the touch", async () => (await audioState(first)) === "running", 5000).catch(() => {});
  check((await audioState(first)) === "running", "the touch turns the sound on", await audioState(first));
  const f0 = await frames(first);
  await sleep(3000);
  const f1 = await frames(first);
  const running = sample(await screenshot(first), [0.12, 0.2]);
  check(f1 - f0 >= 10, "the game keeps running", `${f1 - f0} frames in 3 s`);
  const sounds = await first.page.evaluate(() => window.stackrunSoundsStarted);
  check(soundsBefore === 0 && sounds > 0, "sounds play through the browser once it allows them",
        `${soundsBefore} before the touch, ${sounds} after 3 s of running`);
  check(difference(start, running) > 8 && running.white < start.white, "the picture moves on from the start screen",
        `mean change ${difference(start, running).toFixed(1)} per channel`);
  check(!first.lines.some((l) => /error|exception|Aborted/i.test(l)), "no error in the console",
        first.lines.filter((l) => /error|exception|Aborted/i.test(l)).slice(0, 3).join(" | "));

  // The bot finishes a level; a reload (and later a fresh page) finds the progress.
  await first.page.goto(url + "?autoplay");
  const won = await waitFor("the first level won and stored", async () => {
    const items = await storedItems(first);
    return items.level && items.level !== "i:0" ? items : null;
  }, 120000);
  check(won.level === "i:1", "winning a level stores the level reached", JSON.stringify(won));
  const reloadFrom = first.lines.length;
  await first.page.goto(url);
  await waitForLine(first, "LOAD LEVEL :: ", 30000, reloadFrom);
  const loaded = first.lines.slice(reloadFrom).find((l) => l.includes("LOAD LEVEL :: "));
  check(loaded.includes("LOAD LEVEL :: 0002"), "after a reload the game goes on at the next level", loaded);
  const kept = await storedItems(first);
  const same = Object.keys(won).every((k) => k === "Coins" || kept[k] === won[k]);
  check(same && kept.level === won.level, "every stored item survives the reload", JSON.stringify(kept));
  // The balance too; the bot may have banked more coins between the win and the reload.
  const coins = (items) => Number(String(items.Coins || "i:0").slice(2));
  check(coins(kept) >= coins(won) && coins(won) > 0, "the coin balance survives the reload",
        `${won.Coins} at the win, ${kept.Coins} after the reload`);
  await first.page.close();
}

async function refusedStorageCheck(browser, url) {
  // A browser that refuses every write (a full quota): the failure is logged, play goes on.
  // It also holds a damaged skins record from earlier: read back through the store, reported.
  const full = await openPage(browser, PHONE, () => {
    const setItem = Storage.prototype.setItem;
    setItem.call(localStorage, "/stackrun/settings.db/Skins", 's:{"array":[0,');
    Storage.prototype.setItem = function (key, value) {
      if (String(key).startsWith("/stackrun/")) throw new DOMException("the quota is full", "QuotaExceededError");
      return setItem.call(this, key, value);
    };
  });
  await full.page.goto(url + "?autoplay");
  await waitForLine(full, "START GAME", 30000);
  const f0 = await frames(full);
  await sleep(2000);
  const f1 = await frames(full);
  // The first write is the first coin the run banks (a start writes nothing).
  const logged = await waitFor("a refused write in the console",
                               () => full.lines.find((l) => l.includes("QuotaExceededError")), 60000)
    .catch(() => null);
  check(Boolean(logged), "a refused write is logged", logged);
  check(f1 - f0 >= 10, "the game plays on when nothing can be stored", `${f1 - f0} frames in 2 s`);
  const skins = full.lines.find((l) => l.includes("owned skins") && l.includes('{"array":[0,'));
  check(Boolean(skins), "the skins record is read from browser storage (a damaged one is reported)", skins);
  await full.page.close();
}

async function sceneChecks(browser, url) {
  // Every other scene of the build loads, draws and runs without an error.
  const probe = await openPage(browser, PHONE);
  await probe.page.goto(url + "?mute&frames=1");
  const scenes = await waitFor("the scene list", () => probe.page.evaluate(() => Module.stackrunScenes), 30000);
  await probe.page.close();
  for (const scene of scenes.slice(1)) {
    const p = await openPage(browser, PHONE);
    await p.page.goto(`${url}?scene=${encodeURIComponent(scene)}&autoplay`);
    await waitFor(`30 frames of ${scene}`, async () => (await frames(p)) >= 30, 30000);
    await sleep(1000);
    const picture = sample(await screenshot(p));
    const errors = p.lines.filter((l) => /error|exception|Aborted/i.test(l));
    check(picture.colours >= 8 && errors.length === 0, `the ${scene} scene plays in the page`,
          errors.length ? errors.slice(0, 2).join(" | ") : `${picture.colours} distinct colours`);
    await p.page.close();
  }
}

async function addressAndLayoutChecks(browser, url, root) {
  // The address takes the command line's flags: a frame count ends the session with its summary,
  // a bad value is shown on the page.
  const limited = await openPage(browser, PHONE);
  await limited.page.goto(url + "?autoplay&frames=90");
  await waitFor("the session's end", () => limited.page.evaluate(() => Module.stackrunOver === true), 30000);
  const record = limited.lines.find((l) => l.startsWith("record: "));
  check(Boolean(record) && (await frames(limited)) === 90, "?frames=90 plays 90 frames and prints the record", record);
  await limited.page.close();

  // F9 saves the session so far as a recording, and ?script= of it plays the same frames again.
  const recorded = await openPage(browser, PHONE);
  await recorded.page.goto(url + "?autoplay&mute");
  await waitFor("120 frames", async () => (await frames(recorded)) >= 120, 30000);
  await recorded.page.keyboard.press("F9");
  const text = await waitFor("the recording", () => recorded.page.evaluate(() => Module.stackrunRecording), 10000)
    .catch(() => "");
  await recorded.page.close();
  const length = Number((/^frames (\d+)$/m.exec(text) || [])[1]);
  check(/^scene \S+$/m.test(text) && /^at \d+ press /m.test(text) && length >= 120,
        "F9 saves the session as a recording", text.split("\n").slice(1, 7).join(" | "));
  if (length >= 120) {
    fs.writeFileSync(path.join(root, "test-session.rec"), text);
    const replay = await openPage(browser, PHONE);
    await replay.page.goto(url + "?mute&script=test-session.rec");
    await waitFor("the recording's end", () => replay.page.evaluate(() => Module.stackrunOver === true), 30000)
      .catch(() => {});
    const played = await frames(replay);
    check(played === length && replay.lines.some((l) => l.includes("START GAME")),
          "?script= plays the recording's frames and taps again", `${played} of ${length} frames`);
    fs.rmSync(path.join(root, "test-session.rec"), { force: true });
    await replay.page.close();
  }

  // Away from a portrait phone (a desktop window) the game keeps its 9:16 shape, bars around it.
  const desk = await openPage(browser, { width: 1280, height: 720, deviceScaleFactor: 1 });
  await desk.page.goto(url + "?mute");
  await waitFor("30 frames", async () => (await frames(desk)) >= 30, 30000);
  const box = await desk.page.evaluate(() => {
    const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { x: r.x, w: r.width, h: r.height, pw: c.width, ph: c.height };
  });
  check(box.h === 720 && Math.abs(box.w - 405) <= 1 && Math.abs(box.x - (1280 - box.w) / 2) <= 1,
        "a landscape window letterboxes the portrait game", `${box.w}x${box.h} at x ${box.x}`);
  check(box.pw === Math.round(box.w) && box.ph === 720, "and draws at that size", `${box.pw}x${box.ph}`);
  await desk.page.close();

  const bad = await openPage(browser, PHONE);
  await bad.page.goto(url + "?frames=many");
  const shown = await waitFor("an error on the page", () =>
    bad.page.evaluate(() => (document.getElementById("error") || {}).textContent), 30000).catch(() => "");
  check(shown.includes("--frames"), "a bad address is explained on the page", shown);
  await bad.page.close();
}

// ---- a plain HTTP request, for what the browser hides (encodings, headers, sizes) ----
function request(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on("error", reject);
  });
}

async function compressionChecks(root, url) {
  // What the server sends: the pre-compressed copies at their own size, the cache headers.
  const page = fs.readFileSync(path.join(root, "index.html"), "utf8");
  const wasm = /wasm: "([^"]+)"/.exec(page)[1];
  const raw = fs.statSync(path.join(root, wasm)).size;
  for (const [accept, encoding, suffix] of [["gzip", "gzip", ".gz"], ["gzip, deflate, br", "br", ".br"], ["identity", undefined, ""]]) {
    const r = await request(url + wasm, { "Accept-Encoding": accept });
    const size = fs.statSync(path.join(root, wasm + suffix)).size;
    check(r.status === 200 && r.headers["content-encoding"] === encoding && r.body.length === size &&
          Number(r.headers["content-length"]) === size,
          `the wasm goes out ${encoding || "uncompressed"} to "Accept-Encoding: ${accept}"`,
          `${r.headers["content-encoding"] || "identity"}, ${r.body.length} of ${raw} bytes`);
  }
  const gz = await request(url + wasm, { "Accept-Encoding": "gzip" });
  check(zlib.gunzipSync(gz.body).equals(fs.readFileSync(path.join(root, wasm))), "the gzip copy unpacks to the wasm");
  const hashed = gz.headers["cache-control"] || "", index = (await request(url)).headers["cache-control"] || "";
  check(/max-age=31536000/.test(hashed) && /immutable/.test(hashed) && index === "no-cache",
        "hashed files are cached for a year, the page is revalidated", `${hashed} | ${index}`);
}

async function installChecks(browser, url) {
  // The manifest and icons, the worker in control, and the browser's own install checks.
  const p = await openPage(browser, PHONE);
  await p.page.goto(url + "?mute");
  await waitForLine(p, "LOAD LEVEL :: ", 30000);
  await waitFor("the service worker in control", () =>
    p.page.evaluate(() => navigator.serviceWorker.ready.then(() => Boolean(navigator.serviceWorker.controller))), 30000)
    .catch(() => false);
  const cdp = await p.page.target().createCDPSession();
  const { errors, data } = await cdp.send("Page.getAppManifest");
  const manifest = JSON.parse(data || "{}");
  const sizes = (manifest.icons || []).map((i) => `${i.sizes} ${i.purpose}`);
  check(errors.length === 0 && manifest.name && manifest.short_name && manifest.start_url &&
        ["fullscreen", "standalone"].includes(manifest.display) && manifest.orientation === "portrait" &&
        sizes.includes("192x192 any") && sizes.includes("512x512 any") && sizes.includes("512x512 maskable"),
        "the manifest names the app, its icons, start, display and orientation", sizes.join(", "));
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0, "the browser finds the page installable",
        installabilityErrors.map((e) => e.errorId).join(", "));
  for (const icon of manifest.icons || []) {
    const picture = decodePng((await request(new URL(icon.src, url).href)).body);
    const [w, h] = icon.sizes.split("x").map(Number);
    // The sky in the corner, a cube in the middle.
    const corner = picture.pixel(0, 0), middle = picture.pixel(w >> 1, h >> 1);
    const apart = [0, 1, 2].reduce((sum, k) => sum + Math.abs(corner[k] - middle[k]), 0);
    check(picture.width === w && picture.height === h && corner[2] > 200 && apart > 60,
          `the ${icon.sizes} ${icon.purpose} icon is the logo on the sky`,
          `${picture.width}x${picture.height}, corner rgb(${[...corner]}) middle rgb(${[...middle]})`);
  }
  const links = await p.page.evaluate(() =>
    ["icon", "apple-touch-icon"].map((rel) => (document.querySelector(`link[rel="${rel}"]`) || {}).href));
  const fetched = await Promise.all(links.map((l) => (l ? request(l).then((r) => r.status) : 0)));
  check(fetched.every((status) => status === 200), "the page's icon and apple-touch icon are there", links.join(", "));
  await cdp.detach();
  await p.page.close();
}

async function startFigure(p) {
  // The start clock: from the page's navigation start to the first frame, drawn and shown.
  const made = await waitFor("the first frame", () => p.page.evaluate(() => Module.stackrunFirstFrameMs), 30000);
  const shown = await waitFor("the first frame shown", () => p.page.evaluate(() => Module.stackrunFirstFrameShownMs), 30000);
  const line = p.lines.find((l) => l.includes("first frame presented")) || "";
  const logged = Number((/presented ([0-9.]+) ms/.exec(line) || [])[1]);
  check(logged > 0 && Math.abs(logged - made) < 50 && line.includes("navigation start"),
        "the start is timed from the page's navigation start", line);
  return { made, shown };
}

async function safeAreaChecks(browser, url) {
  // A notched phone: the game keeps out of the insets, the sky shows in them.
  const insets = { top: 47, bottom: 34, left: 0, right: 0 };
  const p = await openPage(browser, PHONE);
  const cdp = await p.page.target().createCDPSession();
  const set = await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets }).then(() => true, (e) => e.message);
  await p.page.goto(url + "?mute");
  await waitFor("30 frames", async () => (await frames(p)) >= 30, 30000);
  const box = await p.page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
  });
  check(set === true && box.top === insets.top && box.bottom === PHONE.height - insets.bottom &&
        box.left === 0 && box.right === PHONE.width, "the game keeps clear of a notch and a home indicator",
        set === true ? JSON.stringify(box) : set);
  await cdp.detach();
  await p.page.close();
}

async function twoPagesChecks(browser, url, withLocks) {
  // One saver at a time: the second page plays without saving, says so, and takes over from the
  // stored values when the first closes. The stored level never goes down meanwhile.
  const how = withLocks ? "Web Locks" : "the localStorage lease";
  const noLocks = () => { delete Navigator.prototype.locks; };
  const first = await openPage(browser, PHONE, withLocks ? null : noLocks);
  await first.page.goto(url + "?mute");
  await waitForLine(first, "LOAD LEVEL :: ", 30000);
  const stored = await storedLevel(first);
  const second = await openPage(browser, PHONE, withLocks ? null : noLocks);
  await second.page.goto(url + (withLocks ? "?autoplay" : "?mute"));
  await waitForLine(second, "LOAD LEVEL :: ", 30000);
  const levels = [];
  const watch = setInterval(() => {
    storedLevel(second).then((l) => levels.push(l), () => {});
  }, 100);
  const told = second.lines.filter((l) => l.includes("open in another tab"));
  const notice = await second.page.evaluate(() => !document.getElementById("saver").hidden);
  check(told.length === 1 && notice, `a second page says once that it does not save (${how})`, told[0]);
  if (withLocks) {
    // The second page wins a level it may not save; the first, the saver, has moved on meanwhile.
    await waitFor("a level won in the second page", () =>
      second.lines.some((l) => loadedLevel(l) >= stored + 2), 120000);
    check((await storedLevel(second)) === stored,
          "the second page's win is not stored", `level ${stored} stored`);
    await first.page.evaluate((prefix, level) => localStorage.setItem(prefix + "level", "i:" + level), PREFIX, stored + 3);
  }
  await first.page.close();
  const taken = "this one saves it from now on";
  await waitForLine(second, taken, 120000);
  check(true, `when the first page closes the second takes over (${how})`);
  if (withLocks) {
    const from = second.lines.findIndex((l) => l.includes(taken));
    await waitForLine(second, "LOAD LEVEL :: ", 30000, from);
    const loaded = second.lines.slice(from).find((l) => l.includes("LOAD LEVEL :: "));
    check(loadedLevel(loaded) === stored + 4, "and goes on from the stored level", loaded);
    await waitFor("a level won after taking over", () =>
      second.lines.slice(from).some((l) => loadedLevel(l) === stored + 5), 120000);
    await sleep(300);
    const now = await storedLevel(second);
    check(now === stored + 4, "and saves its wins from then on", `level ${now} stored`);
  }
  clearInterval(watch);
  const down = levels.findIndex((l, i) => i > 0 && l < levels[i - 1]);
  check(down < 0, "the stored level never goes down with two pages open", levels.filter((l, i) => !i || l !== levels[i - 1]).join(" → "));
  await second.page.close();
}

async function offlineAndUpdateChecks(browser, root) {
  // On a copy of the build with a server of its own: one visit, then the network off; then a
  // new build on the server, which the page offers and takes on a tap, progress kept.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "stackrun-page-"));
  fs.cpSync(root, copy, { recursive: true });
  let server = await serve(copy);
  const port = server.address().port, url = `http://127.0.0.1:${port}/`;
  try {
    const p = await openPage(browser, PHONE);
    await p.page.goto(url + "?mute");
    await waitForLine(p, "LOAD LEVEL :: ", 30000);
    const ready = await waitFor("the offline copy", () => p.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = names.length === 1 && (await caches.open(names[0]));
      return cache && (await cache.keys()).length >= 10 ? names[0] : null;
    }), 30000);
    await p.page.evaluate((prefix) => localStorage.setItem(prefix + "level", "i:2"), PREFIX);

    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    await p.page.setOfflineMode(true);
    const from = p.lines.length;
    await p.page.reload();
    await waitForLine(p, "LOAD LEVEL :: 0003", 30000, from);
    await waitFor("30 frames", async () => (await frames(p)) >= 30, 20000);
    await p.page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.6);
    const started = await waitForLine(p, "START GAME", 5000, from).catch(() => false);
    check(started, "with the network off a reload starts a run", ready);
    await p.page.setOfflineMode(false);

    // The next build: another version of the page and its worker.
    const next = "next" + Date.now().toString(16);
    for (const name of ["index.html", "sw.js"]) {
      const file = path.join(copy, name);
      fs.writeFileSync(file, fs.readFileSync(file, "utf8").replace(/[0-9a-f]{16}(?=")/, next));
      fs.rmSync(file + ".gz", { force: true });
      fs.rmSync(file + ".br", { force: true });
    }
    server = await serve(copy, port);
    await p.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const offered = await waitFor("the new version's notice", () =>
      p.page.evaluate(() => !document.getElementById("update").hidden), 30000).catch(() => false);
    check(offered, "the page says a new version is ready");
    if (offered) {
      const at = p.lines.length;
      await Promise.all([p.page.waitForNavigation({ timeout: 30000 }), p.page.click("#update")]);
      await waitForLine(p, "LOAD LEVEL :: ", 30000, at);
      const version = await p.page.evaluate(() => document.querySelector('meta[name="stackrun-version"]').content);
      const caches = await p.page.evaluate(() => caches.keys());
      const level = (await storedItems(p)).level;
      check(version === next && caches.length === 1 && caches[0] === "stackrun-" + next && level === "i:2",
            "a tap restarts on the new build, its cache alone, the progress kept",
            `version ${version}, caches ${caches.join(" ")}, level ${level}`);
    }
    await p.page.close();
  } finally {
    server.closeAllConnections();
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// Times every animation-frame callback of the page (the game's whole frame: its step and the
// GL calls; the browser draws afterwards).
function timeFrameCallbacks() {
  const request = window.requestAnimationFrame.bind(window);
  window.stackrunCallbackMs = [];
  window.requestAnimationFrame = (callback) =>
    request((t) => {
      const start = performance.now();
      try {
        callback(t);
      } finally {
        window.stackrunCallbackMs.push(performance.now() - start);
      }
    });
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

// The median frame callback and the frame rate over `seconds` of autoplay of `scene`.
async function measureFrames(browser, url, scene, seconds) {
  const p = await openPage(browser, WINDOW, timeFrameCallbacks);
  await p.page.goto(url + "?autoplay&mute" + (scene ? `&scene=${scene}` : ""));
  await waitFor("30 frames", async () => (await frames(p)) >= 30, 30000);
  await sleep(2000); // past the first frames' shader compiles
  await p.page.evaluate(() => (window.stackrunCallbackMs = []));
  const f0 = await frames(p), t0 = Date.now();
  await sleep(seconds * 1000);
  const f1 = await frames(p), t1 = Date.now();
  const times = await p.page.evaluate(() => window.stackrunCallbackMs);
  await p.page.close();
  return { median: median(times), callbacks: times.length, fps: ((f1 - f0) * 1000) / (t1 - t0) };
}

async function measureFps(browser, url, seconds) {
  const runner = await measureFrames(browser, url, "", seconds);
  const hole = await measureFrames(browser, url, "Hole", seconds);
  const line = (name, m) =>
    `fps: ${name}: median frame callback ${m.median.toFixed(2)} ms over ${m.callbacks} callbacks, ${m.fps.toFixed(1)} frames per second`;
  console.log(line("runner", runner));
  console.log(line("hole", hole));
  console.log(`fps: runner/hole ${(runner.median / hole.median).toFixed(2)}x; ${seconds} s of autoplay each ` +
              `(${WINDOW.width}x${WINDOW.height} canvas, headless chromium, SwiftShader)`);
}

async function main() {
  const root = path.resolve(process.argv[2] || "build/web");
  const fpsAt = process.argv.indexOf("--fps");
  if (!fs.existsSync(path.join(root, "sw.js"))) throw new Error(`no web build in ${root} (scripts/web)`);
  const server = await serve(root);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { browser, profile } = await launch();
  const started = Date.now();
  try {
    if (fpsAt > 0) {
      await measureFps(browser, url, Number(process.argv[fpsAt + 1] || 10));
    } else {
      await compressionChecks(root, url);
      await playChecks(browser, url);
      await installChecks(browser, url);
      await refusedStorageCheck(browser, url);
      await addressAndLayoutChecks(browser, url, root);
      await safeAreaChecks(browser, url);
      await sceneChecks(browser, url);
      await twoPagesChecks(browser, url, true);
      await twoPagesChecks(browser, url, false);
      await offlineAndUpdateChecks(browser, root);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (fpsAt < 0) {
    console.log(`web test: ${failures ? failures + " check(s) failed" : "all checks passed"} in ` +
                `${((Date.now() - started) / 1000).toFixed(0)} s`);
  }
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.log(`not ok - ${e.message}`);
  process.exit(1);
});
