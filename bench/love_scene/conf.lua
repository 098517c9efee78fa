-- The LÖVE side of the scene comparison: an 800 x 600 window; the pace is kept by
-- main.lua's love.run (no vertical sync to lean on under a virtual X server).
function love.conf(t)
  t.window.width = 800
  t.window.height = 600
  t.window.vsync = 0
  t.modules.joystick = false
  t.modules.physics = false
end
