// The interface's symbols drawn at a font's weight: the icon set has one weight, and heavier
// ones thicken its lines as a bolder font would.
#include <gtest/gtest.h>

#include <QFont>

#include "Symbols.h"

namespace {

// How much of the picture the symbol covers.
int inkOf(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 127;
  return ink;
}

}  // namespace

TEST(ASymbol, thickensItsLinesWithItsWeightAndKeepsItsColour) {
  for (const char* name : {"arrow.left.and.right", "chevron.up", "chevron.up.chevron.down"}) {
    SCOPED_TRACE(name);
    const auto ink = [&](int weight) {
      return inkOf(Symbols::render(QString::fromLatin1(name), Qt::white, QSize(64, 64), weight));
    };
    const int regular = ink(QFont::Normal);
    ASSERT_GT(regular, 0);
    EXPECT_EQ(ink(QFont::Light), regular);  // the icons have no lighter lines to give
    EXPECT_GT(ink(QFont::DemiBold), regular);
    EXPECT_GT(ink(QFont::Bold), ink(QFont::DemiBold));
    // A bold symbol stays a symbol: its lines grow by half again, not its whole shape.
    EXPECT_LT(ink(QFont::Bold), regular * 2);
  }
  // Its added outline is drawn in its own colour.
  const QImage bold =
      Symbols::render(QStringLiteral("chevron.up"), QColor(255, 0, 0), QSize(32, 32), QFont::Bold);
  int opaque = 0;
  for (int y = 0; y < bold.height(); ++y) {
    for (int x = 0; x < bold.width(); ++x) {
      if (bold.pixelColor(x, y).alpha() < 255) continue;
      ++opaque;
      EXPECT_EQ(bold.pixelColor(x, y), QColor(255, 0, 0)) << x << "," << y;
    }
  }
  EXPECT_GT(opaque, 0);
}
