/*
 * Handles one memory card's clicks, clock and drawing. A change of state restarts the clock, and
 * Draw derives the turning or fading picture from the state and that clock alone, so no separate
 * animation state is kept.
 */
#include "game/minigames/card.h"

#include <algorithm>

#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/vertexset.h"
#include "game/minigames/concentrationboard.h"

void Card::Init(str backImage, int cardId, int cardCell) {
    back = backImage.empty() ? nullptr : TTexture::Get(backImage, 0);
    id = cardId;
    cell = cardCell;
    state = kClosed;
    // Past the half second of the turn, so a newly dealt card shows its back at rest.
    time = 1.0f;
}

bool Card::Update(float seconds) {
    time += seconds;
    return state == kOpen && time >= 1.0f;
}

// The ids alone are compared. A mismatch clears firstId here, but a match leaves it set for the
// caller to deal with.
int Card::OnMouseDown(int& firstId) {
    if (state == kVanished) return kNothing;
    OpenCard();
    if (firstId == -1) {
        firstId = id;
        return kFirst;
    }
    if (firstId == id) return kMatch;
    firstId = -1;
    return kNoMatch;
}

void Card::Draw(const std::shared_ptr<TTexture>* faces, int columns) const {
    if (!back) return;
    const float w = static_cast<float>(back->GetWidth()), h = static_cast<float>(back->GetHeight());
    // x and y are the card's centre; with 5 columns, cell 7 is column 2 of row 1.
    const float x = ConcentrationBoard::kLeft + (cell % columns) * w;
    const float y = ConcentrationBoard::kTop + (cell / columns) * h;
    // The smallest power of two that holds the longer side gives the texture coordinates: a 90 by
    // 120 back gives p = 128, u = 0.70 and v = 0.94.
    unsigned p = 2;
    while (std::max(w, h) > p) p *= 2;
    const float u = w / p, v = h / p;
    const std::shared_ptr<TTexture>& face = faces[id];
    switch (state) {
    case kClosed:
        if (time >= 0.5f) {
            back->DrawSprite(x, y, 1.0f, 1.0f, 0, 0);
        } else {
            if (face) face->DrawSprite(x, y, 1.0f, 1.0f, 0, 0);
            // Closing runs the fold backwards: f is 1 at time 0, 0.5 at 0.25 s and 0 at half a
            // second.
            DrawEffect(1 - 2 * time, x, y, u, v);
        }
        break;
    case kOpen:
        if (face) face->DrawSprite(x, y, 1.0f, 1.0f, 0, 0);
        if (time < 0.5f) DrawEffect(2 * time, x, y, u, v);
        break;
    default:
        // The factor falls from 1 to 0 in half a second; max keeps it from going negative
        // afterwards.
        if (face) face->DrawSprite(TDrawSpec(TVec2(x, y), std::max(0.0f, 2 * (0.5f - time))));
        break;
    }
}

void Card::DrawEffect(float f, float x, float y, float u, float v) const {
    const float w = static_cast<float>(back->GetWidth()), h = static_cast<float>(back->GetHeight());
    const float left = x - w / 2, top = y - h / 2, bottom = top + h;
    // The right edge shrinks as it nears the left: for w = 100 and f = 0.5 it stands 50 from the
    // left and is 10 shorter at top and bottom.
    const float s = std::min(w / 5, f * w / 5);
    const float right = left + (1 - f) * w;
    TTransformedLitVert corners[4];
    const float xs[4] = {left, right, right, left}, ys[4] = {top, top + s, bottom - s, bottom};
    const float us[4] = {0, u, u, 0}, vs[4] = {0, 0, v, v};
    for (int i = 0; i < 4; ++i) {
        corners[i].pos = TVec3(xs[i], ys[i], 0.1f);
        corners[i].rhw = 0.5f;
        corners[i].diffuse = TColor32(255, 255, 255, 255);
        corners[i].uv = TVec2(us[i], vs[i]);
    }
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->SetTexture(back);
    TVertexSet set(corners, 4);
    renderer->DrawVertices(TRenderer::kDrawTriangleFan, set);
}
