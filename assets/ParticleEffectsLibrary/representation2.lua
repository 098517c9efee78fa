-- A find flies to the score: while "isDis" is set a stream of sparks leaves the click point
-- with the velocity the scene gives (pVelocity, pixels a second: it reaches the score in
-- one second) and fades as it lands.

SetTexture("spark.png")
SetBlendMode(kBlendAdditiveAlpha)

pAge = Allocate(1)
RequireVelocity()
SetNumParticles(160)
pPosition:Init(f2dRadius(fRange(0, 8)))
pVelocity:Init(Vec2(0, -100))
pScale:Init(fRange(0.5, 1.1))

pAge:Anim(pAge + fAge())
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(fFade(pAge, Color(1, 1, 0.8, 1), 1000, Color(1, 0.6, 0.2, 1)), fFade(pAge, 1, 800, 1, 200, 0)))
Anim(fExpire(fLess(1000, pAge)))

isDis = false
globalValue = 0
local generator = NewParticleGenerator()

function Update(seconds)
  if isDis then
    CreateParticles(generator(90, seconds * 1000))
  end
end
