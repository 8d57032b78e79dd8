// The four newer games and the farm played in the browser build, in headless Chromium, from the main
// menu to their stars as a child plays them on a tablet: real touches (taps and slides) at the places
// the automation driver reports. Pollinate and Grocery at difficulty 1, Grow's three servings, then in
// the farm a house bought with stars and a tap on a chicken, the barn door, a seed bag and the
// watering can. Each part plays on its own fresh browser, page and save (the farm's stars are put into
// its save), so one that fails leaves the others to run and report. Every touch waits for the game's
// answer before the next, and nothing waits for a time or a number of frames where it can wait for
// what the child would see. The games are played under load, the page's processor slowed
// (TINYFARM_WEB_THROTTLE, default 4; 1 for full speed) with busy threads beside it (TINYFARM_WEB_BUSY,
// default 2), as on a busy phone.
// At a telling moment of each the page is turned to 16:9, 4:3, 19.5:9 and 3:4: the pieces a child
// touches stay on the page, and a screenshot of each shape goes to build/web-shots/
// (TINYFARM_WEB_SHOTS) for a person to look at. No page errors, and no missing picture or sound in
// the game's log.
//
//   TINYFARM_WEB_SITE=build/web-site node --test tests/web/games.test.js
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { kSite, openSite, field, firstFrame, savesWritten, PageGame, slowDown } = require('./page.js');

const kShots = path.resolve(process.env.TINYFARM_WEB_SHOTS || path.join(__dirname, '../../build/web-shots'));
const kShapes = [
  { name: '16x9', width: 1280, height: 720 },
  { name: '4x3', width: 1024, height: 768 },
  { name: '19.5x9', width: 1560, height: 720 },
  { name: '3x4', width: 768, height: 1024 },
];
// Lines of the game's log that mean a picture, a sound or a piece of data did not load.
const kBrokenLog = /no sprite|not found or unreadable|cannot be|could not play|no sound clip|^sprites:|no active camera/i;

// ---- the game, through the page -------------------------------------------------------------------------

/// The words of a reply after its "ok".
function words(reply) {
  return reply.split(' ').slice(1).filter(Boolean);
}

class Game extends PageGame {
  constructor(page, part) {
    super(page);
    this.part = part;
    this.log = [];
    this.sounds = [];
    this.errors = [];
    this.warnings = [];
    this.patience = 1;
    page.on('pageerror', (e) => this.errors.push(String(e.stack || e)));
    page.on('crash', () => this.errors.push('the page crashed'));
    // The game's warnings reach the console too (standard error), also those the log no longer keeps.
    page.on('console', (m) => {
      if (m.type() === 'error') this.errors.push(`console: ${m.text()}`);
      else if (m.type() === 'warning') this.warnings.push(m.text());
    });
  }
  /// Waits stretch with the page's slowed processor: they only bound how long a failure takes to show.
  until(what, check, seconds = 30) {
    return super.until(what, check, seconds * this.patience);
  }
  async waitedTooLong(what, seconds) {
    // What the page shows, where the game is and what went wrong on the page, for whoever reads it.
    const picture = path.join(kShots, `failed-${this.part}.png`);
    fs.mkdirSync(kShots, { recursive: true });
    await this.page.screenshot({ path: picture }).catch(() => {});
    const scene = await this.run('scene').catch((e) => String(e));
    const errors = this.errors.length ? `; page errors: ${this.errors.join('\n')}` : '';
    await this.takeLog().catch(() => {});
    // The log's last 40 lines, a line repeated frame after frame shown once with its count.
    const lines = [];
    for (const line of this.log) {
      const last = lines[lines.length - 1];
      if (last && last.line === line) ++last.times;
      else lines.push({ line, times: 1 });
    }
    const tail = lines.slice(-40).map((l) => (l.times > 1 ? `${l.line} (${l.times} times)` : l.line));
    await this.hear().catch(() => {});
    assert.fail(`waited ${seconds} s for ${what}; the game says ${scene}${errors}; the page is in ${picture}; ` +
                `the last sounds: ${this.sounds.slice(-12).join(' ') || '(none)'}; ` +
                `the game's log ends:\n${tail.join('\n') || '(nothing)'}`);
  }
  async shown(name) {
    return (await this.run(`find ${name}`)).startsWith('ok');
  }
  async count(prefix) {
    return words(await this.ok(`list ${prefix}`)).length;
  }
  /// One finger put down at `from`, slid through `to` (page points) a small step at a time, lifted
  /// there. The caller waits for the game's answer.
  async slide(from, ...to) {
    const points = [from];
    let at = from;
    for (const target of to) {
      const steps = Math.max(1, Math.ceil(Math.hypot(target.x - at.x, target.y - at.y) / 10));
      for (let i = 1; i <= steps; ++i) {
        points.push({ x: at.x + ((target.x - at.x) * i) / steps, y: at.y + ((target.y - at.y) * i) / steps });
      }
      at = target;
    }
    await this.finger(points);
  }
  async stars() {
    const reply = await this.run('save Stars');
    return reply === 'error absent' ? 0 : Number(reply.slice(3));
  }
  /// The game's log since the last call, kept for the check at the end.
  async takeLog() {
    const lines = (await this.ok('log')).split('\n').slice(1).map((l) => l.replace(/^log /, ''));
    this.log.push(...lines);
    return lines;
  }
  /// The clips the game started since the last look, added to `sounds` (every clip so far).
  async hear() {
    const clips = words(await this.ok('heard'));
    this.sounds.push(...clips);
    return clips;
  }
  /// Fails the part on a page error or a picture or sound that did not load.
  checkPage() {
    if (this.warnings.length) console.log(`${this.part}: the game's warnings:\n  ${this.warnings.join('\n  ')}`);
    assert.deepEqual([...this.log, ...this.warnings].filter((l) => kBrokenLog.test(l)), [], 'nothing missing in the game\'s log');
    assert.deepEqual(this.errors, [], 'no script errors on the page');
  }

