// Every byte count and every saving the user reads goes through here.
#pragma once

#include <QString>
#include <QtGlobal>

// The file manager's style of size, in the interface language's locale.
QString fileSizeString(qint64 bytes);

// A size before and after, "4,2 MB → 1,8 MB", with `blanks` spaces on each side of the arrow:
// one in the report, two in the list's rows.
QString sizeChangeText(qint64 before, qint64 after, int blanks = 1);

// A percentage as people read it: a whole number, halves away from zero; a value no text can
// show (not finite, or beyond a trillion) at its bound.
long long wholePercent(double percent);

// "−57%": a saved share as the list's badges and the comparison show it, with the minus sign
// U+2212.
QString savedPercentText(double savedFraction);
