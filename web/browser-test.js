// Plays the web build in the system's headless chromium, as a phone would (scripts/web --test):
//   node web/browser-test.js BUILD_DIR            the checks below; exit status 1 when one fails
//   node web/browser-test.js BUILD_DIR --fps N    frames per second over N seconds of autoplay
// STACKRUN_CHROMIUM names the browser (default: chromium on the PATH); puppeteer-core comes
// from NODE_PATH (scripts/setup --web installs it under build/web-tools).
//
// The checks: the start screen is drawn (pixels sampled from a screenshot), sound waits for
// the first touch, a tap starts the run ("START GAME" reaches the console) and the picture
// moves, the progress the bot makes is still there after a reload, a browser that refuses
// to store anything gets a logged error while the game plays on, and a session saved with F9
// plays again from ?script=.
"use strict";

const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The native window's size, so the frame rates compare.
const WINDOW = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const PREFIX = "/stackrun/settings.db/"; // the runner's store in the web main's data folder

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- a static server for the build folder (no caching, so a reload reads the files again) ----
function serve(root) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://page").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(path.resolve(root) + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) return res.writeHead(404).end();
      res.writeHead(200, {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-store",
      });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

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
  check(same && kept.level === won.level, "every stored item but the coin balance survives the reload",
        JSON.stringify(kept));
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
  const logged = full.lines.find((l) => l.includes("QuotaExceededError"));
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

async function measureFps(browser, url, seconds) {
  const p = await openPage(browser, WINDOW);
  await p.page.goto(url + "?autoplay");
  await waitForLine(p, "START GAME", 30000);
  await sleep(1000); // past the first frames' shader compiles
  const f0 = await frames(p), t0 = Date.now();
  await sleep(seconds * 1000);
  const f1 = await frames(p), t1 = Date.now();
  const fps = ((f1 - f0) * 1000) / (t1 - t0);
  console.log(`fps: ${fps.toFixed(1)} frames per second over ${((t1 - t0) / 1000).toFixed(1)} s of autoplay ` +
              `(${WINDOW.width}x${WINDOW.height} canvas, headless chromium, SwiftShader)`);
  await p.page.close();
}

async function main() {
  const root = path.resolve(process.argv[2] || "build/web");
  const fpsAt = process.argv.indexOf("--fps");
  if (!fs.existsSync(path.join(root, "stackrun.wasm"))) throw new Error(`no web build in ${root} (scripts/web)`);
  const server = await serve(root);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { browser, profile } = await launch();
  const started = Date.now();
  try {
    if (fpsAt > 0) {
      await measureFps(browser, url, Number(process.argv[fpsAt + 1] || 10));
    } else {
      await playChecks(browser, url);
      await refusedStorageCheck(browser, url);
      await addressAndLayoutChecks(browser, url, root);
      await sceneChecks(browser, url);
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
