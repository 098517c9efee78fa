-- Sparks for the sample program: a fountain of soft dots that shoot up from the emitter,
-- fall back under gravity, turn from yellow to red and fade out within a second and a half.

SetTexture("spark.png")              -- beside this file
SetBlendMode(kBlendAdditiveAlpha)

pAge = Allocate(1)                   -- milliseconds since the spark was made
SetUpGravity(420)                    -- pixels per second per second, downwards; makes pVelocity
SetNumParticles(300)

-- A new spark: near the emitter, thrown upwards and a little sideways, of varied size.
pPosition:Init(f2dRadius(3))
pVelocity:Init(Vec2(fRange(-70, 70), fRange(-380, -260)))
pScale:Init(fRange(0.6, 1.3))

-- Every update: age, move, colour and fade; gone after 1.5 seconds.
pAge:Anim(pAge + fAge())
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(fFade(pAge, Color(1, 1, 0.5, 1), 500, Color(1, 0.3, 0.1, 1)),
                   fFade(pAge, 1, 900, 1, 600, 0)))
Anim(fExpire(fLess(1500, pAge)))

sparksPerSecond = 150
local generator = NewParticleGenerator()

function Update(seconds)
  CreateParticles(generator(sparksPerSecond, seconds * 1000))
end
