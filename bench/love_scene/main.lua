-- The game's first room, the Study, drawn by LÖVE 11 as the engine draws it: the sky
-- scrolling (its wrap offset moves by ParallaxSpeed / 10 a millisecond), the room, every
-- object of the level centred on its position, the HUD frame, and the level's music
-- streaming; at the pace the engine was measured at (FH_FPS; 0: as fast as it can). It
-- runs until it is stopped; bench/game_bench.sh measures it from outside (frames, draw
-- calls, CPU, memory).
--   FH_ASSETS_DIR  the asset tree      FH_LEVEL  the level's Level.xml
--   FH_FPS         frames a second (default 60; 0: unpaced)
--   FH_MODE=first  draws only FH_PICTURES, the pictures of the engine's first screen
--                  ("name x y;name x y", names as the game gives them), for the launch
--   FH_MODE=idle   draws FH_PICTURES once, then waits for events, playing FH_MUSIC (a
--                  menu standing still with its music)
local assets = os.getenv("FH_ASSETS_DIR")
local level = os.getenv("FH_LEVEL")
local mode = os.getenv("FH_MODE") or "room"
local idle = mode == "idle"
local fps = tonumber(os.getenv("FH_FPS") or "60") or 60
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

local function play(song)
  local data = song and love.audio and read(assets .. "/" .. song)
  if not data then return end
  music = love.audio.newSource(love.filesystem.newFileData(data, song), "stream")
  music:setLooping(true)
  music:play()
end

-- The named pictures alone (the first and the idle modes).
local function load_pictures()
  for name, x, y in (os.getenv("FH_PICTURES") or ""):gmatch("([^ ;]+) (%-?%d+) (%-?%d+)") do
    local img = image(name)
    if img then table.insert(objects, {img = img, x = tonumber(x), y = tonumber(y), ox = 0, oy = 0}) end
  end
  if idle then play(os.getenv("FH_MUSIC")) end
end

function love.load()
  if mode ~= "room" then return load_pictures() end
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
  play(text:match("<Music>%s*(.-)%s*</Music>"))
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
  local period = fps > 0 and 1 / fps or 0
  local due = love.timer.getTime()
  return function()
    love.event.pump()
    for name, a, b, c, d, e, f in love.event.poll() do
      if handle(name, a, b, c, d, e, f) then return 0 end
    end
    frame(love.timer.step())
    -- Paced as the engine was measured: the next frame is due a period after this one.
    if period == 0 then return end
    due = due + period
    local now = love.timer.getTime()
    if due > now then love.timer.sleep(due - now) else due = now end
  end
end
