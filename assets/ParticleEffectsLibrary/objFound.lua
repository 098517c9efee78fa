-- A found object bursts into golden stars over its whole picture. The scene sets
-- "display = true;" and the picture's extent (pPosition's range) on every find.

SetTexture("star.png")
SetBlendMode(kBlendAdditiveAlpha)

pAge = Allocate(1)
RequireVelocity()
SetNumParticles(240)
pPosition:Init(fRange(Vec2(-20, -20), Vec2(20, 20)))
pVelocity:Init(Vec2(fRange(-50, 50), fRange(-110, -30)))
pScale:Init(fRange(0.35, 0.9))

pAge:Anim(pAge + fAge())
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(fFade(pAge, Color(1, 1, 0.85, 1), 500, Color(1, 0.75, 0.3, 1)), fFade(pAge, 1, 450, 1, 450, 0)))
Anim(fExpire(fLess(900, pAge)))

display = false
local burst = 0
local generator = NewParticleGenerator()

function Update(seconds)
  if display then
    burst = burst + seconds
    CreateParticles(generator(260, seconds * 1000))
    if burst > 0.45 then
      display = false
      burst = 0
    end
  end
end
