/*
 * Grows a result panel to full size and renders its table of text lines through a few reusable
 * text blocks. Init fetches the picture and makes the blocks, Update advances the growth while the
 * panel is active, and Draw builds the table afresh on each call. A derived panel supplies both
 * blocks and lines; a line names its block by index, so the two lists have to agree.
 */
#include "game/minigames/resultpanel.h"

#include <algorithm>

#include "core/foundation/debug.h"
#include "core/foundation/xmlnode.h"
#include "core/render/texture.h"
#include "core/text/textgraphic.h"
#include "game/minigames/minigameframe.h"

ResultPanel::~ResultPanel() {
    for (TTextGraphic* block : mBlocks) TTextGraphic::Destroy(block);
}

void ResultPanel::Init() {
    mBackground = TTexture::Get(BackgroundName(), 0);
    if (!mBackground) WriteDbg("result panel: no picture %s", BackgroundName());
    // The blocks are raw pointers that the destructor frees, and lines refer to them by position,
    // so the list is filled once and kept.
    if (!mBlocks.empty()) return;
    for (const BlockSpec& spec : Blocks())
        mBlocks.push_back(TTextGraphic::Create(spec.text, kBoxWidth, 200, spec.flags, kFont, spec.size, spec.colour));
}

TRect ResultPanel::GetRect() const {
    if (!mBackground) return TRect{0, 0, 0, 0};
    const int w = static_cast<int>(mBackground->GetWidth()), h = static_cast<int>(mBackground->GetHeight());
    // The halves are whole numbers: a picture 301 wide gives left 400 - 150 = 250 and right 551.
    const int left = 400 - w / 2, top = static_cast<int>(CentreY()) - h / 2;
    return TRect{left, top, left + w, top + h};
}

void ResultPanel::Deactivate() {
    shownTime = 0;
    active = false;
}

bool ResultPanel::Update(float dtMs) {
    if (!active) return false;
    const float before = shownTime;
    shownTime += dtMs / 1000;
    // Only the step that crosses the limit counts: 0.15 s plus 100 ms gives 0.25 and true, and the
    // next step starts above 0.2. After Deactivate it can happen again.
    return before < kGrowTime && shownTime >= kGrowTime;
}

float ResultPanel::GetScale() const { return std::min(1.0f, shownTime / kGrowTime); }

std::vector<PanelLine> ResultPanel::Lines(int hintCount, bool untimed) const {
    std::vector<PanelLine> lines;
    if (active) AddLines(lines, hintCount, untimed, ShowsText());
    return lines;
}

void ResultPanel::AddShadowed(std::vector<PanelLine>& lines, str text, float sx, float sy, float x, float y,
                              const TColor& colour, unsigned limit, int block) {
    // The shadow goes in first, because Draw follows the list's order and the coloured text must
    // land on top.
    lines.push_back(PanelLine{text, sx, sy, TColor(0, 0, 0, 1), limit, block});
    lines.push_back(PanelLine{text, x, y, colour, limit, block});
}

ResultPanel::BlockSpec ResultPanel::TitleBlock(str text, unsigned size, const TColor& colour) {
    return BlockSpec{text, size, colour, TTextGraphic::kCentre};
}

void ResultPanel::AddTitle(std::vector<PanelLine>& lines, str text, float y, const TColor& colour, unsigned limit,
                           int block) {
    AddShadowed(lines, text, kTitleLeft + 2, y + 2, kTitleLeft, y, colour, limit, block);
}

void ResultPanel::Draw() { Draw(MiniGameHintCount(), MiniGameUntimed()); }

void ResultPanel::Draw(int hintCount, bool untimed) {
    if (!active) return;
    if (mBackground) mBackground->DrawSprite(400, CentreY(), 1.0f, GetScale(), 0, 0);
    for (const PanelLine& line : Lines(hintCount, untimed)) {
        if (line.block < 0 || line.block >= static_cast<int>(mBlocks.size()) || !mBlocks[line.block]) continue;
        TTextGraphic* block = mBlocks[line.block];
        // Text and colour are set right before each drawing, so one block can serve a shadow, its
        // text and further lines.
        block->SetText(line.text);
        block->SetColor(line.colour);
        block->Draw(TVec2(line.x, line.y), line.limit, 1.0f, 0, 1.0f, nullptr);
    }
}

bool ReadStatisticsTexts(const char* section, const char* const* names, str* out, int count, const char* file) {
    TXmlNode doc;
    doc.ParseFile(file);
    TXmlNode* top = doc.GetChild("statistics");
    TXmlNode* node = top ? top->GetChild(section) : nullptr;
    if (!node) {
        WriteDbg("%s: no statistics/%s texts", file, section);
        return false;
    }
    for (int i = 0; i < count; ++i) out[i] = node->GetChildContent(names[i]);
    return true;
}
