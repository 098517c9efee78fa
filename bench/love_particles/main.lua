-- The emitter of bench/particles_bench.cpp in LÖVE 11's particle system: particles are
-- made at `count` per second on a circle of radius 20 around (400, 300), fly off in every
-- direction at 100 pixels per second, fade from (1, 0.8, 0.2) to transparent and shrink
-- from 1 to 0.2 over their one-second life. They are 8 x 8 white dots, drawn into an
-- 800 x 600 canvas; one pixel is read back after each frame so that the drawing is finished
-- before the next one starts (the engine's benchmark calls glFinish).
--
-- Prints, per case, the time of one frame and the live particles per second.

local kFrameSeconds = 0.016

local function NewEmitter(count, image)
  local ps = love.graphics.newParticleSystem(image, math.ceil(count * 1.1))
  ps:setEmissionRate(count)
  ps:setParticleLifetime(1)
  ps:setPosition(400, 300)
  ps:setEmissionArea("borderellipse", 20, 20)
  ps:setSpeed(100)
  ps:setSpread(2 * math.pi)
  ps:setColors(1, 0.8, 0.2, 1, 1, 0.8, 0.2, 0)
  ps:setSizes(1, 0.2)
  ps:start()
  -- Two seconds, so that the ages are spread evenly and the live count is steady.
  for _ = 1, 125 do ps:update(kFrameSeconds) end
  return ps
end

-- Seconds per call of fn, run for at least two seconds.
local function Time(fn)
  local n, start = 0, love.timer.getTime()
  repeat
    fn()
    n = n + 1
  until n >= 10 and love.timer.getTime() - start > 2
  return (love.timer.getTime() - start) / n
end

local function Report(name, seconds, live)
  local rate = live > 0 and string.format("%8.3fM particles/s", live / seconds / 1e6) or ""
  print(string.format("love %-22s %10.1f us %7d live %s", name, seconds * 1e6, live, rate))
end

function love.load()
  local dotData = love.image.newImageData(8, 8)
  dotData:mapPixel(function() return 1, 1, 1, 1 end)
  local dot = love.graphics.newImage(dotData)
  local canvas = love.graphics.newCanvas(800, 600)

  local function Frame(ps)
    love.graphics.setCanvas(canvas)
    love.graphics.clear(0, 0, 0, 1)
    if ps then love.graphics.draw(ps) end
    love.graphics.setCanvas()
    canvas:newImageData(1, 1, 0, 0, 1, 1)
  end

  for _, count in ipairs({1000, 10000}) do
    local ps = NewEmitter(count, dot)
    Report("update/" .. count, Time(function() ps:update(kFrameSeconds) end), ps:getCount())
    Report("draw/" .. count, Time(function() Frame(ps) end), ps:getCount())
    Report("update_and_draw/" .. count, Time(function() ps:update(kFrameSeconds); Frame(ps) end), ps:getCount())
  end
  Report("empty_frame", Time(function() Frame(nil) end), 0)
  love.event.quit()
end
