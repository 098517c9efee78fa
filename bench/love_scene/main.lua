-- The game's first room, the Study, drawn by LÖVE 11 the way the engine draws it: the still
-- part (the room and every object of the level, centred on its position) kept in one canvas,
-- made once; each frame draws the scrolling sky (its wrap offset moves by ParallaxSpeed / 10
-- a millisecond) only inside the box where the still part lets it show, the canvas blended
-- over it there and copied unblended everywhere else, then the HUD frame and its texts (the
-- score, the clock, the hint count, ten names to find); the level's music streams. At the
-- pace the engine was measured at (FH_FPS; 0: as fast as it can). It runs until it is
-- stopped; bench/game_bench.sh measures it from outside (frames, draw calls, CPU, memory).
--   FH_ASSETS_DIR  the asset tree      FH_LEVEL  the level's Level.xml
--   FH_FPS         frames a second (default 60; 0: unpaced)
--   FH_MODE=first  draws only FH_PICTURES, the pictures of the engine's first screen
--                  ("name x y;name x y", names as the game gives them), for the launch
--   FH_MODE=idle   draws FH_PICTURES once, then waits for events, playing FH_MUSIC (a
--                  menu standing still with its music); it draws again only when the
--                  pointer enters or leaves one of FH_BUTTONS ("x y w h;x y w h"), where
--                  the menu lights a button, or when the window is shown again
local assets = os.getenv("FH_ASSETS_DIR")
local level = os.getenv("FH_LEVEL")
local mode = os.getenv("FH_MODE") or "room"
local idle = mode == "idle"
local fps = tonumber(os.getenv("FH_FPS") or "60") or 60
local sky, sky_speed, layers, objects, hud, music = nil, 0, {}, {}, nil, nil
local sky_quad, offset = nil, 0
-- The room: its still part, the box where the sky shows through it, the quads of the rest.
local still, sky_box, box_quad, solid = nil, nil, nil, {}
local font, names, clock = nil, {}, 300
-- The menu: its buttons, and the one under the pointer (0: none).
local buttons, hover = {}, 0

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
  for x, y, w, h in (os.getenv("FH_BUTTONS") or ""):gmatch("(%d+) (%d+) (%d+) (%d+)") do
    table.insert(buttons, {tonumber(x), tonumber(y), tonumber(w), tonumber(h)})
  end
  for name, x, y in (os.getenv("FH_PICTURES") or ""):gmatch("([^ ;]+) (%-?%d+) (%-?%d+)") do
    local img = image(name)
    if img then table.insert(objects, {img = img, x = tonumber(x), y = tonumber(y), ox = 0, oy = 0}) end
  end
  if idle then play(os.getenv("FH_MUSIC")) end
end

-- The still part in one canvas (premultiplied, as a canvas holds it), and the box around every
-- pixel of it that is not opaque: the only place the sky needs drawing. Outside the box the
-- canvas is copied, in at most four bands.
local function make_still()
  local w, h = love.graphics.getDimensions()
  still = love.graphics.newCanvas(w, h)
  love.graphics.setCanvas(still)
  love.graphics.clear(0, 0, 0, 0)
  for _, img in ipairs(layers) do love.graphics.draw(img, 0, 0) end
  for _, o in ipairs(objects) do love.graphics.draw(o.img, o.x, o.y, 0, 1, 1, o.ox, o.oy) end
  love.graphics.setCanvas()
  local x0, y0, x1, y1 = w, h, -1, -1
  if sky then
    local data = still:newImageData()
    for y = 0, h - 1 do
      for x = 0, w - 1 do
        local _, _, _, a = data:getPixel(x, y)
        if a < 1 then
          if x < x0 then x0 = x end
          if x > x1 then x1 = x end
          if y < y0 then y0 = y end
          if y > y1 then y1 = y end
        end
      end
    end
    data:release()
  end
  local bands
  if x1 < 0 then
    bands = {{0, 0, w, h}}
  else
    sky_box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1}
    box_quad = love.graphics.newQuad(x0, y0, sky_box[3], sky_box[4], w, h)
    bands = {{0, 0, w, y0}, {0, y1 + 1, w, h - y1 - 1}, {0, y0, x0, sky_box[4]}, {x1 + 1, y0, w - x1 - 1, sky_box[4]}}
  end
  for _, b in ipairs(bands) do
    if b[3] > 0 and b[4] > 0 then
      table.insert(solid, {love.graphics.newQuad(b[1], b[2], b[3], b[4], w, h), b[1], b[2]})
    end
  end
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
  clock = (tonumber(text:match("<LevelTime>%s*(%d+)%s*</LevelTime>")) or 300000) / 1000
  local seen = {}
  for block in text:gmatch("<HiddenObject>(.-)</HiddenObject>") do
    local name = block:match("<Object>%s*(.-)%s*</Object>")
    if #names < 10 and block:match("<IsHiddenObject>%s*True") and not seen[name] then
      seen[name] = true
      table.insert(names, name)
    end
  end
  font = love.graphics.newFont(14)
  make_still()
  play(text:match("<Music>%s*(.-)%s*</Music>"))
