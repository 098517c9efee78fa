-- The hint: a ring of pale sparks circling the hinted object. The scene sets the ring's
-- radius (pRadius) and "gActive"; it reads "lifetime", how long a hint shows (ms).

SetTexture("spark.png")
SetBlendMode(kBlendAdditiveAlpha)

lifetime = 2500

pAge = Allocate(1)
pRadius = Allocate(1)
pDirection = Allocate(2)
pDrift = Allocate(1)
SetNumParticles(400)
pRadius:Init(fRange(40, 40))
pDirection:Init(f2dRadius(1))
pDrift:Init(fRange(-4, 4))
pScale:Init(fRange(0.5, 1.0))

-- The ring follows the radius the scene sets after this file has run: the position is
-- worked out on every update from the particle's direction and radius.
pAge:Anim(pAge + fAge())
pDrift:Anim(pDrift + fTimeScale(12))
pPosition:Anim(pDirection * (pRadius + pDrift))
pColor:Anim(fAlpha(fFade(pAge, Color(0.8, 0.95, 1, 1), 700, Color(1, 0.95, 0.6, 1)), fFade(pAge, 0, 150, 1, 550, 0)))
Anim(fExpire(fLess(700, pAge)))

gActive = false
local generator = NewParticleGenerator()

function Update(seconds)
  if gActive then
    CreateParticles(generator(220, seconds * 1000))
  end
end
