// SDL asks WebGL whether the framebuffer is complete every time it starts drawing into a
// texture (the sprite atlas, a kept panel), and the browser answers that only after the
// GPU has done everything asked before it: on a software GPU that wait was close to half
// of the page's own time in a busy run. A framebuffer with the same texture attached stays
// complete until some texture's storage is made anew or deleted, so a complete answer is
// kept for the pair until then; any other answer is asked for again every time.
// Used by the page on WebGL's contexts (installFramebufferChecks(prototype)), and by the
// tests under node on a stand-in.
function installFramebufferChecks(gl) {
  var FRAMEBUFFER = 0x8d40;
  var COMPLETE = 0x8cd5;
  var bind = gl.bindFramebuffer;
  var attach = gl.framebufferTexture2D;
  var check = gl.checkFramebufferStatus;
  var bound = null;         // the framebuffer bound, of the context last drawn with
  var attached = new Map(); // framebuffer: its colour texture
  var complete = new Map(); // framebuffer: the texture it was found complete with
  function forget() {
    complete = new Map();
  }
  gl.bindFramebuffer = function (target, framebuffer) {
    if (target === FRAMEBUFFER) bound = framebuffer;
    return bind.apply(this, arguments);
  };
  gl.framebufferTexture2D = function (target, attachment, textarget, texture) {
    if (target === FRAMEBUFFER && bound) attached.set(bound, texture);
    return attach.apply(this, arguments);
  };
  gl.checkFramebufferStatus = function (target) {
    if (target !== FRAMEBUFFER || !bound) return check.apply(this, arguments);
    var texture = attached.get(bound);
    if (texture && complete.get(bound) === texture) return COMPLETE;
    var status = check.apply(this, arguments);
    if (status === COMPLETE && texture) complete.set(bound, texture);
    else complete.delete(bound);
    return status;
  };
  ['texImage2D', 'copyTexImage2D', 'texStorage2D', 'deleteTexture', 'deleteFramebuffer', 'renderbufferStorage'].forEach(function (name) {
    var made = gl[name];
    if (!made) return;
    gl[name] = function () {
      forget();
      if (name === 'deleteFramebuffer') attached.delete(arguments[0]);
      return made.apply(this, arguments);
    };
  });
}

if (typeof module === 'object' && module.exports) module.exports = installFramebufferChecks;
