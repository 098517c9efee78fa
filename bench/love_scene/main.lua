-- The game's first room, the Study, drawn by LÖVE 11 as the engine draws it: the sky
-- scrolling (its wrap offset moves by ParallaxSpeed / 10 a millisecond), the room, every
-- object of the level centred on its position, the HUD frame, and the level's music
-- streaming; at the same pace as the engine, 60 frames a second. It runs until it is
-- stopped; bench/game_bench.sh measures it from outside (frames, draw calls, CPU, memory).
--   FH_ASSETS_DIR  the asset tree      FH_LEVEL  the level's Level.xml
--   FH_MODE=idle   draws the room once, then waits for events (a program standing still)
local assets = os.getenv("FH_ASSETS_DIR")
local level = os.getenv("FH_LEVEL")
local idle = os.getenv("FH_MODE") == "idle"
local sky, sky_speed, layers, objects, hud, music = nil, 0, {}, {}, nil, nil
local sky_quad, offset = nil, 0

local function read(path)
  local f = io.open(path, "rb")
  if not f then return nil end
  local data = f:read("*a")
  f:close()
  return data
end

local function image(name)
  for _, ext in ipairs({".png", ".jpg"}) do
    local data = read(assets .. "/" .. name .. ext)
    if data then
      return love.graphics.newImage(love.image.newImageData(love.filesystem.newFileData(data, name .. ext)))
    end
  end
end

function love.load()
  local text = assert(read(level), "no level file")
  for block in text:gmatch("<BackgroundImage>(.-)</BackgroundImage>") do
    local img = image(block:match("<Texture>%s*(.-)%s*</Texture>"))
    local speed = tonumber(block:match("<ParallaxSpeed>%s*(.-)%s*</ParallaxSpeed>")) or 0
    if img and speed ~= 0 and not sky then
      sky, sky_speed = img, speed
      img:setWrap("repeat", "repeat")
      sky_quad = love.graphics.newQuad(0, 0, img:getWidth(), img:getHeight(), img:getWidth(), img:getHeight())
    elseif img then
      table.insert(layers, img)
    end
  end
  for block in text:gmatch("<HiddenObject>(.-)</HiddenObject>") do
    local file = block:match("<file>%s*(.-)%s*</file>")
    local x = tonumber(block:match("<x>%s*(.-)%s*</x>"))
    local y = tonumber(block:match("<y>%s*(.-)%s*</y>"))
    local img = file and image(file)
    if img then table.insert(objects, {img = img, x = x, y = y, ox = img:getWidth() / 2, oy = img:getHeight() / 2}) end
  end
  hud = image("HiddenObject/UI/Background/MainFrame")
  local song = text:match("<Music>%s*(.-)%s*</Music>")
  if song and love.audio and not idle then
    local data = read(assets .. "/" .. song)
    if data then
      music = love.audio.newSource(love.filesystem.newFileData(data, song), "stream")
      music:setLooping(true)
      music:play()
    end
  end
end

function love.update(dt)
  if sky then
    offset = (offset + dt * 1000 * sky_speed / 10) % 1
    local w, h = sky:getWidth(), sky:getHeight()
    sky_quad:setViewport(offset * w, 0, w, h, w, h)
  end
end

function love.draw()
  if sky then love.graphics.draw(sky, sky_quad, 0, 0, 0, 800 / sky:getWidth(), 600 / sky:getHeight()) end
  for _, img in ipairs(layers) do love.graphics.draw(img, 0, 0) end
  for _, o in ipairs(objects) do love.graphics.draw(o.img, o.x, o.y, 0, 1, 1, o.ox, o.oy) end
  if hud then love.graphics.draw(hud, 0, 0) end
end

local function frame(dt)
  love.update(dt)
  love.graphics.origin()
  love.graphics.clear(0, 0, 0)
  love.draw()
  love.graphics.present()
end

local function handle(name, a, b, c, d, e, f)
  if name == "quit" then return true end
  if love.handlers[name] then love.handlers[name](a, b, c, d, e, f) end
end

function love.run()
  love.load()
  love.timer.step()
  if idle then
    -- Standing still: a frame, then nothing until an event comes.
    frame(0)
    return function()
      for name, a, b, c, d, e, f in love.event.wait do
        if handle(name, a, b, c, d, e, f) then return 0 end
        frame(love.timer.step())
      end
    end
  end
  local period = 1 / 60
  local due = love.timer.getTime()
  return function()
    love.event.pump()
    for name, a, b, c, d, e, f in love.event.poll() do
      if handle(name, a, b, c, d, e, f) then return 0 end
    end
    frame(love.timer.step())
    -- Paced as the engine is: the next frame is due a sixtieth of a second after this one.
    due = due + period
    local now = love.timer.getTime()
    if due > now then love.timer.sleep(due - now) else due = now end
  end
end
