-- The end of a room or a puzzle: golden fireworks over the whole playfield, from the
-- moment the screen sets "globalDraw = true;" (drawn at the playfield's middle).

SetTexture("star.png")
SetBlendMode(kBlendAdditiveAlpha)

pAge = Allocate(1)
RequireVelocity()
SetNumParticles(900)
pPosition:Init(Vec2(fRange(-360, 360), fRange(-240, 120)))
pVelocity:Init(f2dRadius(fRange(40, 220)))
pScale:Init(fRange(0.5, 1.3))
SetUpGravity(90)

pAge:Anim(pAge + fAge())
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(fFade(pAge, Color(1, 1, 0.8, 1), 600, Color(1, 0.7, 0.3, 1), 900, Color(0.9, 0.4, 0.6, 1)),
                   fFade(pAge, 1, 1100, 1, 700, 0)))
Anim(fExpire(fLess(1800, pAge)))

globalDraw = false
local generator = NewParticleGenerator()

function Update(seconds)
  if globalDraw then
    CreateParticles(generator(320, seconds * 1000))
  end
end