  /// The page turned to each screen shape in turn: every named piece lies on the page, and a
  /// screenshot is kept as <shots>/<what>-<shape>.png. The page ends at 16:9.
  async shapes(what, pieces) {
    fs.mkdirSync(kShots, { recursive: true });
    for (const shape of kShapes) {
      // Held upright, a touch screen shows the turn picture over the game, which waits under it
      // in the background: no frame runs until it is turned back, so nothing waits for frames.
      const upright = shape.height > shape.width;
      if (upright) {
        await this.page.setViewportSize({ width: shape.width, height: shape.height });
        await this.page.waitForFunction(([w, h]) => canvas.width === w && canvas.height === h,
                                        [shape.width, shape.height], { timeout: 10000 });
      } else {
        await this.turn(shape, pieces[0]);
      }
      const turn = await this.run('find TurnDevice');
      assert.strictEqual(turn.startsWith('ok'), upright, `${what} at ${shape.name}: find TurnDevice -> ${turn}`);
      if (upright) {
        await this.page.screenshot({ path: path.join(kShots, `${what}-${shape.name}.png`) });
        continue;
      }
      for (const piece of pieces) {
        const at = await this.where(piece, 5);
        assert.ok(at.x > 0 && at.x < shape.width && at.y > 0 && at.y < shape.height,
                  `${what} at ${shape.name}: ${piece} at ${at.x},${at.y} lies off the ${shape.width}x${shape.height} page`);
      }
      await this.page.screenshot({ path: path.join(kShots, `${what}-${shape.name}.png`) });
    }
    await this.turn(kShapes[0], pieces[0]);
  }
  /// The page turned to `shape`, until the drawing surface has its size and the game has laid out
  /// for it: `steady` (a piece that does not move by itself) stands still between two looks.
  async turn(shape, steady) {
    await this.page.setViewportSize({ width: shape.width, height: shape.height });
    await this.until(`the ${shape.name} surface`, () => this.page.evaluate(
        ([w, h]) => canvas.width === w && canvas.height === h, [shape.width, shape.height]), 10);
    let last = null;
    await this.until(`${steady} laid out for ${shape.name}`, async () => {
      const at = await this.where(steady, 5);
      const still = last !== null && at.x === last.x && at.y === last.y;
      last = at;
      return still;
    }, 10);
  }
}

/// A screenshot of the page as it is now.
function pageShot(game, name) {
  fs.mkdirSync(kShots, { recursive: true });
  return game.page.screenshot({ path: path.join(kShots, `${name}.png`) });
}

// ---- the games ----------------------------------------------------------------------------------------

/// Whether the game is in `scene`, for a touch's answer.
const into = (game, scene) => () => game.inScene(scene);

