-- The LÖVE side of the scene comparison: an 800 x 600 window, no vertical sync, no audio.
function love.conf(t)
  t.window.width = 800
  t.window.height = 600
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
end
