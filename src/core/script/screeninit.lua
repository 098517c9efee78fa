-- The Lua half of the window API, run once in the window script's state when it is made.
--
-- A dialog is written as nested tables: a screen file calls MakeDialog with a table whose
-- positional entries are functions run in order. Each window type registered by the
-- engine has a global function of its name (Button, Text, Bitmap, Window, ...) that takes
-- a style table and returns a function creating that window; a style table's own
-- positional entries create its children or change the current style. The functions
-- that open dialogs wait in the script's coroutine until the dialog closes.

LUA_PATH = "?;../?;../../?"

-- Layout and alignment.
kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8
kCenter = 80000
kMax = 160000

-- Buttons and layers.
kPush = 0
kToggle = 1
kRadio = 2
kAllLayers = -1
kDefault = 128
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter

-- Message kinds.
kGeneric = 0
kCloseWindow = 1
kDefaultAction = 2
kButtonPress = 3
kPressAnyKey = 4
kQuitNow = 5
kModalClosed = 6
kTextEditChanged = 7
kCommandOnly = 8
kSliderValChanged = 9
kSliderMouseUp = 10
kSliderPageUp = 11
kSliderPageDown = 12
kUserMessageBase = 1000

-- Game-state and configuration keys.
kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kBreakNow = "breaknow"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"
kRestartButton = "restartbutton"
kSystemMode = "systemmode"
kMaxLevel = "maxlevel"
kCheatMode = "cheatmode"
kComputerId = "computerid"
kInstallKey = "installkey"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

gReturnValue = nil
idtable = {}
gParent = {}
gCurrentDefaultStyle = {}
gCurID = 100
gBeginGroup = 0
gClosedWindows = {}
gCommandQueue = {}
gMessageQueue = {}
gDialogTable = {}

function Color(r, g, b, a)
  if not a then a = 255 end
  return { r / 255, g / 255, b / 255, a / 255 }
end

function FColor(r, g, b, a)
  if not a then a = 1 end
  return { r, g, b, a }
end

function Push(window)
  table.insert(gParent, 1, window)
end

function Pop()
  table.remove(gParent, 1)
end

-- Creates the window of the table's type inside the current window, then its children.
-- A window that cannot be made takes its children with it.
function DoWindow(window)
  window.beginGroup = gBeginGroup
  gBeginGroup = 0
  if GenericCreate(window) then
    MakeDialog(window)
    PopWindow()
  end
end

function DoDialogCommand(index, command)
  command()
end

function MakeDialog(dialog)
  local style = gCurrentDefaultStyle
  if dialog.name and dialog.name ~= "" then
    SetWindowName(dialog.name)
  end
  table.foreachi(dialog, DoDialogCommand)
  typename = dialog.typename
  SetDefaultStyle(style)
  if typename then
    PostCreate(dialog, typename)
  end
end

function Creating(typename, tab)
end

function SetBeginGroup(ignored)
  gBeginGroup = 1
end

function BeginGroup()
  return function() SetBeginGroup() end
end

-- A style value: the table's own (false counts as absent), then the current default
-- style's and its parents'. A chain of parents that loops ends at the first repeat.
function GetTag(tab, tag, traverse)
  if type(tab) ~= "table" then
    return nil
  end
  if tab[tag] then
    return tab[tag]
  end
  if not traverse then
    return GetTag(gCurrentDefaultStyle, tag, true)
  end
  local seen = { [tab] = true }
  tab = tab.parent
  while type(tab) == "table" and not seen[tab] do
    if tab[tag] then
      return tab[tag]
    end
    seen[tab] = true
    tab = tab.parent
  end
  return nil
end

function SetDefaultStyle(style)
  gCurrentDefaultStyle = style
end

function SetStyle(style)
  return function() SetDefaultStyle(style) end
end

function AppendStyle(style)
  return function()
    style.parent = gCurrentDefaultStyle
    SetDefaultStyle(style)
  end
end

function SetFocus(name)
  RealSetFocus(name)
end

