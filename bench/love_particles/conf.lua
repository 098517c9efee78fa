-- The particle benchmark in LÖVE 11: an 800 x 600 window (never shown on screen when
-- run with SDL's offscreen video driver), no vsync, no sound.
function love.conf(t)
  t.window.title = "particles benchmark"
  t.window.width = 800
  t.window.height = 600
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
