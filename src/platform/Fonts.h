#pragma once

#include <QFont>
#include <QStringList>

// Maps the Windows font names the office's print schemes carry (宋体, 黑体, 楷体_GB2312…) onto the Chinese
// fonts installed here: AR PL UMing, AR PL UKai and WenQuanYi Micro Hei first, Noto CJK only where they are
// missing. Noto CJK draws a Kangxi radical and its ideograph with one glyph, so that the text of a PDF set in it
// reads back as the radical (⽼ for 老, ⻝ for 食) and cannot be searched or copied.
void installChineseFontSubstitutions();

// The installed fonts a text on paper or in a PDF falls back to after its own family, in this order: those whose
// text reads back as typed.
QStringList printingFallbackFamilies();

// A font of the family for paper and PDF: the family, what it stands for here, then printingFallbackFamilies(),
// before any font the system would choose for a missing character.
QFont printingFont(const QString &family);