function SetDefault(value)
  return function() end
end

function DistributeX(n)
  divisor = n + 1
  d = {}
  for i = 1, n do
    d[i] = i / divisor * gDialogWidth
  end
  return d
end

function DistributeY(n)
  local t = {}
  for i = 1, n do
    t[i] = i / (n + 1) * gDialogHeight
  end
  return t
end

-- True for the closed notice of the modal window with that id; the notices of other
-- windows are kept in gClosedWindows for whoever waits for them.
local function ClosedNotice(message, id)
  if message.type ~= kModalClosed then
    return false
  end
  if message.name == id then
    return true
  end
  gClosedWindows[message.name] = true
  return false
end

-- The result of the dialog just closed; it is taken.
local function TakeReturnValue()
  local result = gReturnValue
  gReturnValue = nil
  return result
end

-- Waits until the modal window with that id has closed.
function WaitForCloseMessage(id)
  while true do
    local message = WaitForMessage()
    if message then
      gLastMessage = message
      if ClosedNotice(message, id) then
        return
      end
    end
    if gClosedWindows[id] then
      gClosedWindows[id] = nil
      return
    end
  end
end

-- Dialogs and screens wait for their answer in the script's coroutine. Lua text run while
-- no script waits (compiled code calling DoLuaString) has nowhere to wait: refused.
local function CanWait(what, file)
  if coroutine.running() then
    return true
  end
  _ALERT(what .. "(" .. tostring(file) .. ") refused: no screen script is waiting to run it")
  return false
end

-- Opens a dialog from a file and returns its result when it closes.
function DoModal(file)
  if not CanWait("DoModal", file) then
    return nil
  end
  local id = PushModal(file)
  ReadFile(file)
  DoFitToChildren()
  WaitForCloseMessage(id)
  return TakeReturnValue()
end

-- Opens a screen from a file and serves it until it or a layer below it closes.
function DoMainWindow(file)
  if not CanWait("DoMainWindow", file) then
    return
  end
  PushModal(file)
  local depth = GetWindowDepth()
  ReadFile(file)
  DoFitToChildren()
  while true do
    local message = WaitForMessage()
    if message then
      gLastMessage = message
      if GetWindowDepth() < depth then
        return
      end
    end
  end
end

function ModalReturn(value)
  gReturnValue = value
end

-- Shows a splash movie or, without one, a picture for a time.
function DisplaySplash(splashMovie, splashGraphic, time)
  local id = PushModal("DisplaySplash")
  local translate = GetTag({}, "translate") or false
  local allowInput = GetTag({}, "allowInput") or false
  local disableAbort = GetTag({}, "disableAbort") or false
  inMovie = StartMovie(splashMovie, translate, allowInput)
  local endTime = GetTimer() + (time or 0)
  if not inMovie then
    local overlay = GetTag({}, "splashoverlay") or Group({})
    if not splashGraphic then
      -- Nothing to show: the layer goes at once.
      PopModal(id)
      return
    end
    MakeDialog({ Bitmap({ name = "splashimage", image = splashGraphic, overlay }) })
    UpdateWindow()
    Pause(50)
    UpdateWindow()
    Pause(50)
  end
  if inMovie or ImageLoaded("splashimage") then
    while true do
      local message = WaitForMessage(1)
      if not inMovie and GetTimer() > endTime then
        break
      end
      if message then
        if message.type == kCloseWindow then
          break
        end
        if ClosedNotice(message, id) then
          break
        end
        if not disableAbort and message.type == kPressAnyKey then
          break
        end
      end
      if inMovie and not IsMoviePlaying() then
        break
      end
    end
  end
  if inMovie then
    StopMovie()
  end
  PopModal(id)
end

-- Drops every pending message and command.
function FlushMessages()
  while HandleGetMessage(1) do
  end
  gCommandQueue = {}
  gMessageQueue = {}
end