async function pollinate(game) {
  await game.touch('PollinateGameBtn', 'the difficulties', into(game, 'PollinateSceneD'));
  await game.touch('Diff1Btn', 'the garden', into(game, 'PollinateScene'));
  const buds = words(await game.ok('list Bloom'));
  assert.equal(buds.length, 4, 'difficulty 1 grows four buds');
  const flag = async (bud, name) => (await game.run(`get ${bud} PollinateObjScript ${name}`)) === 'ok true';
  // A picked fruit flies to the basket and is gone once there.
  const picked = async (bud) => (await flag(bud, 'toBasket')) || !(await game.shown(bud));

  // The bee flies by itself; a flower opens at once and ripens after its visit.
  await game.until('a flower and the bee', async () => (await game.shown('Bee')) && (await flag(buds[0], 'isFlower')), 20);
  await game.shapes('pollinate-bee', ['HomeBtn', 'Bee', ...buds]);
  await game.until('every bud ripe', async () => {
    for (const bud of buds) if (!(await flag(bud, 'isFruit'))) return false;
    return true;
  }, 90);
  await game.until('the bee gone', async () => !(await game.shown('Bee')), 10);

  // One slide over the top row of the apple tree picks both its fruits; the others are tapped.
  const first = await game.where('Bloom1_d1d2d3');
  const second = await game.where('Bloom2_d1d2d3');
  await game.slide(first, second);
  await game.until('the slide to pick the first fruit', () => picked('Bloom1_d1d2d3'), 5);
  await game.until('the slide to pick the second fruit', () => picked('Bloom2_d1d2d3'), 5);
  for (const bud of buds) {
    if (!bud.startsWith('Bloom1_') && !bud.startsWith('Bloom2_')) {
      await game.touch(bud, `${bud} picked`, () => picked(bud), 5);
    }
  }

  await game.until('every fruit in the basket', async () => (await game.run('list Bloom')) === 'ok', 20);
  assert.equal(await game.run('get ProgressFill Image fillAmount'), 'ok 1.0');
  assert.equal(field(await game.ok('find BasketFull'), 'sprite'), 'basket2');
  await game.until('the congratulations, unfolded, with the star', async () => (await game.shown('Gratz1Star')) &&
                   Number((await game.run('get CongratsScreen Animator normalizedTime')).slice(3)) >= 1, 10);
  await pageShot(game, 'pollinate-congratulations-16x9');
  await game.scene('MainScene', 40);
}

async function grocery(game) {
  await game.touch('GroceryGameBtn', 'the difficulties', into(game, 'GrocerySceneD'));
  await game.touch('Diff1Btn', 'the shop', into(game, 'GroceryScene'));
  const open = async () => (await game.run('get GroceryGame GroceryGameScript grocery')) === 'ok true';
  const order = async () => words(await game.ok('list Order'));
  const vegetables = ['Carrot', 'Tomato', 'Potato', 'Broccoli', 'Eggplant'];
  // A slide from the vegetable's crate to the animal; gives where the game's sounds stood before it.
  const deliver = async (vegetable) => {
    const animal = words(await game.ok('list Animal'))[0];
    await game.hear();
    const mark = game.sounds.length;
    await game.slide(await game.where(`${vegetable}Crate`), await game.where(animal));
    return mark;
  };
  const heardSince = async (mark, clip) => (await game.hear(), game.sounds.slice(mark).includes(clip));

  const score = async () => Number((await game.run('get GroceryGame GroceryGameScript score')).slice(3));
  for (let served = 1; served <= 2; ++served) {
    // The next animal's order is open once the one before is paid for (the walk between can pass
    // unseen between two looks on a slow page).
    await game.until(`animal ${served} asks`, async () => (await score()) === served - 1 && (await open()), 15);
    const wanted = await order();
    assert.equal(wanted.length, 2, 'difficulty 1 asks two vegetables');
    if (served === 1) {
      await game.shapes('grocery-order', ['HomeBtn', words(await game.ok('list Animal'))[0], ...wanted,
                                          ...vegetables.map((v) => `${v}Crate`)]);
      // A vegetable not asked for: the wrong sound, the order as it was.
      const unwanted = vegetables.find((v) => !wanted.includes(`Order${v}`));
      const mark = await deliver(unwanted);
      await game.until(`the wrong sound for ${unwanted}`, () => heardSince(mark, 'sounds/wrong'), 5);
      const heard = game.sounds.slice(mark);
      assert.ok(!heard.includes('sounds/correct'), `only the wrong sound for ${unwanted}: ${heard.join(' ')}`);
      assert.deepEqual(await order(), wanted);
    }
    for (const [i, item] of wanted.entries()) {
      const mark = await deliver(item.slice('Order'.length));
      if (i + 1 < wanted.length) {
        await game.until(`${item} delivered by a slide of the finger`,
                         async () => JSON.stringify(await order()) === JSON.stringify(wanted.slice(i + 1)), 5);
      } else {
        // The last one pays, with the bar's sound. A slide on a slow page can last longer than the
        // animal takes to eat and leave, and the next to come and ask (or, at the end, the game to be
        // won and go home), so what is left of the order, or the score, may have moved on since.
        await game.until(`animal ${served} paid by the slide of ${item}`, () => heardSince(mark, 'sounds/progress'), 5);
      }
    }
  }
  // The congratulations come with their tune (they may be gone again by the time the slide ends).
  await game.until('the congratulations', async () => (await game.hear(), game.sounds.includes('sounds/level_complete')), 10);
  await game.scene('MainScene', 40);
}

