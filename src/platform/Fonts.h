#pragma once

// Maps the Windows font names the office's print schemes carry (宋体, 黑体, 楷体_GB2312…) onto the Chinese
// fonts installed here, preferring Noto CJK when it is present.
void installChineseFontSubstitutions();
