// The four newer games and the farm played in the browser build, in headless Chromium, from the main
// menu to their stars as a child plays them on a tablet: real touches (taps and slides) at the places
// the automation driver reports. Pollinate and Grocery at difficulty 1, Grow's three servings, then in
// the farm a house bought with the stars won and a tap on a chicken, the barn door, a seed bag and
// the watering can. At a telling moment of each the page is turned to 16:9, 4:3, 19.5:9 and 3:4:
// the pieces a child touches stay on the page, and a screenshot of each shape goes to
// build/web-shots/ (TINYFARM_WEB_SHOTS) for a person to look at. No page errors, and no missing
// picture or sound in the game's log.
//
//   TINYFARM_WEB_SITE=build/web-site node --test tests/web/games.test.js
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { kSite, openSite, field, firstFrame, savesWritten, PageGame } = require('./page.js');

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
  constructor(page, cdp) {
    super(page);
    this.cdp = cdp;
    this.log = [];
  }
  async shown(name) {
    return (await this.run(`find ${name}`)).startsWith('ok');
  }
  /// One finger put down at `from`, slid through `to` (page points) a small step a frame, lifted there.
  async slide(from, ...to) {
    const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
    await this.ok('frames 1');
    let at = from;
    for (const target of to) {
      const steps = Math.max(1, Math.ceil(Math.hypot(target.x - at.x, target.y - at.y) / 10));
      for (let i = 1; i <= steps; ++i) {
        const p = { x: at.x + ((target.x - at.x) * i) / steps, y: at.y + ((target.y - at.y) * i) / steps };
        await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
        await this.ok('frames 1');
      }
      at = target;
    }
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await this.ok('frames 2');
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

  /// The page turned to each screen shape in turn: every named piece lies on the page, and a
  /// screenshot is kept as <shots>/<what>-<shape>.png. The page ends at 16:9.
  async shapes(what, pieces) {
    fs.mkdirSync(kShots, { recursive: true });
    for (const shape of kShapes) {
      await this.page.setViewportSize({ width: shape.width, height: shape.height });
      await this.until(`the ${shape.name} surface`, () => this.page.evaluate(
          ([w, h]) => canvas.width === w && canvas.height === h, [shape.width, shape.height]), 10);
      // Held upright, a touch screen shows the turn picture over the game, which waits under it
      // in the background: no frame runs until it is turned back.
      const upright = shape.height > shape.width;
      if (!upright) await this.ok('frames 6');  // the layout and the camera follow the new size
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
    await this.page.setViewportSize({ width: 1280, height: 720 });
    await this.until('the 16:9 surface again', () => this.page.evaluate(() => canvas.width === 1280), 10);
    await this.ok('frames 6');
  }
}

/// A screenshot of the page as it is now.
function pageShot(game, name) {
  fs.mkdirSync(kShots, { recursive: true });
  return game.page.screenshot({ path: path.join(kShots, `${name}.png`) });
}

// ---- the games ----------------------------------------------------------------------------------------

async function pollinate(game) {
  await game.touch('PollinateGameBtn');
  await game.scene('PollinateSceneD');
  await game.touch('Diff1Btn');
  await game.scene('PollinateScene');
  const buds = words(await game.ok('list Bloom'));
  assert.equal(buds.length, 4, 'difficulty 1 grows four buds');
  const flag = async (bud, name) => (await game.run(`get ${bud} PollinateObjScript ${name}`)) === 'ok true';

  // The bee flies by itself; a flower opens at once and ripens after its visit.
  await game.until('a flower and the bee', async () => (await game.shown('Bee')) && (await flag(buds[0], 'isFlower')), 20);
  await game.shapes('pollinate-bee', ['Bee', 'HomeBtn', ...buds]);
  await game.until('every bud ripe', async () => {
    for (const bud of buds) if (!(await flag(bud, 'isFruit'))) return false;
    return true;
  }, 90);
  await game.until('the bee gone', async () => !(await game.shown('Bee')), 10);

  // One slide over the top row of the apple tree picks both its fruits; the others are tapped.
  const first = await game.where('Bloom1_d1d2d3');
  const second = await game.where('Bloom2_d1d2d3');
  await game.slide(first, second);
  assert.ok(await flag('Bloom1_d1d2d3', 'toBasket'), 'the slide picked the first fruit');
  assert.ok(await flag('Bloom2_d1d2d3', 'toBasket'), 'the slide picked the second fruit');
  for (const bud of buds) if (!bud.startsWith('Bloom1_') && !bud.startsWith('Bloom2_')) await game.touch(bud);

  await game.until('every fruit in the basket', async () => (await game.run('list Bloom')) === 'ok', 20);
  assert.equal(await game.run('get ProgressFill Image fillAmount'), 'ok 1.0');
  assert.equal(field(await game.ok('find BasketFull'), 'sprite'), 'basket2');
  await game.until('the congratulations', () => game.shown('CongratsScreen'), 10);
  await game.ok('wait 1.5');  // unfolded, the star shown
  await pageShot(game, 'pollinate-congratulations-16x9');
  await game.scene('MainScene', 40);
}

async function grocery(game) {
  await game.touch('GroceryGameBtn');
  await game.scene('GrocerySceneD');
  await game.touch('Diff1Btn');
  await game.scene('GroceryScene');
  const open = async () => (await game.run('get GroceryGame GroceryGameScript grocery')) === 'ok true';
  const order = async () => words(await game.ok('list Order'));
  const vegetables = ['Carrot', 'Tomato', 'Potato', 'Broccoli', 'Eggplant'];
  const deliver = async (vegetable) => {
    const animal = words(await game.ok('list Animal'))[0];
    await game.slide(await game.where(`${vegetable}Crate`), await game.where(animal));
  };

  for (let served = 1; served <= 2; ++served) {
    await game.until(`animal ${served} asks`, open, 15);
    const wanted = await order();
    assert.equal(wanted.length, 2, 'difficulty 1 asks two vegetables');
    if (served === 1) {
      await game.shapes('grocery-order', ['HomeBtn', words(await game.ok('list Animal'))[0], ...wanted,
                                          ...vegetables.map((v) => `${v}Crate`)]);
      // A vegetable not asked for: the wrong sound, the order as it was.
      const unwanted = vegetables.find((v) => !wanted.includes(`Order${v}`));
      await game.run('heard');
      await deliver(unwanted);
      assert.equal(await game.run('heard'), 'ok sounds/wrong');
      assert.deepEqual(await order(), wanted);
    }
    while ((await order()).length > 0) {
      const before = await order();
      await deliver(before[0].slice('Order'.length));
      assert.deepEqual(await order(), before.slice(1), `${before[0]} delivered by a slide of the finger`);
    }
    assert.equal(await game.run('get GroceryGame GroceryGameScript score'), `ok ${served}`);
    if (served === 1) await game.until('the animal gone', async () => !(await open()), 5);
  }
  await game.until('the congratulations', () => game.shown('CongratsScreen'), 10);
  await game.scene('MainScene', 40);
}

async function grow(game) {
  await game.touch('GrowGameBtn');
  await game.scene('GrowScene');
  for (let serving = 1; serving <= 3; ++serving) {
    // The animal comes and asks: its order shows in the bubble.
    await game.until(`animal ${serving} asks`, async () => (await game.shown('SpeechBubble')) &&
                     words(await game.ok('list Want_')).length > 0, 20);
    // Seeds until the bag has planted the order and the hose comes out.
    await game.until('the hose', async () => {
      if ((await game.shown('Hose')) && !(await game.shown('HoseGround'))) return true;
      await game.touch('seedbag');
      return false;
    }, 15);
    const seeds = words(await game.ok('list Plant_')).length;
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
    for (let i = 0; i < 6 && (await game.shown('Grown')); ++i) await game.touch('Grown');
    await game.until('the plants picked', async () => words(await game.ok('list Plant_')).length === 0, 5);
  }
  await game.until('the congratulations', () => game.shown('CongratsScreen'), 5);
  await game.scene('MainScene', 40);
}

async function farm(game, stars) {
  await game.touch('MyFarmBtn');
  await game.scene('MyFarm');
  await game.shapes('farm-instructions', ['InstructionsCloseBtn', 'HomeBtn']);
  await game.touch('InstructionsCloseBtn');
  assert.equal(await game.run('get StarCount Text text'), `ok "${stars}"`);

  // The shop from the first "+": a house for 2 of the stars.
  await game.touch('addBUbtn1');
  await game.shapes('farm-shop', ['bu_house', 'HomeBtn', 'StarCount']);
  await game.touch('bu_house');
  assert.equal(await game.run('get StarCount Text text'), `ok "${stars - 2}"`);
  assert.equal(await game.stars(), stars - 2, 'the sale is saved');
  await game.until('the house on the farm', () => game.shown('BU_house'), 5);

  // The attractions: a seed bag and the can grow tomatoes; a chicken lays; the barn opens.
  await game.run('heard');
  await game.touch('tomato_bag');
  assert.ok(await game.shown('tomato_sprout'), 'the bag planted a sprout');
  await game.touch('Watercan');
  await game.until('the tomatoes', async () => words(await game.ok('list tomato_fruit')).length === 3, 10);
  await game.touch('ChickenStand3');
  assert.ok(await game.shown('Egg'), 'the chicken laid an egg');
  await game.touch('BarnDoorLeft');
  await game.until('an animal in the barn door', async () => words(await game.ok('list BarnSurprise')).length > 0, 3);
  await game.shapes('farm-attractions', ['HomeBtn', 'ShopBtn', 'Watercan', 'tomato_fruit1', 'ChickenStand1',
                                         'ChickenStand3', 'BarnDoorLeft', 'BU_house']);
  const sounds = await game.ok('heard');
  for (const clip of ['sounds/grow', 'sounds/cluck', 'sounds/door_creak'])
    assert.ok(sounds.includes(clip), `${clip} among ${sounds}`);
  await game.touch('HomeBtn');
  await game.scene('MainScene');
}

test('the browser build: Pollinate, Grocery, Grow and the farm from the main menu, at four shapes',
     { timeout: 12 * 60000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(kSite, 'index.html')), `no page in ${kSite} (tools/build-web builds it)`);
  // A touch tablet at pixel ratio 1: the drawing surface is the page's size, as the screenshots are.
  const { server, context } = await openSite(t, kSite, {
    viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e.stack || e)));
  page.on('crash', () => errors.push('the page crashed'));
  // The game's warnings reach the console too (standard error), also those the log no longer keeps.
  const warnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console: ${m.text()}`);
    else if (m.type() === 'warning') warnings.push(m.text());
  });
  await page.goto(server.url);
  await firstFrame(page);
  const game = new Game(page, await context.newCDPSession(page));
  await game.scene('Title');
  await game.touch('StartButton');
  await game.scene('MainScene');
  await game.shapes('main-menu', ['PollinateGameBtn', 'GroceryGameBtn', 'GrowGameBtn', 'MyFarmBtn', 'PairGameBtn']);

  const played = [['Pollinate', pollinate, 1], ['Grocery', grocery, 1], ['Grow', grow, 2]];
  let stars = 0;
  for (const [name, play, paid] of played) {
    await t.test(`${name} to its stars`, async () => {
      const started = Date.now();
      await play(game);
      stars += paid;
      assert.equal(await game.stars(), stars, `${name} pays ${paid}`);
      await game.takeLog();
      console.log(`${name}: ${((Date.now() - started) / 1000).toFixed(0)} s`);
    });
  }
  await t.test('the farm: a house bought with the stars, then its attractions', async () => {
    const started = Date.now();
    await farm(game, stars);
    await game.takeLog();
    console.log(`farm: ${((Date.now() - started) / 1000).toFixed(0)} s`);
  });
  await savesWritten(page);

  if (warnings.length) console.log(`the game's warnings:\n  ${warnings.join('\n  ')}`);
  assert.deepEqual([...game.log, ...warnings].filter((l) => kBrokenLog.test(l)), [], 'nothing missing in the game\'s log');
  assert.deepEqual(errors, [], 'no script errors on the page');
  console.log(`screenshots in ${kShots}`);
});
