// The browser build played in headless chromium on a phone-sized touch screen: it loads (with
// the loading bar while the download is slow), the bot plays to story:3, a reload keeps that
// progress, a real touch on the gear opens the settings, and a second start works offline.
// Screenshots go to docs/screenshots/web_*.png.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launch, phonePage, progress, root, startServer, touchPoint, until, waitForScene } from './browser.mjs';

const shots = path.join(root, 'docs/screenshots');
const minute = 60_000;

describe('the game in a phone browser', () => {
  let server, browser, closeBrowser, page, log;

  before(async () => {
    server = await startServer();
    ({ browser, close: closeBrowser } = await launch());
    ({ page, log } = await phonePage(browser));
  });

  after(async () => {
    if (closeBrowser) await closeBrowser();
    if (server) await server.close();
  });

  test('shows the loading bar while a slow download runs, then the play scene', async () => {
    const cdp = await page.createCDPSession();
    // About a slow phone connection: 1.5 MB/s down.
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: 1.5e6, uploadThroughput: 5e5,
    });
    await page.goto(server.base);
    await page.waitForFunction(() => {
      const bar = document.getElementById('loading');
      return bar && +bar.getAttribute('aria-valuenow') > 10;
    }, { timeout: minute });
    const shown = await page.$eval('#loading', (e) => !e.hidden);
    assert.ok(shown, 'the loading picture is up while the data downloads');
    await page.screenshot({ path: path.join(shots, 'web_loading.png') });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
    });
    const p = await waitForScene(page, 'ModePlay', 2 * minute);
    assert.equal(p.currentLevel, 1, 'a fresh browser starts at the first chapter');
    assert.ok(await page.$eval('#loading', (e) => e.hidden), 'the page hides its loading picture');
    const size = await page.$eval('#canvas', (c) => [c.width, c.height]);
    assert.deepEqual(size, [780, 1688], 'the canvas fills the phone in device pixels');
  });

  test('the bot plays to story:3 through the finger', async () => {
    await page.goto(server.base + '?autoplay=story:3');
    await page.waitForFunction(() => window.Module && Module.whAutoplay && Module.whAutoplay.done,
      { timeout: 10 * minute, polling: 250 });
    const result = await page.evaluate(() => Module.whAutoplay);
    assert.equal(result.reached, true, `the bot was stuck: ${result.reason}`);
    const finished = log.filter((l) => /^autoplay: story level \d+ finished/.test(l));
    assert.deepEqual(finished.map((l) => +/level (\d+)/.exec(l)[1]), [1, 2]);
    // The packed sounds (Ogg in the browser) were all found and read.
    const soundErrors = log.filter((l) => /^error: sound /.test(l));
    assert.deepEqual(soundErrors, []);
    assert.ok((await progress(page)).currentLevel >= 3);
    await page.screenshot({ path: path.join(shots, 'web_story3.png') });
  });

  test('a reload keeps the progress', async () => {
    await page.goto(server.base);
    const p = await waitForScene(page, 'ModePlay', 2 * minute);
    assert.ok(p.currentLevel >= 3, `currentLevel after the reload is ${p.currentLevel}`);
    // A returning player may be met by an ad first: closed as a player does, once it lets go.
    await until(async () => {
      if (!(await progress(page)).ad) return true;
      const close = await touchPoint(page, 'Close');
      if (close) await page.touchscreen.tap(close.x, close.y);
      return false;
    }, minute);
    await page.screenshot({ path: path.join(shots, 'web_reload.png') });
  });

  test('a touch on the gear opens the settings', async () => {
    // Where the finger goes comes from the game; what the touch hits is the game's own routing.
    const gear = await until(() => touchPoint(page, 'OpenSettings'), minute);
    assert.equal(await touchPoint(page, 'CloseSettings'), null, 'the settings start closed');
    await page.touchscreen.tap(gear.x, gear.y);
    await until(() => touchPoint(page, 'CloseSettings'), 10_000);
    await page.screenshot({ path: path.join(shots, 'web_settings.png') });
  });

  test('a second start works offline', async () => {
    await page.setOfflineMode(true);
    try {
      await page.goto(server.base);
      const p = await waitForScene(page, 'ModePlay', 2 * minute);
      assert.ok(p.currentLevel >= 3);
    } finally {
      await page.setOfflineMode(false);
    }
  });
});
