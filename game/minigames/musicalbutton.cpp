/*
 * Runs a button's note as a small state machine and draws the button with its glow and two turning
 * ornaments. Play starts the note, Update takes it through a silent rest to idle, and the true it
 * then returns tells the caller to go on. One clock serves both phases and starts from 0 in each.
 * Load comes first, since it fetches the pictures and measures the sound.
 */
#include "game/minigames/musicalbutton.h"

#include <cmath>

#include "core/foundation/debug.h"
#include "core/render/sprite.h"
#include "core/render/texture.h"
#include "core/sound/sound.h"

namespace {

std::shared_ptr<TSprite> MakeSprite(const str& picture) {
    std::shared_ptr<TTexture> texture = TTexture::Get(picture, 0);
    if (!texture) WriteDbg("Simon: no button picture '%s'", picture.c_str());
    return TSprite::Create(0, texture);
}

// The sprite's texture turned by `angle` around (x, y).
void DrawTurned(const std::shared_ptr<TSprite>& sprite, float x, float y, float angle) {
    std::shared_ptr<TTexture> texture = sprite ? sprite->GetTexture() : nullptr;
    if (!texture) return;
    TDrawSpec spec(TVec2(x, y), 1.0f, 1.0f);
    spec.mMatrix.Rotate(angle);
    // The translation row is written again after Rotate, so the picture turns about (x, y)
    // whatever the rotation did to that row.
    spec.mMatrix.m[2][0] = x;
    spec.mMatrix.m[2][1] = y;
    texture->DrawSprite(spec);
}

}  // namespace

MusicalButton::~MusicalButton() {
    if (clockwise) clockwise->RemoveChildren();
    if (anticlockwise) anticlockwise->RemoveChildren();
}

void MusicalButton::Load(str normalName, str activeName, str clockwiseName, str anticlockwiseName, str soundName,
                         float bx, float by, float bx1, float by1) {
    normal = MakeSprite(normalName);
    active = MakeSprite(activeName);
    clockwise = MakeSprite(clockwiseName);
    anticlockwise = MakeSprite(anticlockwiseName);
    sound = soundName.empty() ? nullptr : TSound::Get(soundName, false, 1000);
    SetMaxTransitionTime();
    x = bx;
    y = by;
    x1 = bx1;
    y1 = by1;
    clockwiseAngle = anticlockwiseAngle = 0;
}

void MusicalButton::SetMaxTransitionTime() { noteLength = sound ? sound->GetSoundLength() : 0; }

void MusicalButton::Play() {
    state = kPlaying;
    time = 0;
    if (sound) sound->Play(false);
}

void MusicalButton::Stop() {
    state = kReleasing;
    if (sound) sound->Kill();
    time = 0;
}

bool MusicalButton::Update(int dtMs) {
    if (state == kIdle) return false;
    time += dtMs / 1000.0f;
    if (state == kPlaying) {
        // With a noteLength of 0 the first step already ends the note. Time past the end is not
        // carried into the rest, as Stop sets the clock to 0.
        if (time >= noteLength) Stop();
    } else if (time >= kRelease) {
        state = kIdle;
        return true;
    }
    return false;
}

void MusicalButton::UpdateRotation(int dtMs) {
    clockwiseAngle += dtMs * 0.0009f;
    anticlockwiseAngle -= dtMs * 0.0005f;
}

bool MusicalButton::OnMouseDown(const TPoint& point) {
    return normal && normal->GetTexture() && normal->HitTest(point, TDrawSpec(TVec2(x, y), 1.0f, 1.0f), 1, 1);
}

void MusicalButton::Draw() {
    if (normal && normal->GetTexture()) normal->GetTexture()->DrawSprite(x, y, 1.0f, 1.0f, 0, 0);
    DrawTurned(clockwise, x, y, clockwiseAngle);
    DrawTurned(anticlockwise, x, y, anticlockwiseAngle);
    if (state == kPlaying && active && active->GetTexture() && noteLength > 0) {
        // Rises to 1 at mid-note and falls back to 0: in a 0.8 s note, 0.2 s gives 1 - |0.4 - 0.8|
        // / 0.8 = 0.5. The noteLength test above keeps the division valid.
        const float alpha = 1 - std::fabs(2 * time - noteLength) / noteLength;
        active->GetTexture()->DrawSprite(TDrawSpec(TVec2(x1, y1), alpha));
    }
}
