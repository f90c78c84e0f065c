// A framebuffer found complete with a texture is not asked about again until a texture is
// made anew or deleted; every other answer is asked for each time. Run on a stand-in for
// WebGL that counts the questions that reach it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const installFramebufferChecks = createRequire(import.meta.url)('../framebuffer_checks.js');
const FRAMEBUFFER = 0x8d40;
const COMPLETE = 0x8cd5;
const INCOMPLETE = 0x8cd6;

// A WebGL context that counts checks and answers `answer` (complete unless told).
function standIn() {
  const gl = {
    asked: 0,
    answer: COMPLETE,
    bindFramebuffer() {},
    framebufferTexture2D() {},
    checkFramebufferStatus() {
      this.asked += 1;
      return this.answer;
    },
    texImage2D() {},
    deleteTexture() {},
    deleteFramebuffer() {},
  };
  installFramebufferChecks(gl);
  return gl;
}

const page = { name: 'page' };
const panel = { name: 'panel' };
const fbo = { name: 'fbo' };
const other = { name: 'other fbo' };

// Each step: [call, ...arguments]; `asked` is how many checks reached the context.
const cases = [
  { name: 'the same texture drawn into again is not asked about again',
    steps: [['draw', fbo, page], ['draw', fbo, page], ['draw', fbo, page]], asked: 1 },
  { name: 'another texture on the framebuffer is asked about',
    steps: [['draw', fbo, page], ['draw', fbo, panel], ['draw', fbo, page]], asked: 3 },
  { name: 'another framebuffer is asked about',
    steps: [['draw', fbo, page], ['draw', other, page], ['draw', other, page]], asked: 2 },
  { name: 'a texture made anew is asked about again',
    steps: [['draw', fbo, page], ['texImage2D'], ['draw', fbo, page], ['draw', fbo, page]], asked: 2 },
  { name: 'a deleted texture is asked about again',
    steps: [['draw', fbo, page], ['deleteTexture', panel], ['draw', fbo, page]], asked: 2 },
  { name: 'a framebuffer deleted and its texture drawn into again is asked about',
    steps: [['draw', fbo, page], ['deleteFramebuffer', fbo], ['draw', fbo, page]], asked: 2 },
  { name: 'an incomplete framebuffer is asked about every time',
    steps: [['incomplete'], ['draw', fbo, page], ['draw', fbo, page], ['complete'], ['draw', fbo, page], ['draw', fbo, page]],
    asked: 3 },
];

for (const { name, steps, asked } of cases) {
  test(`framebuffer checks: ${name}`, () => {
    const gl = standIn();
    for (const [call, ...args] of steps) {
      if (call === 'draw') {
        const [framebuffer, texture] = args;
        gl.bindFramebuffer(FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(FRAMEBUFFER, 0x8ce0, 0x0de1, texture, 0);
        assert.equal(gl.checkFramebufferStatus(FRAMEBUFFER), gl.answer, 'the answer is the context\'s');
        gl.bindFramebuffer(FRAMEBUFFER, null);
      } else if (call === 'incomplete') {
        gl.answer = INCOMPLETE;
      } else if (call === 'complete') {
        gl.answer = COMPLETE;
      } else {
        gl[call](...args);
      }
    }
    assert.equal(gl.asked, asked);
  });
}

test('framebuffer checks: the screen\'s own framebuffer is always asked about', () => {
  const gl = standIn();
  gl.bindFramebuffer(FRAMEBUFFER, null);
  gl.checkFramebufferStatus(FRAMEBUFFER);
  gl.checkFramebufferStatus(FRAMEBUFFER);
  assert.equal(gl.asked, 2);
});
