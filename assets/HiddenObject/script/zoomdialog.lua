-- The game screens' dialogs that open at the height of a zoom (pause, help, forced help):
-- the zoom's picture is centred on (400, 255), so the dialog lays its own copy of the
-- picture there and its entries over it. Built from the menus' kit.
ReadFile("HiddenObject/script/menukit.lua")

-- The picture (w x h) centred on the zoom's centre, with the style's entries inside.
function ZoomPanel(picture, w, h, style)
  return PanelAt(picture, 400 - Half(w), 255 - Half(h), w, h, style)
end

-- Body text on the parchment.
function ZoomText(text, x, y, w, h)
  return Text { name = "body", x = x, y = y, w = w, h = h, flags = kHAlignCenter,
                font = KitFont(22, kBrown), label = Literal(text) }
end
