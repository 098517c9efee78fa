-- The penalty for clicking all over the room (relaxed mode, drawn at the score): a puff of
-- red sparks while "isDrawing" is set. Points, not time, are lost.

SetTexture("spark.png")
SetBlendMode(kBlendAdditiveAlpha)



pAge = Allocate(1)
RequireVelocity()
SetNumParticles(200)
pPosition:Init(f2dRadius(fRange(0, 20)))
pVelocity:Init(f2dRadius(fRange(20, 70)))
pScale:Init(fRange(0.6, 1.2))

pAge:Anim(pAge + fAge())
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(Color(0.95, 0.35, 0.7, 1), fFade(pAge, 1, 500, 1, 400, 0)))
Anim(fExpire(fLess(900, pAge)))

isDrawing = false
local generator = NewParticleGenerator()

function Update(seconds)
  if isDrawing then
    CreateParticles(generator(140, seconds * 1000))
  end
end
