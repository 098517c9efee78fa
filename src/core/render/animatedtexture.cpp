/*
 * Builds a frame sheet texture from a binary or XML description and draws whichever of its frames
 * is current. A request goes first to the asset registry under a combined key; on a miss a new
 * object is registered, its description parsed into the shared animation data, and its picture
 * loaded. Parsing has to come before loading, because it supplies the folder, picture and mask
 * names. Both parsers fill the same fields, so drawing does not depend on the source format. The
 * current frame index is read here but not advanced.
 */
#include "core/render/animatedtexture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/foundation/byteorder.h"
#include "core/foundation/debug.h"
#include "core/foundation/task.h"
#include "core/foundation/xmlnode.h"
#include "core/platform/assetmanager.h"
#include "core/platform/file.h"
#include "core/platform/kxfile.h"
#include "core/platform/platform.h"

namespace {

// Little-endian reads of an ".anm" file. Values past the end read as 0 and strings as
// empty; lengths are never trusted beyond the bytes the file still holds.
class TAnmReader {
public:
    explicit TAnmReader(TFile* file) : mFile(file), mSize(file->Size()) {}
    long Left() const { return std::max(0L, mSize - mFile->Tell()); }
    uint32_t U32() {
        uint8_t b[4] = {};
        // The buffer starts zeroed, so bytes a short read does not deliver count as 0.
        kx_read(mFile, b, 4);
        return LoadLE32(b);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t bits = U32();
        float f;
        // Copying the bits keeps the float's exact pattern without breaking the aliasing rules.
        memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A signed length and that many bytes; a length of 0 or less is empty.
    str String() {
        int32_t n = I32();
        if (n <= 0) return str();
        // The length is capped before allocating: a stated 1000 with 12 bytes left makes a 12-byte
        // buffer.
        std::string bytes(static_cast<size_t>(std::min<long>(n, Left())), '\0');
        if (!bytes.empty()) kx_read(mFile, bytes.data(), bytes.size());
        // Conversion through c_str() ends the text at its first zero byte, though the full length
        // has been consumed from the file.
        return str(bytes.c_str());
    }
    // Consumes four bytes whether or not they match, so a failed test cannot be followed by
    // another try at the same place.
    bool Magic(const char* magic) {
        char b[4] = {};
        kx_read(mFile, b, 4);
        return memcmp(b, magic, 4) == 0;
    }

private:
    TFile* mFile;
    long mSize;
};

// Text without a leading number, including an empty attribute, gives 0.
int AttrInt(TXmlNode* node, const char* name) { return atoi(node->GetAttribute(name).c_str()); }

// a + b held to the int range: frame values come from files.
int SumClamped(int a, int b) {
    // The sum is formed in 64 bits, where two ints cannot overflow: 2147483647 + 10 comes back as
    // 2147483647.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

// This body runs before mTask is destroyed, so the platform is handed a pointer to a task that
// still exists. The platform may already be gone, hence the null test.
TAnimatedTextureData::~TAnimatedTextureData() {
    if (mTask)
        if (TPlatform* platform = TPlatform::GetInstance()) platform->OrphanTask(mTask.get());
}

TAnimatedTexture::TAnimatedTexture(str file) : mAnim(std::make_unique<TAnimatedTextureData>()) { mAnim->mFile = file; }

TAnimatedTexture::~TAnimatedTexture() = default;

// The picture and mask are part of the key, so one animation file with two different pictures
// gives two textures. With both empty, "walk" becomes "walk::".
str TAnimatedTexture::GetHandle(str file, str image, str mask) { return file + ":" + image + ":" + mask; }

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalGet(str key) {
    std::shared_ptr<TAsset> asset = TAssetManager::GetInstance()->GetAsset(key);
    return asset ? asset->GetCast<TAnimatedTexture>() : nullptr;
}

// The texture is registered while it knows just its file name; Get does the parsing and loading
// afterwards.
std::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalNew(str file, str image, str mask) {
    std::shared_ptr<TAnimatedTexture> texture(new TAnimatedTexture(file));
    Register(GetHandle(file, image, mask), texture);
    return texture;
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(str file, str image, str mask) {
    if (std::shared_ptr<TAnimatedTexture> found = InternalGet(GetHandle(file, image, mask))) return found;
    std::shared_ptr<TAnimatedTexture> texture = InternalNew(file, image, mask);
    // The order matters: LoadTextures uses the folder and names that ParseAnimation sets, and is
    // not reached when parsing fails.
    if (!texture->ParseAnimation(image, mask) || !texture->LoadTextures()) return nullptr;
    return texture;
}

// --- Parsing ------------------------------------------------------------------------------

bool TAnimatedTexture::ParseAnimation(str image, str mask) {
    TAnimatedTextureData& a = *mAnim;
    str path = a.mFile;
    // The name as given wins, then ".xml", then ".anm": "walk" is tried as "walk", "walk.xml" and
    // "walk.anm".
    if (!TFile::Exists(path)) {
        path = a.mFile + ".xml";
        if (!TFile::Exists(path)) path = a.mFile + ".anm";
        if (!TFile::Exists(path)) {
            WriteDbg("Animation %s not found (nor with .xml or .anm)", a.mFile.c_str());
            return false;
        }
    }
    bool parsed = false;
    // The format is chosen by finding the extension anywhere in the path, in either case, with XML
    // tested first. A path holding neither is refused even though the file exists.
    if (path.find(str(".xml"), str::kFindIgnoreCase) >= 0) parsed = ParseFromXML(path);
    else if (path.find(str(".anm"), str::kFindIgnoreCase) >= 0) parsed = ParseFromANM(path);
    if (!parsed) return false;

    // Characters are dropped from the end until a separator is reached, which is kept so that
    // names can be appended directly: "anim/walk.xml" gives "anim/", and "walk.xml" gives an empty
    // folder.
    a.mFolder = a.mFile;
    while (!a.mFolder.empty()) {
        int last = a.mFolder[a.mFolder.length() - 1];
        if (last == '/' || last == '\\') break;
        a.mFolder.erase(a.mFolder.length() - 1);
    }
    // The overrides come after parsing because both parsers assign these fields. An empty argument
    // keeps the file's own value, so it cannot be used to remove a mask.
    if (!image.empty()) a.mImage = image;
    if (!mask.empty()) a.mMask = mask;
    return true;
}

// Reads the sections in their fixed order; since nothing is seekable by name, each field must be
// consumed even when unused. A wrong mark leaves the single-pass loop with a fault text, so that
// the file is closed on that path too. Fields read before the fault stay set.
bool TAnimatedTexture::ParseFromANM(str path) {
    TFile* file = kx_open(path.c_str(), 0);
    if (!file) return false;
    TAnimatedTextureData& a = *mAnim;
    TAnmReader in(file);
    const char* fault = nullptr;
    do {
        if (!in.Magic("ANIM")) {
            fault = "no ANIM mark";
            break;
        }
        in.U32();
        const uint32_t version = in.U32();
        a.mName = in.String();
        a.mSource = in.String();
        if (!in.Magic("IMGN")) {
            fault = "no IMGN mark";
            break;
        }
        a.mRegX = in.I32();
        a.mRegY = in.I32();
        a.mImageWidth = in.I32();
        a.mImageHeight = in.I32();
        // Version 1 holds four more values here; they are read past so that the picture name
        // starts at the right byte.
        if (version == 1)
            for (int i = 0; i < 4; ++i) in.U32();
        a.mImage = in.String();
        a.mMask = in.String();
        if (!in.Magic("FRMS")) {
            fault = "no FRMS mark";
            break;
        }
        const int32_t count = in.I32();
        a.mFrames.clear();
        // The maxima restart from 0 for a new set of frames; a count of 0 or less leaves them as
        // they were.
        if (count >= 1) a.mMaxFrameWidth = a.mMaxFrameHeight = 0;
        for (int32_t i = 0; i < count; ++i) {
            // A count beyond the file is damage: keep the frames there are.
            if (in.Left() == 0) {
                WriteDbg("Animation %s: the file ends after %d of %d frames", a.mFile.c_str(), i, count);
                break;
            }
            TAnimFrame& f = a.mFrames.emplace_back();
            f.mRegX = in.I32();
            f.mRegY = in.I32();
            f.mX = in.I32();
            f.mY = in.I32();
            f.mW = in.I32();
            f.mH = in.I32();
            // Older versions store no opacity, and the frame keeps its default of 1. Reading one
            // there would shift the fields after it.
            if (version >= 2) f.mAlpha = in.F32();
            for (float& v : f.mXform) v = in.F32();
            f.mName = in.String();
            const int32_t anchors = in.I32();
            // The second condition stops a damaged anchor count from adding anchors once the file
            // is used up.
            for (int32_t k = 0; k < anchors && in.Left() > 0; ++k) {
                TAnimAnchor& anchor = f.mAnchors.emplace_back();
                anchor.mX = in.I32();
                anchor.mY = in.I32();
                anchor.mName = in.String();
            }
            a.mMaxFrameWidth = std::max(a.mMaxFrameWidth, f.mW);
            a.mMaxFrameHeight = std::max(a.mMaxFrameHeight, f.mH);
        }
        // The script section is optional. The default is built from the frame count, so this must
        // follow the frame loop.
        if (in.Magic("SCRP")) a.mScript = in.String();
        else SetDefaultScript();
    } while (false);
    kx_close(file);
    if (fault) WriteDbg("Animation %s: %s is damaged (%s)", a.mFile.c_str(), path.c_str(), fault);
    return fault == nullptr;
}

// A missing sequence node ends the parse at once, while other missing parts just clear the result
// and let it go on, so one run can log several problems. The data may therefore be partly filled
// when this returns false.
bool TAnimatedTexture::ParseFromXML(str path) {
    TAnimatedTextureData& a = *mAnim;
    const char* file = a.mFile.c_str();
    TXmlNode doc;
    doc.ParseFile(path.c_str());
    TXmlNode* sequence = doc.GetChild("sequence");
    if (!sequence) {
        WriteDbg("Animation %s does not contain a sequence node", file);
        return false;
    }
    bool result = true;
    a.mName = sequence->GetAttribute("name");
    a.mSource = sequence->GetAttribute("source");
    if (TXmlNode* img = sequence->GetChild("img")) {
        // The presence of regx decides for both coordinates; a regy on its own is ignored.
        if (!img->GetAttribute("regx").empty()) {
            a.mRegX = AttrInt(img, "regx");
            a.mRegY = AttrInt(img, "regy");
        }
        a.mImageWidth = AttrInt(img, "w");
        a.mImageHeight = AttrInt(img, "h");
        a.mImage = img->GetAttribute("name");
        a.mMask = img->GetAttribute("mask");
    } else {
        WriteDbg("Animation %s does not contain an img node", file);
        result = false;
    }

    TXmlNode* list = sequence->GetChild("framelist");
    std::vector<TXmlNode*> frames;
    if (list) {
        str name;
        TXmlNode* child = nullptr;
        list->ResetChildren();
        while (list->GetNextChild(&name, &child))
            if (name == "frame") frames.push_back(child);
    }
    if (!list) {
        WriteDbg("Animation %s does not contain a framelist node", file);
        result = false;
    } else if (frames.empty()) {
        WriteDbg("Animation %s does not contain any frames!", file);
        result = false;
    } else {
        // The vector gets its full size before the loop, so the reference to the current frame and
        // the reads of the previous one stay valid throughout.
        a.mFrames.assign(frames.size(), TAnimFrame());
        a.mMaxFrameWidth = a.mMaxFrameHeight = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            TXmlNode* node = frames[i];
            TAnimFrame& f = a.mFrames[i];
            f.mX = AttrInt(node, "x");
            f.mY = AttrInt(node, "y");
            f.mW = AttrInt(node, "w");
            f.mH = AttrInt(node, "h");
            f.mName = node->GetAttribute("name");
            str alpha = node->GetAttribute("alpha");
            // Unlike the registration point and transform, a missing opacity is not inherited: it
            // means 1.
            f.mAlpha = alpha.empty() ? 1.0f : static_cast<float>(atof(alpha.c_str()));
            // Registration point and transform default to the previous frame's.
            if (!node->GetAttribute("regx").empty()) {
                f.mRegX = AttrInt(node, "regx");
                f.mRegY = AttrInt(node, "regy");
            } else if (i > 0) {
                f.mRegX = a.mFrames[i - 1].mRegX;
                f.mRegY = a.mFrames[i - 1].mRegY;
            }
            str xform = node->GetAttribute("xform");
            if (!xform.empty()) {
                const char* p = xform.c_str();
                // The six numbers are expected with one space between them. If the text runs out
                // early, the remaining values keep their default of 0.
                for (int k = 0; k < 6 && p; ++k) {
                    f.mXform[k] = static_cast<float>(atof(p));
                    p = strchr(p, ' ');
                    if (p) ++p;
                }
            } else if (i > 0) {
                // The no-transform marker is copied too, so a frame following an untransformed one
                // is untransformed as well.
                std::copy(std::begin(a.mFrames[i - 1].mXform), std::end(a.mFrames[i - 1].mXform), f.mXform);
            }
            a.mMaxFrameWidth = std::max(a.mMaxFrameWidth, f.mW);
            a.mMaxFrameHeight = std::max(a.mMaxFrameHeight, f.mH);
            str childName;
            TXmlNode* child = nullptr;
            node->ResetChildren();
            while (node->GetNextChild(&childName, &child)) {
                if (childName != "anchor") continue;
                TAnimAnchor& anchor = f.mAnchors.emplace_back();
                anchor.mName = child->GetAttribute("name");
                anchor.mX = AttrInt(child, "x");
                anchor.mY = AttrInt(child, "y");
            }
        }
    }

    if (TXmlNode* script = sequence->GetChild("script")) {
        // The attribute takes precedence; the node's text is used when the attribute is empty.
        a.mScript = script->GetAttribute("luascript");
        if (a.mScript.empty()) a.mScript = script->GetContent();
    } else {
        SetDefaultScript();
    }
    return result;
}

// Writes a script that sets a delay of 60 and lists the frames in order, numbered from 1 although
// mCurrentFrame counts from 0. Three frames give "frames{1,2,3};", and no frames leave that line
// out. Call it once mFrames is filled.
void TAnimatedTexture::SetDefaultScript() {
    str script = "function DoAnim()\n    delay(60);\n";
    const int count = mAnim->FrameCount();
    if (count >= 1) {
        script += "    frames{";
        for (int i = 1; i <= count; ++i) script += str::getFormatted(i == 1 ? "%d" : ",%d", i);
        script += "};\n";
    }
    mAnim->mScript = script + "end\n";
}

bool TAnimatedTexture::LoadTextures() {
    if (!mData) return false;
    TAnimatedTextureData& a = *mAnim;
    mData->SetFlag(TTextureData::kAlpha, true);
    mData->SetFlag(TTextureData::kAlphaFromFile, false);
    bool loaded;
    if (a.mMask.empty()) {
        // The picture is looked for beside the animation file first, then under its bare name:
        // "anim/walk.png", then "walk.png".
        loaded = mData->LoadFile((a.mFolder + a.mImage).c_str(), nullptr) || mData->LoadFile(a.mImage.c_str(), nullptr);
    } else {
        // Picture and mask are tried as a pair, so both come from the animation's folder or both
        // from their bare names.
        loaded = mData->LoadFile((a.mFolder + a.mImage).c_str(), (a.mFolder + a.mMask).c_str()) ||
                 mData->LoadFile(a.mImage.c_str(), a.mMask.c_str());
    }
    if (!loaded) WriteDbg("Animation %s: cannot load its picture %s", a.mFile.c_str(), a.mImage.c_str());
    return loaded;
}

// --- Frames and drawing -------------------------------------------------------------------

const TAnimFrame* TAnimatedTexture::CurrentFrame() const {
    const int i = mAnim->mCurrentFrame;
    // The pointer leads into mFrames and is valid until that vector changes.
    return i >= 0 && i < mAnim->FrameCount() ? &mAnim->mFrames[static_cast<size_t>(i)] : nullptr;
}

unsigned TAnimatedTexture::GetWidth() const {
    const TAnimFrame* f = CurrentFrame();
    // A negative width from a file becomes 0 here; converted directly, -1 would turn into a huge
    // unsigned size.
    return f ? static_cast<unsigned>(std::max(f->mW, 0)) : 0;
}

unsigned TAnimatedTexture::GetHeight() const {
    const TAnimFrame* f = CurrentFrame();
    return f ? static_cast<unsigned>(std::max(f->mH, 0)) : 0;
}

TRect TAnimatedTexture::GetFrameRect(int i) const {
    if (i < 0 || i >= mAnim->FrameCount()) return TRect(0, 0, 0, 0);
    const TAnimFrame& f = mAnim->mFrames[static_cast<size_t>(i)];
    // Right and bottom are one past the last pixel: a 32x48 frame at (64, 0) gives (64, 0, 96,
    // 48).
    return TRect(f.mX, f.mY, SumClamped(f.mX, f.mW), SumClamped(f.mY, f.mH));
}

// Turns a request for the frame into one for the whole picture, working on a copy of the caller's
// spec, and passes it to the base class. A pivot the caller has set is kept as given, without
// mirroring.
void TAnimatedTexture::DrawSprite(const TDrawSpec& spec) {
    const TAnimFrame* f = CurrentFrame();
    if (!f) return;
    TDrawSpec s = spec;
    if (!(s.mFlags & TDrawSpec::kUseCenter)) {
        // The registration point is the pivot, mirrored inside the frame with the image.
        s.mFlags |= TDrawSpec::kUseCenter;
        s.mCenter = TVec2(static_cast<float>(f->mRegX), static_cast<float>(f->mRegY));
        // In a frame 32 wide, a pivot at x = 10 moves to 22 when mirrored.
        if (s.mFlags & TDrawSpec::kMirrorHorizontal) s.mCenter.x = static_cast<float>(GetWidth()) - f->mRegX;
        if (s.mFlags & TDrawSpec::kMirrorVertical) s.mCenter.y = static_cast<float>(GetHeight()) - f->mRegY;
    }
    if (f->HasTransform()) {
        const float* x = f->mXform;
        // Corners are row vectors, so the left factor acts first: the frame's own transform, then
        // the caller's placement.
        s.mMatrix = TMat3(x[0], x[1], 0, x[2], x[3], 0, x[4], x[5], 1) * s.mMatrix;
    }
    if (f->mW == 0) return;
    const TRect frame = GetFrameRect(mAnim->mCurrentFrame);
    if (s.mFlags & TDrawSpec::kUseSourceRect) {
        // The caller's rectangle is relative to the frame. It is shifted to the frame's place and
        // cut to its edges, so neighbouring frames do not show: for the frame (64, 0, 96, 48), a
        // request of (8, 0, 40, 16) moves to (72, 0, 104, 16) and is cut to (72, 0, 96, 16).
        TRect moved(SumClamped(s.mSourceRect.left, f->mX), SumClamped(s.mSourceRect.top, f->mY),
                    SumClamped(s.mSourceRect.right, f->mX), SumClamped(s.mSourceRect.bottom, f->mY));
        s.mSourceRect.Intersect(moved, frame);
    } else {
        s.mFlags |= TDrawSpec::kUseSourceRect;
        s.mSourceRect = frame;
    }
    // The opacities multiply: 0.5 from the caller and 0.5 from the frame draw at 0.25.
    s.mAlpha *= f->mAlpha;
    TTexture::DrawSprite(s);
}
