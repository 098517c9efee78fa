-- The quick-find bonus (drawn at the score) and Simon's finished round (drawn over the
-- bells): a shower of stars. "draw = true;" starts one shower; "isDis = true;" with a
-- velocity starts one too (Simon), and either ends by itself.

SetTexture("star.png")
SetBlendMode(kBlendAdditiveAlpha)

pAge = Allocate(1)
RequireVelocity()
SetNumParticles(300)
pPosition:Init(f2dRadius(fRange(0, 14)))
pVelocity:Init(Vec2(fRange(-160, 160), fRange(-260, -80)))
pScale:Init(fRange(0.4, 1.0))
SetUpGravity(320)

pAge:Anim(pAge + fAge())
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(fFade(pAge, Color(1, 1, 0.7, 1), 700, Color(1, 0.5, 0.2, 1)), fFade(pAge, 1, 900, 1, 500, 0)))
Anim(fExpire(fLess(1400, pAge)))

draw = false
isDis = false
local running = 0
local generator = NewParticleGenerator()

function Update(seconds)
  if draw or isDis then
    running = running + seconds
    CreateParticles(generator(240, seconds * 1000))
    if running > 0.6 then
      draw = false
      isDis = false
      running = 0
    end
  end
end
