/*
 * Holds one picture as a sprite and draws it centred at (400, 300); until one is set, drawing does
 * nothing.
 */
#include "game/hiddenobject/backgroundlayer.h"

#include "core/render/sprite.h"
#include "core/render/texture.h"

Backgroundlayer::~Backgroundlayer() = default;

void Backgroundlayer::SetBGTexture(str name) { mSprite = TSprite::Create(0, TTexture::Get(name, 0)); }

void Backgroundlayer::Draw() {
    if (mSprite) mSprite->Draw(TDrawSpec(TVec2(400, 300), 1.0f, 1.0f, 0), -1);
}