async function grow(game) {
  await game.touch('GrowGameBtn', 'the garden', into(game, 'GrowScene'));
  const hoseOut = async () => (await game.shown('Hose')) && !(await game.shown('HoseGround'));
  for (let serving = 1; serving <= 3; ++serving) {
    // The animal comes and asks: its order shows in the bubble.
    await game.until(`animal ${serving} asks`, async () => (await game.shown('SpeechBubble')) &&
                     (await game.count('Want_')) > 0, 20);
    // A seed a touch, until the bag has planted the order and the hose comes out.
    while (!(await hoseOut())) {
      const planted = await game.count('Plant_');
      const answered = async () => (await game.count('Plant_')) > planted || (await hoseOut());
      // The bag waits while the last animal still eats and the next one walks in: a touch then
      // gets no seed, and a child touches again.
      for (let tries = 1; ; ++tries) {
        try {
          await game.touch('seedbag', `seed ${planted + 1} planted`, answered, 5);
          break;
        } catch (error) {
          if (tries === 3) throw error;
        }
      }
    }
    const seeds = await game.count('Plant_');
    assert.ok(seeds === 3 || seeds === 5, `the order is 3 or 5 seeds (${seeds} planted)`);
    if (serving === 1) await game.shapes('grow-hose', ['HomeBtn', 'seedbag', 'Hose', 'SpeechBubble']);

    // The hose slid along the bed from one end to the other, low on the screen.
    const hose = await game.where('Hose');
    const left = await game.where('SpawnPoint0');
    const right = await game.where('SpawnPoint5');
    const y = hose.y;
    await game.slide(hose, { x: left.x - 40, y }, { x: right.x + 40, y });
    await game.until('every seedling grown', async () => !(await game.shown('Seedling')), 5);
    if (serving === 3) await game.shapes('grow-grown', ['HomeBtn', 'Grown']);
    while (await game.shown('Grown')) {
      const grown = await game.count('Grown');
      await game.touch('Grown', 'a plant picked', async () => (await game.count('Grown')) < grown, 5);
    }
    await game.until('the plants picked', async () => (await game.count('Plant_')) === 0, 5);
  }
  await game.until('the congratulations', () => game.shown('CongratsScreen'), 5);
  await game.scene('MainScene', 40);
}

