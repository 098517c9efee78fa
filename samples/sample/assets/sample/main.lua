-- The sample's screen, built on the bottom layer: a status line and two buttons. The
-- dialog opens at once, and again from the "Dialog" button; each answer is shown on the
-- screen.

-- Opens the dialog, waits for its answer and shows it.
local function AskName()
  gAnswerName = ""
  gAnswerVolume = 0
  SampleLog("dialog open")
  local answer = DoModal("sample/dialog.lua") or "none"
  local text = "Answer: " .. answer .. ", name: " .. gAnswerName .. ", volume: " .. gAnswerVolume .. "%"
  SetLabel("status", text)
  SampleLog("dialog answered " .. answer .. " name=" .. gAnswerName .. " volume=" .. gAnswerVolume)
  SampleSnapshot()
end

return function()
  ReadFile("sample/screen.lua")
  AskName()
  while true do
    local message = WaitForMessage()
    if message and message.type == kButtonPress then
      if message.name == "open" then
        AskName()
      elseif message.name == "quit" then
        PostMessage(CreateNamedMessage(kQuitNow, "quit"))
      end
    end
  end
end
