/*
 * Serialises plain structs into the binary animation layout, so that a test can change one field
 * and get a file that is otherwise well formed. AnmFile::Bytes writes the header, the picture
 * section, the frames with their anchors and an optional script, in that fixed order. TwoFrames
 * gives the usual starting point, and FindMark locates a section in the finished bytes for tests
 * that damage them afterwards.
 */
#pragma once
// Builds ".anm" animation files for the tests.

#include <string>
#include <vector>

#include "support/test_support.h"

struct AnmAnchor {
    int x, y;
    std::string name;
};

struct AnmFrame {
    int regX = 0, regY = 0, x = 0, y = 0, w = 0, h = 0;
    float alpha = 1.0f;  // written from version 2 on
    // The large negative first value marks a frame without a transform.
    float xform[6] = {-10000000.0f, 0, 0, 0, 0, 0};
    std::string name;
    std::vector<AnmAnchor> anchors;
};

struct AnmFile {
    uint32_t version = 2;
    std::string name = "walk", source = "walk.fla";
    int regX = 0, regY = 0, imageW = 0, imageH = 0;
    std::string image = "sheet.png", mask;
    std::vector<AnmFrame> frames;
    bool hasScript = false;
    std::string script;

    // A string is a 32-bit byte count and then the bytes, with no terminator.
    static void String(kxtest::ByteBuilder& b, const std::string& s) {
        b.I32(static_cast<int32_t>(s.size())).Text(s);
    }
    std::vector<uint8_t> Bytes() const {
        kxtest::ByteBuilder b;
        b.Text("ANIM").U32(0).U32(version);
        String(b, name);
        String(b, source);
        b.Text("IMGN").I32(regX).I32(regY).I32(imageW).I32(imageH);
        // Only version 1 has these four values; they are distinct and non-zero, so a reader that
        // fails to skip them goes visibly wrong.
        if (version == 1) b.U32(1).U32(2).U32(3).U32(4);
        String(b, image);
        String(b, mask);
        b.Text("FRMS").I32(static_cast<int32_t>(frames.size()));
        for (const AnmFrame& f : frames) {
            b.I32(f.regX).I32(f.regY).I32(f.x).I32(f.y).I32(f.w).I32(f.h);
            if (version >= 2) b.F32(f.alpha);
            for (float v : f.xform) b.F32(v);
            String(b, f.name);
            b.I32(static_cast<int32_t>(f.anchors.size()));
            for (const AnmAnchor& a : f.anchors) {
                b.I32(a.x).I32(a.y);
                String(b, a.name);
            }
        }
        // A missing section differs from an empty script: the mark itself is left out.
        if (hasScript) {
            b.Text("SCRP");
            String(b, script);
        }
        return b.Data();
    }
};

// The offset of a four-letter section mark.
inline size_t FindMark(const std::vector<uint8_t>& bytes, const char* mark) {
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::string(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i) + 4) == mark) return i;
    return bytes.size();
}

// Two frames of 40 x 20 side by side on an 80 x 20 sheet.
inline AnmFile TwoFrames(uint32_t version) {
    AnmFile f;
    f.version = version;
    f.imageW = 80;
    f.imageH = 20;
    AnmFrame a;
    a.regX = 10;
    a.regY = 5;
    a.w = 40;
    a.h = 20;
    a.alpha = 0.5f;
    a.name = "first";
    a.anchors = {{3, 4, "hand"}};
    // The copy keeps the registration point, size and alpha; only the position, name and anchors
    // differ.
    AnmFrame b = a;
    b.x = 40;
    b.name = "second";
    b.anchors.clear();
    f.frames = {a, b};
    return f;
}
