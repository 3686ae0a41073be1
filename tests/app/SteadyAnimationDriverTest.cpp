// Animations at a pace of their own: as many steps as the interval allows, whatever the display.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QVariantAnimation>

#include "SteadyAnimationDriver.h"

TEST(ASteadyAnimationDriver, stepsAnimationsAtItsOwnPaceAndKeepsTheirDuration) {
  SteadyAnimationDriver driver(33);
  driver.install();
  QVariantAnimation animation;
  animation.setStartValue(0.0);
  animation.setEndValue(1.0);
  animation.setDuration(600);
  int steps = 0;
  QObject::connect(&animation, &QVariantAnimation::valueChanged, [&] { ++steps; });
  QElapsedTimer clock;
  clock.start();
  animation.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return animation.state() == QAbstractAnimation::Stopped; },
                              5000));
  driver.uninstall();
  // Qt's own pace follows a 60 Hz display: about 36 steps in 0.6 s. Thirty a second gives 18 at
  // most, fewer when this test waits for the processor.
  EXPECT_LE(steps, 20);
  EXPECT_GE(steps, 3);
  EXPECT_GE(clock.elapsed(), 580);
  EXPECT_EQ(animation.currentValue().toDouble(), 1.0);
}
