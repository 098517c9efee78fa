-- With the timed penalty, a few dark stars rise from the clock while "grow" is set.

SetTexture("star.png")
SetBlendMode(kBlendNormal)

pAge = Allocate(1)
RequireVelocity()
SetNumParticles(60)
pPosition:Init(Vec2(fRange(-40, 40), fRange(-6, 6)))
pVelocity:Init(Vec2(fRange(-15, 15), fRange(-70, -40)))
pScale:Init(fRange(0.5, 0.9))

pAge:Anim(pAge + fAge())
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pScale:Anim(pScale + fTimeScale(0.4))
pColor:Anim(fAlpha(Color(0.55, 0.1, 0.08, 1), fFade(pAge, 1, 600, 1, 500, 0)))
Anim(fExpire(fLess(1100, pAge)))

grow = false
local generator = NewParticleGenerator()

function Update(seconds)
  if grow then
    CreateParticles(generator(24, seconds * 1000))
  end
end
