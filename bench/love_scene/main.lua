-- Draws what the game's first scene draws: its background layers, the first 40 objects
-- centred on their positions, the HUD and a particle emitter, every frame; prints the
-- frame rate over 10 s ("love fps: N") and the processor time of a frame, and quits. FH_ASSETS_DIR and FH_LEVEL name the
-- asset tree and the scene's Level.xml.
local assets = os.getenv("FH_ASSETS_DIR")
local level = os.getenv("FH_LEVEL")
local layers, objects, hud, particles = {}, {}, nil, nil
local frames, elapsed, cpu0 = 0, 0, nil

local function image(name)
  for _, ext in ipairs({".png", ".jpg"}) do
    local f = io.open(assets .. "/" .. name .. ext, "rb")
    if f then
      local data = f:read("*a")
      f:close()
      return love.graphics.newImage(love.image.newImageData(love.filesystem.newFileData(data, name .. ext)))
    end
  end
end

function love.load()
  local f = assert(io.open(level, "r"))
  local text = f:read("*a")
  f:close()
  for texture in text:gmatch("<Texture>%s*(.-)%s*</Texture>") do
    local img = image(texture)
    if img then table.insert(layers, img) end
  end
  for block in text:gmatch("<HiddenObject>(.-)</HiddenObject>") do
    if #objects >= 40 then break end
    local file = block:match("<file>%s*(.-)%s*</file>")
    local x = tonumber(block:match("<x>%s*(.-)%s*</x>"))
    local y = tonumber(block:match("<y>%s*(.-)%s*</y>"))
    local img = file and image(file)
    if img then table.insert(objects, {img = img, x = x, y = y}) end
  end
  hud = image("HiddenObject/UI/Background/MainFrame")
  local spark = image("ParticleEffectsLibrary/spark") or objects[1].img
  particles = love.graphics.newParticleSystem(spark, 2000)
  particles:setEmissionRate(400)
  particles:setParticleLifetime(1, 2)
  particles:setSpeed(50, 150)
  particles:setSpread(math.pi * 2)
  particles:setColors(1, 1, 1, 1, 1, 1, 1, 0)
end

function love.update(dt)
  cpu0 = cpu0 or os.clock()
  particles:update(dt)
  frames = frames + 1
  elapsed = elapsed + dt
  if elapsed >= 10 then
    print(string.format("love fps: %.1f", frames / elapsed))
    print(string.format("love cpu ms per frame: %.2f", (os.clock() - cpu0) * 1000 / frames))
    love.event.quit()
  end
end

function love.draw()
  for _, img in ipairs(layers) do love.graphics.draw(img, 0, 0) end
  for _, o in ipairs(objects) do
    love.graphics.draw(o.img, o.x, o.y, 0, 1, 1, o.img:getWidth() / 2, o.img:getHeight() / 2)
  end
  if hud then love.graphics.draw(hud, 0, 0) end
  love.graphics.draw(particles, 430, 300)
end