end

function love.update(dt)
  clock = math.max(0, clock - dt)
  if sky then
    offset = (offset + dt * 1000 * sky_speed / 10) % 1
    local w, h = sky:getWidth(), sky:getHeight()
    sky_quad:setViewport(offset * w, 0, w, h, w, h)
  end
end

local function draw_room()
  love.graphics.setBlendMode("replace", "premultiplied")
  for _, q in ipairs(solid) do love.graphics.draw(still, q[1], q[2], q[3]) end
  if sky_box then
    love.graphics.setScissor(unpack(sky_box))
    love.graphics.setBlendMode("alpha")
    love.graphics.draw(sky, sky_quad, 0, 0, 0, 800 / sky:getWidth(), 600 / sky:getHeight())
    love.graphics.setBlendMode("alpha", "premultiplied")
    love.graphics.draw(still, box_quad, sky_box[1], sky_box[2])
    love.graphics.setScissor()
  end
  love.graphics.setBlendMode("alpha")
  if hud then love.graphics.draw(hud, 0, 0) end
  love.graphics.setFont(font)
  love.graphics.setColor(0.95, 0.85, 0.55)
  love.graphics.print("   0", 60, 560)
  love.graphics.print(string.format("%d:%02d", math.floor(clock / 60), math.floor(clock % 60)), 700, 560)
  love.graphics.print("3", 380, 560)
  love.graphics.setColor(1, 1, 1)
  for i, name in ipairs(names) do love.graphics.print(name, 135 + (i - 1) % 5 * 112, 515 + math.floor((i - 1) / 5) * 26) end
end

function love.draw()
  if still then return draw_room() end
  for _, o in ipairs(objects) do love.graphics.draw(o.img, o.x, o.y, 0, 1, 1, o.ox, o.oy) end
  if hover > 0 then
    local b = buttons[hover]
    love.graphics.setColor(1, 0.9, 0.6, 0.25)
    love.graphics.rectangle("fill", b[1], b[2], b[3], b[4])
    love.graphics.setColor(1, 1, 1)
  end
end

local function frame(dt)
  love.update(dt)
  love.graphics.origin()
  -- The room covers the whole window; the other screens are cleared first.
  if not still then love.graphics.clear(0, 0, 0) end
  love.draw()
  love.graphics.present()
end

-- The button under the pointer, 0 for none.
local function button_at(x, y)
  for i, b in ipairs(buttons) do
    if x >= b[1] and x < b[1] + b[3] and y >= b[2] and y < b[2] + b[4] then return i end
  end
  return 0
end

local function handle(name, a, b, c, d, e, f)
  if name == "quit" then return true end
  if love.handlers[name] then love.handlers[name](a, b, c, d, e, f) end
end

function love.run()
  love.load()
  love.timer.step()
  if idle then
    -- Standing still: a frame, then nothing until the pointer enters or leaves a button
    -- or the window is shown again.
    frame(0)
    return function()
      for name, a, b, c, d, e, f in love.event.wait do
        if handle(name, a, b, c, d, e, f) then return 0 end
        local redraw = name == "visible" or name == "resize"
        if name == "mousemoved" then
          local now = button_at(a, b)
          redraw, hover = now ~= hover, now
        end
        if redraw then frame(love.timer.step()) end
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