-- Calls fn in a coroutine of its own and returns ok and its result or error, like pcall;
-- each wait inside it is handed on to the calling coroutine.
function CallPassingWaits(fn)
  local thread = coroutine.create(fn)
  local ok, result = coroutine.resume(thread)
  while ok and coroutine.status(thread) == "suspended" do
    ok, result = coroutine.resume(thread, coroutine.yield(result))
  end
  return ok, result
end

-- Runs a command in a coroutine of its own, so that an error in it is reported (with the
-- file and line) and ends the command alone, never the script that waits. A command that
-- waits itself (a dialog it opens) hands each wait on to the script's coroutine.
function RunCommand(command)
  local ok, result = CallPassingWaits(command)
  if not ok then
    _ALERT("in a command: " .. tostring(result))
    return nil
  end
  return result
end

-- The next message: the newest queued one, else one that arrives (after the delay, nil).
-- A command that comes meanwhile runs here.
function WaitForMessage(delay, deferQueue)
  local n = table.getn(gMessageQueue)
  if not deferQueue and n > 0 then
    message = gMessageQueue[n]
    table.remove(gMessageQueue, n)
    return message
  end
  local received, command = HandleGetMessage(delay)
  if command then
    gYieldResult = RunCommand(command)
  elseif table.getn(gCommandQueue) > 0 then
    local queued = gCommandQueue[table.getn(gCommandQueue)]
    table.remove(gCommandQueue)
    gYieldResult = RunCommand(queued)
  end
  return received
end

function Yield()
  return coroutine.yield()
end

function ReadFile(file)
  return dofile("assets/" .. file)
end

function CloseWindow(value)
  PostMessage(CreateCloseMessage())
  if value then
    ModalReturn(value)
  end
end

function CustomCreator(ignored)
end

function GetString(label, s1, s2, s3, s4, s5)
  return _GetString(label, s1 or "", s2 or "", s3 or "", s4 or "", s5 or "")
end

function SetBitmap(name, image, scale)
  if scale == nil then
    scale = 1
  end
  _SetBitmap(name, image, scale)
end

function PopModal(name)
  DoPopModal(name)
end

-- Replaces the current layer's content by the screen of that file. A file that does not
-- load or raises an error is reported with its error, and handed to the game's
-- OnScreenFailed(file, error) when the game has one (it decides where the player goes).
function SwapToModal(file)
  ClearModalChildren()
  local ok, result = CallPassingWaits(function() ReadFile(file) end)
  DoFitToChildren()
  if not ok then
    _ALERT("the screen " .. tostring(file) .. " failed: " .. tostring(result))
    if OnScreenFailed then
      OnScreenFailed(file, tostring(result))
    end
  end
end

-- Opens the dialog file named by entry 1 and returns its result when it closes.
function DisplayDialog(t)
  local script = t[1]
  if script == nil or script == "" then
    DebugOut("DisplayDialog called with empty script; aborting")
    return
  end
  if not CanWait("DisplayDialog", script) then
    return nil
  end
  local id = PushModal(script)
  gDialogTable = t
  ReadFile(script)
  WaitForCloseMessage(id)
  return TakeReturnValue()
end

function SelectLayer(layer)
  return function() DoSelectLayer(layer) end
end

function Group(t)
  return function() MakeDialog(t) end
end

function FitToChildren()
  return function() DoFitToChildren() end
end

-- Waits for a time; with waitForKey a key press ends the wait early. Messages that come
-- meanwhile are kept for later.
function Pause(time, waitForKey)
  if waitForKey == nil then
    waitForKey = false
  end
  local endTime = GetTimer() + time
  while GetTimer() < endTime do
    local message = WaitForMessage(endTime - GetTimer(), true)
    if message then
      if waitForKey and message.type == kPressAnyKey then
        return
      end
      table.insert(gMessageQueue, message)
    end
  end
end

function SetState(key, value)
  if value == true then
    value = 1
  elseif value == false then
    value = 0
  end
  _SetState(tostring(key), tostring(value))
end

function RegisterHotkey(key, buttonName)
  if key and buttonName then
    _RegisterHotkey(key, buttonName)
  end
end