async function farm(game, stars) {
  await game.touch('MyFarmBtn', 'the farm', into(game, 'MyFarm'));
  await game.shapes('farm-instructions', ['InstructionsCloseBtn', 'HomeBtn']);
  await game.touch('InstructionsCloseBtn', 'the instructions closed', async () => !(await game.shown('InstructionsCloseBtn')));
  assert.equal(await game.run('get StarCount Text text'), `ok "${stars}"`);

  // The shop from the first "+": a house for 2 of the stars.
  await game.touch('addBUbtn1', 'the shop', () => game.shown('bu_house'));
  await game.shapes('farm-shop', ['HomeBtn', 'bu_house', 'StarCount']);
  await game.touch('bu_house', 'the house paid', async () => (await game.run('get StarCount Text text')) === `ok "${stars - 2}"`, 5);
  assert.equal(await game.stars(), stars - 2, 'the sale is saved');
  await game.until('the house on the farm', () => game.shown('BU_house'), 5);

  // The attractions: a seed bag and the can grow tomatoes; a chicken lays; the barn opens.
  await game.hear();
  await game.touch('tomato_bag', 'a sprout planted by the bag', () => game.shown('tomato_sprout'), 5);
  await game.touch('Watercan', 'the tomatoes', async () => (await game.count('tomato_fruit')) === 3, 10);
  // The egg falls, breaks and is gone in about a second of play, which a slow page can pass between
  // two looks: the child hears the chicken cluck and the egg crack.
  // (A nudge of the farm's clucks too: only what comes after the touch counts.)
  await game.hear();
  const touched = game.sounds.length;
  const heard = async (clip) => (await game.hear(), game.sounds.slice(touched).some((c) => c.startsWith(clip)));
  await game.touch('ChickenStand3', "the chicken's cluck", () => heard('sounds/cluck'), 5);
  await game.until('the egg laid and broken', () => heard('sounds/egg_crack'), 5);
  await game.touch('BarnDoorLeft', 'an animal in the barn door', async () => (await game.count('BarnSurprise')) > 0, 5);
  await game.shapes('farm-attractions', ['HomeBtn', 'ShopBtn', 'Watercan', 'tomato_fruit1', 'ChickenStand1',
                                         'ChickenStand3', 'BarnDoorLeft', 'BU_house']);
  await game.hear();
  for (const clip of ['sounds/grow', 'sounds/door_creak'])
    assert.ok(game.sounds.some((c) => c.startsWith(clip)), `${clip} among ${game.sounds.join(' ')}`);
  await game.touch('HomeBtn', 'the main menu', into(game, 'MainScene'));
}

// ---- each part on a fresh browser ------------------------------------------------------------------

/// Puts `values` ({key: {type: value}}) into the game's save as the page's file system keeps it, then
/// reloads the page so that the game starts from that save.
async function seedSave(game, values) {
  await game.page.evaluate((text) => new Promise((resolve, reject) => {
    FS.writeFile('/save/save.json', text);
    FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }), JSON.stringify({ format: 1, values }));
  await game.page.reload();
  await firstFrame(game.page);
}

/// A tablet at pixel ratio 1 (the drawing surface is the page's size, as the screenshots are) on a new
/// browser profile: an empty save, or `save` put into it. Gives the game at the main menu.
async function atMainMenu(t, part, save) {
  const { server, context } = await openSite(t, kSite, { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const game = new Game(page, part);
  await page.goto(server.url);
  await firstFrame(page);
  if (save) await seedSave(game, save);
  const load = await slowDown(page, { throttle: 4, busy: 2 });
  t.after(load.stop);
  game.patience = Math.max(1, load.rate);
  await game.scene('Title');
  await game.touch('StartButton', 'the main menu', into(game, 'MainScene'));
  return game;
}

/// One part of the test on its own browser: played, then the page checked for errors and the log
/// for missing pictures and sounds.
function part(name, title, play, { save, minutes = 8 } = {}) {
  test(title, { timeout: minutes * 60000 }, async (t) => {
    assert.ok(fs.existsSync(path.join(kSite, 'index.html')), `no page in ${kSite} (tools/build-web builds it)`);
    const started = Date.now();
    const game = await atMainMenu(t, name, save);
    await play(game);
    await game.takeLog();
    await savesWritten(game.page);
    game.checkPage();
    console.log(`${name}: ${((Date.now() - started) / 1000).toFixed(0)} s`);
  });
}

part('menu', 'the main menu at four shapes', (game) =>
  game.shapes('main-menu', ['PairGameBtn', 'PollinateGameBtn', 'GroceryGameBtn', 'GrowGameBtn', 'MyFarmBtn']));
for (const [name, title, play, paid] of [
  ['pollinate', 'Pollinate at difficulty 1 to its star', pollinate, 1],
  ['grocery', 'Grocery at difficulty 1 to its star', grocery, 1],
  ['grow', "Grow's three servings to its two stars", grow, 2],
]) {
  part(name, title, async (game) => {
    await play(game);
    assert.equal(await game.stars(), paid, `${name} pays ${paid}`);
  });
}
part('farm', 'the farm: a house bought with 4 stars, then its attractions', (game) => farm(game, 4),
     { save: { Stars: { int: 4 } } });
after(() => console.log(`screenshots in ${kShots}`));
