#include "core/text/textgraphic.h"

bool TTextGraphic::mLegacyLineWrap = false;
