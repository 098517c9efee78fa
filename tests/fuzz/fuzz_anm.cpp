// An animation file of any bytes: the ".anm" form, or the XML form when it starts with
// "<". Every frame is then drawn (on a display handler that draws nothing), mirrored and
// in part.

#include <cstdint>
#include <memory>

#include "core/foundation/debug.h"
#include "core/platform/file.h"
#include "core/render/animatedtexture.h"
#include "core/render/renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDbgSink([](const char*) {});
    const bool xml = size > 0 && data[0] == '<';
    const char* name = xml ? "fuzz.xml" : "fuzz.anm";
    TFile::AddMemoryFile(name, size ? data : reinterpret_cast<const uint8_t*>(""), size);
    std::shared_ptr<TAnimatedTexture> anim(new TAnimatedTexture(name));
    if (!(xml ? anim->ParseFromXML(name) : anim->ParseFromANM(name))) return 0;
    TAnimatedTextureData* a = anim->GetAnimation();
    TRenderer* r = TRenderer::GetInstance();
    if (!r->BeginDraw(false)) return 0;
    r->Begin2d();
    for (int i = -1; i <= a->FrameCount(); ++i) {
        a->mCurrentFrame = i;
        anim->GetFrameRect(i);
        anim->DrawSprite(10, 10, 0.5f, 2.0f, 0.3f, 3);
        TDrawSpec part(TVec2(0, 0), 1.0f, 1.0f, TDrawSpec::kUseSourceRect);
        part.mSourceRect = TRect(-5, 2, 1 << 30, 7);
        anim->DrawSprite(part);
    }
    r->End2d();
    r->EndDraw(false);
    return 0;
}
