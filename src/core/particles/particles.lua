R"luastring"--(
-- The first line and the last line let this file be included in C++ as a raw string.
--
-- The particle system's own script, run in every effect's Lua state before the renderer's
-- member declarations and the effect file. Lua operators on members and expressions build
-- expression tables; a member's Init and Anim compile a statement into the effect's init
-- or anim program. Effect files may replace any global defined here.

kBlendNormal = 0
kBlendOpaque = 1
kBlendAdditiveAlpha = 2
kBlendSubtractive = 3
kBlendMultiplicative = 4
kBlendMode = "blendmode"

-- An expression: a function name and its operands.
function CreateValue(name, args)
    t = { cmd = name, params = args }
    setmetatable(t, ValueMT)
    return t
end

ValueMT = {}

-- Binary operators build an expression of their two operands. Comparisons made with < and
-- <= become Lua booleans, so statements compare with fLess, fLessEqual, fGreater and
-- fGreaterEqual instead.
local function operators(mt)
    mt.__lt = function(...) return CreateValue("lt", arg) end
    mt.__le = function(...) return CreateValue("le", arg) end
    mt.__add = function(...) return CreateValue("add", arg) end
    mt.__sub = function(...) return CreateValue("sub", arg) end
    mt.__div = function(...) return CreateValue("div", arg) end
    mt.__mul = function(...) return CreateValue("mul", arg) end
    -- Unary minus has one operand (Lua passes a second, meaningless argument).
    mt.__unm = function(x) return CreateValue("unm", { x }) end
end

operators(ValueMT)
operators(ParticleMemberMT)

-- member[i]: the i-th float of the member (1-based); other keys find the methods below.
ParticleMemberMT.__index = function(pm, key)
    if type(key) == "number" then
        base, size = GetParticleMemberParts(pm)
        return CreateValue("index", { base, key })
    end
    return ParticleMemberMT[key]
end

-- member:Init(p) sets the member to p once, when a particle is created.
ParticleMemberMT.Init = function(pm, p)
    base, size = GetParticleMemberParts(pm)
    CompileStatement({ CreateValue("assign", { p, base, size }) }, AccumulateInitStream)
end

-- member:Anim(p) sets the member to p on every update.
ParticleMemberMT.Anim = function(pm, p)
    base, size = GetParticleMemberParts(pm)
    CompileStatement({ CreateValue("assign", { p, base, size }) }, AccumulateAnimStream)
end

function fGreater(a, b) return fLess(b, a) end
function fGreaterEqual(a, b) return fLessEqual(b, a) end

-- A statement given to the global Init joins the update program, as Anim's does: effect
-- files written for this engine rely on it (per-particle set-up goes through member:Init).
function Init(statement)
    CompileStatement({ statement }, AccumulateAnimStream)
end

-- A statement run for every live particle on every update.
function Anim(statement)
    CompileStatement({ statement }, AccumulateAnimStream)
end

-- Compiles one statement and hands it to a program; a statement that fails part-way is
-- dropped whole (the error goes on to the caller), so no half of it joins the next one.
function CompileStatement(list, accumulate)
    local ok, message = pcall(CompileParameters, list)
    if not ok then
        DiscardStatement()
        error(message, 0)
    end
    accumulate()
end

-- Compiles every operand of a list in order; returns their result sizes.
function CompileParameters(list)
    local sizes = {}
    local n = list.n or table.getn(list)
    for i = 1, n do
        sizes[i] = CompileParam(list[i])
    end
    return sizes
end

function Spawn(num)
    CreateParticles(num)
    Create()
end

function Value(x) return setmetatable({ x }, ValueMT) end
function Vec2(x, y) return setmetatable({ x, y }, ValueMT) end
function Vec3(x, y, z) return setmetatable({ x, y, z }, ValueMT) end
function Color(r, g, b, a) return setmetatable({ r, g, b, a }, ValueMT) end

function SetBlendMode(mode) SetRendererOption1(kBlendMode, mode) end

local function finite(x)
    return type(x) == "number" and x == x and x ~= math.huge and x ~= -math.huge
end

-- A function of (particles per second, milliseconds) that answers how many particles to
-- create now, carrying the fractions over from call to call. A rate of 0 or less creates
-- nothing (and owes nothing); values that are not finite numbers are ignored.
function NewParticleGenerator()
    local accumulated = 0
    ParticlesPerSecond = function(pps, ms)
        if not finite(pps) or not finite(ms) then return 0 end
        if pps <= 0 then
            accumulated = 0
            return 0
        end
        accumulated = accumulated + ms
        local n = math.floor(accumulated / 1000 * pps)
        accumulated = accumulated - math.floor(n * 1000 / pps)
        return n
    end
    return ParticlesPerSecond
end

-- A function of elapsed seconds that answers true once more than `seconds` have passed.
function NewTimeout(seconds)
    local remaining = seconds
    return function(elapsed)
        if remaining < 0 then return true end
        remaining = remaining - elapsed
        return false
    end
end

function SetTexture(texture) _SetTexture(texture) end

function RequireVelocity()
    if not pVelocity then pVelocity = Allocate(2) end
end

-- Velocity grows by accel per second along y.
function SetUpGravity(accel)
    RequireVelocity()
    pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, accel)))
end

function Update(seconds) end

function GUI_Slider(default) return default end
function GUI_Texture(default) return default end
function GUI_Select(default) return default end
--)luastring"--"
