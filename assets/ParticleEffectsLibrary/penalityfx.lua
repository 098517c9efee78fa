-- The penalty for clicking all over the room (timed mode, drawn at the clock): a puff of
-- red sparks while "isDrawing" is set. The scene reads "gExpireTime", how long it shows (ms).

SetTexture("spark.png")
SetBlendMode(kBlendAdditiveAlpha)

gExpireTime = 1500

pAge = Allocate(1)
RequireVelocity()
SetNumParticles(200)
pPosition:Init(f2dRadius(fRange(0, 20)))
pVelocity:Init(f2dRadius(fRange(20, 70)))
pScale:Init(fRange(0.6, 1.2))

pAge:Anim(pAge + fAge())
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(Color(1, 0.25, 0.15, 1), fFade(pAge, 1, 500, 1, 400, 0)))
Anim(fExpire(fLess(900, pAge)))

isDrawing = false
local generator = NewParticleGenerator()

function Update(seconds)
  if isDrawing then
    CreateParticles(generator(140, seconds * 1000))
  end
end
