-- A first script that fails as it starts (for the program checks).
return function()
  error("the first screen is broken")
end
